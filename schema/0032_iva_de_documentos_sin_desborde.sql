-- The IVA split of the report headers: the base rounded to cents, the IVA the rest, as the
-- document window journals it. Divided by the rate's factor at its own scale the quotient
-- carried eight decimals and overflowed above about Q92,000,000,000; a factor with two
-- decimals (any rate with up to two decimals) leaves four, enough to round half away from zero
-- to the cent.
CREATE OR ALTER VIEW v_documentos_contables AS
SELECT dc.*, x.documentos_abreviatura, x.tipo_de_documento, x.nombre_mes, x.numero_de_periodo,
       x.periodo_abierto, x.razon_social, x.lado, x.es_pequeno_contribuyente,
       IIF(dc.forma_que_afecta_iva IN ('2','7'), -dc.valor, dc.valor) AS valor_tv,
       IIF(x.sin_iva = 1, x.gravado, x.base) AS base_iva,
       IIF(x.sin_iva = 1, CAST(0 AS NUMERIC(18,2)), x.gravado - x.base) AS iva
FROM documentos_contables dc
JOIN (
    SELECT y.*,
           IIF(y.factor = CAST(y.factor AS NUMERIC(18,2)),
               CAST(ROUND(y.gravado / CAST(y.factor AS NUMERIC(18,2)), 2) AS NUMERIC(18,2)),
               CAST(ROUND(y.gravado / y.factor, 2) AS NUMERIC(18,2))) AS base
    FROM (
        SELECT d.id_documento_contable,
               t.abreviatura AS documentos_abreviatura, t.nombre AS tipo_de_documento,
               pm.nombre AS nombre_mes,
               CAST(pa.ano AS INTEGER) * 100 + pm.correlativo AS numero_de_periodo,
               pm.periodo_abierto, pa.tasa_de_iva,
               COALESCE(n.razon_social, n.nombre, d.nombre) AS razon_social,
               IIF(d.forma_que_afecta_iva IN ('1','2','3','4'), 'V', 'C') AS lado,
               IIF(d.forma_que_afecta_iva IN ('5','6','7','8')
                   AND (n.pequeno_contribuyente = 'S'
                        OR d.tipo_fiscal IN ('DTE:FPEQ','DTE:FAPE','FAPE')), 'S', 'N')
                   AS es_pequeno_contribuyente,
               IIF(COALESCE(d.forma_que_afecta_iva, '0') = '0' OR t.clase_documento = 4
                   OR (d.forma_que_afecta_iva IN ('5','6','7','8')
                       AND (n.pequeno_contribuyente = 'S'
                            OR d.tipo_fiscal IN ('DTE:FPEQ','DTE:FAPE','FAPE'))), 1, 0) AS sin_iva,
               COALESCE(d.valor, 0) - COALESCE(d.otros_impuestos, 0) - COALESCE(d.exportaciones, 0)
                   AS gravado,
               1 + COALESCE(pa.tasa_de_iva, 0) / 100 AS factor
        FROM documentos_contables d
        JOIN documentos t ON t.id_documento = d.idf_documento
        JOIN periodos_mensuales pm ON pm.id_periodo_mensual = d.idf_periodo_mensual
        JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
        LEFT JOIN nits n ON n.nit = d.nit
    ) y
) x ON x.id_documento_contable = dc.id_documento_contable;
