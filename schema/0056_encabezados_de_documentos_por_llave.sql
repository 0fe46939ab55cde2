-- The report headers as one flat join: a document read by its key, its period or its company
-- is found through that index of documentos_contables. Over a derived table the optimizer
-- started from every fiscal year of the file and read every document once for each query, a
-- printout or the documents of one month alike. Same columns and figures as before.
CREATE OR ALTER VIEW v_documentos_contables AS
SELECT dc.*, t.abreviatura AS documentos_abreviatura, t.nombre AS tipo_de_documento,
       pm.nombre AS nombre_mes, CAST(pa.ano AS INTEGER) * 100 + pm.correlativo AS numero_de_periodo,
       pm.periodo_abierto, COALESCE(n.razon_social, n.nombre, dc.nombre) AS razon_social,
       IIF(dc.forma_que_afecta_iva IN ('1','2','3','4'), 'V', 'C') AS lado,
       IIF(dc.forma_que_afecta_iva IN ('5','6','7','8')
           AND (n.pequeno_contribuyente = 'S'
                OR dc.tipo_fiscal IN ('DTE:FPEQ','DTE:FAPE','FAPE')), 'S', 'N')
           AS es_pequeno_contribuyente,
       IIF(dc.forma_que_afecta_iva IN ('2','7'), -dc.valor, dc.valor) AS valor_tv,
       IIF(COALESCE(dc.forma_que_afecta_iva, '0') = '0' OR t.clase_documento = 4
           OR (dc.forma_que_afecta_iva IN ('5','6','7','8')
               AND (n.pequeno_contribuyente = 'S'
                    OR dc.tipo_fiscal IN ('DTE:FPEQ','DTE:FAPE','FAPE'))),
           COALESCE(dc.valor, 0) - COALESCE(dc.otros_impuestos, 0) - COALESCE(dc.exportaciones, 0),
           IIF(1 + COALESCE(pa.tasa_de_iva, 0) / 100
                 = CAST(1 + COALESCE(pa.tasa_de_iva, 0) / 100 AS NUMERIC(18,2)),
               CAST(ROUND((COALESCE(dc.valor, 0) - COALESCE(dc.otros_impuestos, 0)
                           - COALESCE(dc.exportaciones, 0))
                          / CAST(1 + COALESCE(pa.tasa_de_iva, 0) / 100 AS NUMERIC(18,2)), 2)
                    AS NUMERIC(18,2)),
               CAST(ROUND((COALESCE(dc.valor, 0) - COALESCE(dc.otros_impuestos, 0)
                           - COALESCE(dc.exportaciones, 0))
                          / (1 + COALESCE(pa.tasa_de_iva, 0) / 100), 2) AS NUMERIC(18,2))))
           AS base_iva,
       IIF(COALESCE(dc.forma_que_afecta_iva, '0') = '0' OR t.clase_documento = 4
           OR (dc.forma_que_afecta_iva IN ('5','6','7','8')
               AND (n.pequeno_contribuyente = 'S'
                    OR dc.tipo_fiscal IN ('DTE:FPEQ','DTE:FAPE','FAPE'))),
           CAST(0 AS NUMERIC(18,2)),
           COALESCE(dc.valor, 0) - COALESCE(dc.otros_impuestos, 0) - COALESCE(dc.exportaciones, 0)
           - IIF(1 + COALESCE(pa.tasa_de_iva, 0) / 100
                   = CAST(1 + COALESCE(pa.tasa_de_iva, 0) / 100 AS NUMERIC(18,2)),
                 CAST(ROUND((COALESCE(dc.valor, 0) - COALESCE(dc.otros_impuestos, 0)
                             - COALESCE(dc.exportaciones, 0))
                            / CAST(1 + COALESCE(pa.tasa_de_iva, 0) / 100 AS NUMERIC(18,2)), 2)
                      AS NUMERIC(18,2)),
                 CAST(ROUND((COALESCE(dc.valor, 0) - COALESCE(dc.otros_impuestos, 0)
                             - COALESCE(dc.exportaciones, 0))
                            / (1 + COALESCE(pa.tasa_de_iva, 0) / 100), 2) AS NUMERIC(18,2))))
           AS iva
FROM documentos_contables dc
JOIN documentos t ON t.id_documento = dc.idf_documento
JOIN periodos_mensuales pm ON pm.id_periodo_mensual = dc.idf_periodo_mensual
JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
LEFT JOIN nits n ON n.nit = dc.nit;
