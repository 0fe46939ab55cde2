-- The purchase book's lines: every active document of a purchase form (5 to 8) with the
-- company's header texts and its amounts signed as the book adds them, a credit note (form 7)
-- subtracting. The IVA books, the largest suppliers and the book assistant's purchases read it
-- by company and period, or by branch and period.
CREATE OR ALTER VIEW v_libro_de_compras AS
SELECT v.id_documento_contable, v.idf_empresa, v.idf_periodo_mensual, v.idf_sucursal,
       COALESCE(NULLIF(TRIM(e.razon_social), ''), e.nombre) AS razon_social_empresa,
       e.nit AS nit_empresa,
       COALESCE(NULLIF(TRIM(e.nombre_largo), ''), NULLIF(TRIM(e.razon_social), ''), e.nombre)
           AS nombre_largo_empresa,
       CAST(LPAD(EXTRACT(DAY FROM pm.mes), 2, '0') || '/' ||
            LPAD(EXTRACT(MONTH FROM pm.mes), 2, '0') || '/' ||
            EXTRACT(YEAR FROM pm.mes) AS VARCHAR(10)) AS mes_iva,
       v.fecha, v.secuencia, v.serie, v.numero, v.documentos_abreviatura AS tipo,
       v.forma_que_afecta_iva, v.tipo_fiscal,
       TRIM(COALESCE(v.serie || '-', '') || COALESCE(v.numero, '')) AS documento, v.nit,
       v.razon_social, COALESCE(NULLIF(TRIM(v.nombre), ''), v.razon_social) AS nombre,
       v.es_pequeno_contribuyente,
       IIF(v.forma_que_afecta_iva = '7', -1, 1) AS signo,
       IIF(v.forma_que_afecta_iva = '7', -1, 1) * COALESCE(v.bienes, 0) AS bienes,
       IIF(v.forma_que_afecta_iva = '7', -1, 1) * COALESCE(v.servicios, 0) AS servicios,
       IIF(v.forma_que_afecta_iva = '7', -1, 1) * COALESCE(v.combustibles, 0) AS combustibles,
       IIF(v.forma_que_afecta_iva = '7', -1, 1) * COALESCE(v.importaciones, 0) AS importaciones,
       IIF(v.forma_que_afecta_iva = '7', -1, 1) * COALESCE(v.exportaciones, 0) AS exportaciones,
       IIF(v.forma_que_afecta_iva = '7', -1, 1) * COALESCE(v.otros_impuestos, 0)
           AS otros_impuestos,
       IIF(v.forma_que_afecta_iva = '7', -1, 1) * COALESCE(v.base_iva, 0) AS base_iva,
       IIF(v.forma_que_afecta_iva = '7', -1, 1) * COALESCE(v.iva, 0) AS iva,
       IIF(v.forma_que_afecta_iva = '7', -1, 1) * COALESCE(v.valor, 0) AS valor
FROM v_documentos_contables v
JOIN periodos_mensuales pm ON pm.id_periodo_mensual = v.idf_periodo_mensual
JOIN empresas e ON e.id_empresa = v.idf_empresa
WHERE v.forma_que_afecta_iva IN ('5', '6', '7', '8') AND v.estado_del_documento = '1';
