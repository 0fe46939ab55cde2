-- The documents of one month whose IVA form lies between two forms, with the columns of
-- v_documentos_contables the IVA books read, in the view's terms, found through the period
-- index. Read by period, the view itself is walked from every document of the file, so a
-- book's cost followed the file instead of its month. A null company or branch takes every
-- one.
SET TERM ^ ;

CREATE OR ALTER PROCEDURE sp_documentos_de_iva (empresa d_llave, periodo d_llave,
    sucursal d_llave, forma_desde CHAR(1), forma_hasta CHAR(1))
RETURNS (id_documento_contable d_llave, idf_empresa d_llave, idf_periodo_mensual d_llave,
         idf_sucursal d_llave, idf_documento d_llave, fecha DATE, secuencia INTEGER,
         estado_del_documento CHAR(1), serie VARCHAR(20), numero VARCHAR(20), nit d_nit,
         nombre d_nombre, tipo_fiscal VARCHAR(12), forma_que_afecta_iva CHAR(1),
         documentos_abreviatura VARCHAR(10), razon_social VARCHAR(250), lado CHAR(1),
         es_pequeno_contribuyente CHAR(1), valor NUMERIC(18,2), valor_tv NUMERIC(18,2),
         bienes NUMERIC(18,2), servicios NUMERIC(18,2), combustibles NUMERIC(18,2),
         importaciones NUMERIC(18,2), exportaciones NUMERIC(18,2),
         otros_impuestos NUMERIC(18,2), base_iva NUMERIC(18,2), iva NUMERIC(18,2))
AS
    DECLARE VARIABLE sin_iva SMALLINT;
    DECLARE VARIABLE gravado NUMERIC(18,2);
    DECLARE VARIABLE base NUMERIC(18,2);
    DECLARE VARIABLE factor NUMERIC(18,6);
BEGIN
    -- The month's rate, once: the view's factor for every document of the month.
    SELECT 1 + COALESCE(pa.tasa_de_iva, 0) / 100
      FROM periodos_mensuales pm
      JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
     WHERE pm.id_periodo_mensual = :periodo
      INTO :factor;
    -- The view's own terms, with the month's filter inside the join so the engine starts from
    -- the period index.
    FOR SELECT y.id_documento_contable, y.idf_empresa, y.idf_periodo_mensual, y.idf_sucursal,
               y.idf_documento, y.fecha, y.secuencia, y.estado_del_documento, y.serie,
               y.numero, y.nit, y.nombre, y.tipo_fiscal, y.forma_que_afecta_iva,
               y.documentos_abreviatura, y.razon_social, y.lado, y.es_pequeno_contribuyente,
               y.valor, y.bienes, y.servicios, y.combustibles, y.importaciones,
               y.exportaciones, y.otros_impuestos, y.sin_iva, y.gravado
          FROM (
            SELECT d.id_documento_contable, d.idf_empresa, d.idf_periodo_mensual,
                   d.idf_sucursal, d.idf_documento, d.fecha, d.secuencia,
                   d.estado_del_documento, d.serie, d.numero, d.nit, d.nombre, d.tipo_fiscal,
                   d.forma_que_afecta_iva, t.abreviatura AS documentos_abreviatura,
                   COALESCE(n.razon_social, n.nombre, d.nombre) AS razon_social,
                   IIF(d.forma_que_afecta_iva IN ('1','2','3','4'), 'V', 'C') AS lado,
                   IIF(d.forma_que_afecta_iva IN ('5','6','7','8')
                       AND (n.pequeno_contribuyente = 'S'
                            OR d.tipo_fiscal IN ('DTE:FPEQ','DTE:FAPE','FAPE')), 'S', 'N')
                       AS es_pequeno_contribuyente,
                   d.valor, d.bienes, d.servicios, d.combustibles, d.importaciones,
                   d.exportaciones, d.otros_impuestos,
                   IIF(COALESCE(d.forma_que_afecta_iva, '0') = '0' OR t.clase_documento = 4
                       OR (d.forma_que_afecta_iva IN ('5','6','7','8')
                           AND (n.pequeno_contribuyente = 'S'
                                OR d.tipo_fiscal IN ('DTE:FPEQ','DTE:FAPE','FAPE'))), 1, 0)
                       AS sin_iva,
                   COALESCE(d.valor, 0) - COALESCE(d.otros_impuestos, 0)
                       - COALESCE(d.exportaciones, 0) AS gravado
              FROM documentos_contables d
              JOIN documentos t ON t.id_documento = d.idf_documento
              LEFT JOIN nits n ON n.nit = d.nit
             WHERE d.idf_periodo_mensual = :periodo
               AND (:empresa IS NULL OR d.idf_empresa = :empresa)
               AND (:sucursal IS NULL OR d.idf_sucursal = :sucursal)
               AND d.forma_que_afecta_iva BETWEEN :forma_desde AND :forma_hasta
          ) y
          INTO :id_documento_contable, :idf_empresa, :idf_periodo_mensual, :idf_sucursal,
               :idf_documento, :fecha, :secuencia, :estado_del_documento, :serie, :numero,
               :nit, :nombre, :tipo_fiscal, :forma_que_afecta_iva, :documentos_abreviatura,
               :razon_social, :lado, :es_pequeno_contribuyente, :valor, :bienes, :servicios,
               :combustibles, :importaciones, :exportaciones, :otros_impuestos, :sin_iva,
               :gravado
    DO BEGIN
        base = IIF(factor = CAST(factor AS NUMERIC(18,2)),
                   CAST(ROUND(gravado / CAST(factor AS NUMERIC(18,2)), 2) AS NUMERIC(18,2)),
                   CAST(ROUND(gravado / factor, 2) AS NUMERIC(18,2)));
        valor_tv = IIF(forma_que_afecta_iva IN ('2','7'), -valor, valor);
        base_iva = IIF(sin_iva = 1, gravado, base);
        iva = IIF(sin_iva = 1, CAST(0 AS NUMERIC(18,2)), gravado - base);
        SUSPEND;
    END
END^

SET TERM ; ^
