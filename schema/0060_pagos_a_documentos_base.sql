-- A payment counts only against a base document of its list, the same documents that carry the
-- charges: the applications chooser offers nothing else, and the application branches now walk
-- the company's base documents alone instead of every document of the side (receipts included),
-- looking each one up in the applications.
ALTER VIEW v_movimientos_cxx (idf_empresa, id_documento_contable, idf_documento_movimiento,
    cxx, lado, nit, idf_moneda, fecha, idf_periodo_mensual, numero_de_periodo, cargo, abono) AS
SELECT dc.idf_empresa, dc.id_documento_contable, dc.id_documento_contable, '1',
       LEFT(t.base_cxx, 1), dc.nit_cxx, dc.idf_moneda, dc.fecha, dc.idf_periodo_mensual,
       CAST(pa.ano AS INTEGER) * 100 + pm.correlativo, dc.valor, CAST(0 AS NUMERIC(18,2))
FROM documentos_contables dc
JOIN documentos t ON t.id_documento = dc.idf_documento
JOIN periodos_mensuales pm ON pm.id_periodo_mensual || '' = dc.idf_periodo_mensual || ''
JOIN periodos_anuales pa ON pa.id_periodo_anual || '' = pm.idf_periodo_anual || ''
WHERE t.base_cxx IN ('CB','PB') AND dc.estado_del_documento = '1'
UNION ALL
SELECT dc.idf_empresa, dc.id_documento_contable, dc.id_documento_contable, '2',
       LEFT(t.base_cx2, 1), dc.nit2_cxx, dc.idf_moneda, dc.fecha, dc.idf_periodo_mensual,
       CAST(pa.ano AS INTEGER) * 100 + pm.correlativo, dc.valor, CAST(0 AS NUMERIC(18,2))
FROM documentos_contables dc
JOIN documentos t ON t.id_documento = dc.idf_documento
JOIN periodos_mensuales pm ON pm.id_periodo_mensual || '' = dc.idf_periodo_mensual || ''
JOIN periodos_anuales pa ON pa.id_periodo_anual || '' = pm.idf_periodo_anual || ''
WHERE t.base_cx2 IN ('CB','PB') AND dc.estado_del_documento = '1'
UNION ALL
SELECT b.idf_empresa, b.id_documento_contable, a.idf_documento_aplicacion, '1',
       LEFT(t.base_cxx, 1), b.nit_cxx, b.idf_moneda, m.fecha, m.idf_periodo_mensual,
       CAST(pa.ano AS INTEGER) * 100 + pm.correlativo, CAST(0 AS NUMERIC(18,2)),
       a.cantidad_aplicacion
FROM documentos_contables b
JOIN aplicaciones a ON a.idf_documento_aplicado = b.id_documento_contable
JOIN documentos t ON t.id_documento = b.idf_documento
JOIN documentos_contables m ON m.id_documento_contable = a.idf_documento_aplicacion
JOIN periodos_mensuales pm ON pm.id_periodo_mensual || '' = m.idf_periodo_mensual || ''
JOIN periodos_anuales pa ON pa.id_periodo_anual || '' = pm.idf_periodo_anual || ''
WHERE t.base_cxx IN ('CB','PB') AND a.cxx = '1' AND m.estado_del_documento = '1'
UNION ALL
SELECT b.idf_empresa, b.id_documento_contable, a.idf_documento_aplicacion, '2',
       LEFT(t.base_cx2, 1), b.nit2_cxx, b.idf_moneda, m.fecha, m.idf_periodo_mensual,
       CAST(pa.ano AS INTEGER) * 100 + pm.correlativo, CAST(0 AS NUMERIC(18,2)),
       a.cantidad_aplicacion
FROM documentos_contables b
JOIN aplicaciones a ON a.idf_documento_aplicado = b.id_documento_contable
JOIN documentos t ON t.id_documento = b.idf_documento
JOIN documentos_contables m ON m.id_documento_contable = a.idf_documento_aplicacion
JOIN periodos_mensuales pm ON pm.id_periodo_mensual || '' = m.idf_periodo_mensual || ''
JOIN periodos_anuales pa ON pa.id_periodo_anual || '' = pm.idf_periodo_anual || ''
WHERE t.base_cx2 IN ('CB','PB') AND a.cxx = '2' AND m.estado_del_documento = '1';
