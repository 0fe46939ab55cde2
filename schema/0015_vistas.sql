-- Views: the catalogue lists of the SQL console and of the column-order correction, and the
-- common bases of the reports.

-- One row per column of every table and view; positions 0-based.
CREATE VIEW v_tablas (table_name, field_name, field_type, field_position) AS
SELECT TRIM(rf.rdb$relation_name), TRIM(rf.rdb$field_name),
       CASE f.rdb$field_type
           WHEN 7 THEN IIF(f.rdb$field_scale < 0, 'NUMERIC(' || f.rdb$field_precision || ','
                           || (-f.rdb$field_scale) || ')', 'SMALLINT')
           WHEN 8 THEN IIF(f.rdb$field_scale < 0, 'NUMERIC(' || f.rdb$field_precision || ','
                           || (-f.rdb$field_scale) || ')', 'INTEGER')
           WHEN 16 THEN IIF(f.rdb$field_scale < 0, 'NUMERIC(' || f.rdb$field_precision || ','
                            || (-f.rdb$field_scale) || ')', 'BIGINT')
           WHEN 14 THEN 'CHAR(' || f.rdb$character_length || ')'
           WHEN 37 THEN 'VARCHAR(' || f.rdb$character_length || ')'
           WHEN 12 THEN 'DATE'
           WHEN 13 THEN 'TIME'
           WHEN 35 THEN 'TIMESTAMP'
           WHEN 10 THEN 'FLOAT'
           WHEN 27 THEN 'DOUBLE PRECISION'
           WHEN 23 THEN 'BOOLEAN'
           WHEN 261 THEN 'BLOB SUB_TYPE ' || f.rdb$field_sub_type
           ELSE 'TYPE ' || f.rdb$field_type
       END,
       rf.rdb$field_position
FROM rdb$relation_fields rf
JOIN rdb$fields f ON f.rdb$field_name = rf.rdb$field_source;

-- The same, for the user's tables only (no system tables, no views): the column order that
-- the correction of column positions restores.
CREATE VIEW v_orden_columnas (table_name, field_name, field_type, field_position) AS
SELECT t.table_name, t.field_name, t.field_type, t.field_position
FROM v_tablas t
JOIN rdb$relations r ON TRIM(r.rdb$relation_name) = t.table_name
WHERE COALESCE(r.rdb$system_flag, 0) = 0 AND r.rdb$view_blr IS NULL;

-- One row per monthly period. numero_de_periodo = year * 100 + correlativo grows across years
-- and puts the closing period after December: every "period number" of the reports is it.
CREATE VIEW v_periodos_mensuales (id_periodo_mensual, idf_periodo_anual, idf_empresa, ano,
    ano_fiscal, ano_fiscal_legal, correlativo, secuencia, mes, nombre_corto, nombre,
    periodo_abierto, sq_doctos_en_periodo, tasa_de_iva, numero_de_periodo,
    conteo_de_documentos) AS
SELECT pm.id_periodo_mensual, pm.idf_periodo_anual, pa.idf_empresa, pa.ano,
       CAST(pa.ano AS INTEGER), pa.ano_fiscal_legal, pm.correlativo, pm.secuencia, pm.mes,
       pm.nombre_corto, pm.nombre, pm.periodo_abierto, pm.sq_doctos_en_periodo, pa.tasa_de_iva,
       CAST(pa.ano AS INTEGER) * 100 + pm.correlativo,
       (SELECT COUNT(*) FROM documentos_contables dc
        WHERE dc.idf_periodo_mensual = pm.id_periodo_mensual)
FROM periodos_mensuales pm
JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual;

-- Headers for the reports: type, period, the NIT's name and the IVA split. Sales are the IVA
-- forms 1-4; credit notes (forms 2 and 7) count negative; small taxpayers' purchases, forms
-- without IVA and types of class 4 carry no IVA.
CREATE VIEW v_documentos_contables AS
SELECT dc.*, x.documentos_abreviatura, x.tipo_de_documento, x.nombre_mes, x.numero_de_periodo,
       x.periodo_abierto, x.razon_social, x.lado, x.es_pequeno_contribuyente,
       IIF(dc.forma_que_afecta_iva IN ('2','7'), -dc.valor, dc.valor) AS valor_tv,
       IIF(x.sin_iva = 1, x.gravado, CAST(ROUND(x.gravado / (1 + x.tasa_de_iva / 100), 2)
           AS NUMERIC(18,2))) AS base_iva,
       IIF(x.sin_iva = 1, CAST(0 AS NUMERIC(18,2)), x.gravado
           - CAST(ROUND(x.gravado / (1 + x.tasa_de_iva / 100), 2) AS NUMERIC(18,2))) AS iva
FROM documentos_contables dc
JOIN (
    SELECT d.id_documento_contable,
           t.abreviatura AS documentos_abreviatura, t.nombre AS tipo_de_documento,
           pm.nombre AS nombre_mes, CAST(pa.ano AS INTEGER) * 100 + pm.correlativo AS numero_de_periodo,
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
               AS gravado
    FROM documentos_contables d
    JOIN documentos t ON t.id_documento = d.idf_documento
    JOIN periodos_mensuales pm ON pm.id_periodo_mensual = d.idf_periodo_mensual
    JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
    LEFT JOIN nits n ON n.nit = d.nit
) x ON x.id_documento_contable = dc.id_documento_contable;

-- Journal lines with their account and the header's company, period, date and NIT.
CREATE VIEW v_detalles_contables (id_detalle_de_diario, idf_documento_contable,
    idf_cuenta_contable, descripcion, debe, haber, cantidad, cuenta, nombre_de_la_cuenta,
    clasificacion, idf_tipo_de_cuenta, idf_empresa, idf_periodo_mensual, numero_de_periodo,
    fecha, nit, estado_del_documento) AS
SELECT dd.id_detalle_de_diario, dd.idf_documento_contable, dd.idf_cuenta_contable,
       dd.descripcion, dd.debe, dd.haber, dd.cantidad, c.cuenta, c.nombre_de_la_cuenta,
       c.clasificacion, c.idf_tipo_de_cuenta, dc.idf_empresa, dc.idf_periodo_mensual,
       CAST(pa.ano AS INTEGER) * 100 + pm.correlativo, dc.fecha, dc.nit,
       dc.estado_del_documento
FROM detalles_de_diario dd
JOIN documentos_contables dc ON dc.id_documento_contable = dd.idf_documento_contable
JOIN periodos_mensuales pm ON pm.id_periodo_mensual = dc.idf_periodo_mensual
JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
LEFT JOIN cuentas_contables c ON c.id_cuenta_contable = dd.idf_cuenta_contable;

-- Movements of receivables and payables: a charge per base document of each list whose mode
-- ends in "B" (side = the mode's first letter, C customers / P suppliers), a payment per
-- application at the applying document's date and period. A balance is SUM(cargo - abono).
CREATE VIEW v_movimientos_cxx (idf_empresa, id_documento_contable, idf_documento_movimiento,
    cxx, lado, nit, idf_moneda, fecha, idf_periodo_mensual, numero_de_periodo, cargo, abono) AS
SELECT dc.idf_empresa, dc.id_documento_contable, dc.id_documento_contable, '1',
       LEFT(t.base_cxx, 1), dc.nit_cxx, dc.idf_moneda, dc.fecha, dc.idf_periodo_mensual,
       CAST(pa.ano AS INTEGER) * 100 + pm.correlativo, dc.valor, CAST(0 AS NUMERIC(18,2))
FROM documentos_contables dc
JOIN documentos t ON t.id_documento = dc.idf_documento
JOIN periodos_mensuales pm ON pm.id_periodo_mensual = dc.idf_periodo_mensual
JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
WHERE t.base_cxx IN ('CB','PB') AND dc.estado_del_documento = '1'
UNION ALL
SELECT dc.idf_empresa, dc.id_documento_contable, dc.id_documento_contable, '2',
       LEFT(t.base_cx2, 1), dc.nit2_cxx, dc.idf_moneda, dc.fecha, dc.idf_periodo_mensual,
       CAST(pa.ano AS INTEGER) * 100 + pm.correlativo, dc.valor, CAST(0 AS NUMERIC(18,2))
FROM documentos_contables dc
JOIN documentos t ON t.id_documento = dc.idf_documento
JOIN periodos_mensuales pm ON pm.id_periodo_mensual = dc.idf_periodo_mensual
JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
WHERE t.base_cx2 IN ('CB','PB') AND dc.estado_del_documento = '1'
UNION ALL
SELECT b.idf_empresa, b.id_documento_contable, a.idf_documento_aplicacion, a.cxx,
       LEFT(IIF(a.cxx = '1', t.base_cxx, t.base_cx2), 1), IIF(a.cxx = '1', b.nit_cxx, b.nit2_cxx),
       b.idf_moneda, m.fecha, m.idf_periodo_mensual,
       CAST(pa.ano AS INTEGER) * 100 + pm.correlativo, CAST(0 AS NUMERIC(18,2)),
       a.cantidad_aplicacion
FROM aplicaciones a
JOIN documentos_contables b ON b.id_documento_contable = a.idf_documento_aplicado
JOIN documentos t ON t.id_documento = b.idf_documento
JOIN documentos_contables m ON m.id_documento_contable = a.idf_documento_aplicacion
JOIN periodos_mensuales pm ON pm.id_periodo_mensual = m.idf_periodo_mensual
JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
WHERE m.estado_del_documento = '1';
