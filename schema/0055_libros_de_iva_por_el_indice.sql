-- The purchase and sales books' lines read the month's IVA documents in one pass through the
-- period index (sp_documentos_de_iva) instead of one look-up of the view per document; the
-- lines, their signs and their amounts are those of before.
SET TERM ^ ;

CREATE OR ALTER PROCEDURE sp_libro_de_compras (empresa d_llave, periodo d_llave,
    sucursal d_llave)
RETURNS (id_documento_contable d_llave, idf_empresa d_llave, idf_periodo_mensual d_llave,
         idf_sucursal d_llave, razon_social_empresa VARCHAR(250), nit_empresa d_nit,
         nombre_largo_empresa VARCHAR(250), mes_iva VARCHAR(10), fecha DATE, secuencia INTEGER,
         serie VARCHAR(20), numero VARCHAR(20), tipo VARCHAR(10), forma_que_afecta_iva CHAR(1),
         tipo_fiscal VARCHAR(12), documento VARCHAR(41), nit d_nit, razon_social VARCHAR(250),
         nombre VARCHAR(250), es_pequeno_contribuyente CHAR(1), signo INTEGER,
         bienes NUMERIC(18,2), servicios NUMERIC(18,2), combustibles NUMERIC(18,2),
         importaciones NUMERIC(18,2), exportaciones NUMERIC(18,2),
         otros_impuestos NUMERIC(18,2), base_iva NUMERIC(18,2), iva NUMERIC(18,2),
         valor NUMERIC(18,2))
AS
BEGIN
    FOR SELECT v.id_documento_contable, v.idf_empresa, v.idf_periodo_mensual, v.idf_sucursal,
               COALESCE(NULLIF(TRIM(e.razon_social), ''), e.nombre), e.nit,
               COALESCE(NULLIF(TRIM(e.nombre_largo), ''), NULLIF(TRIM(e.razon_social), ''),
                        e.nombre),
               LPAD(EXTRACT(DAY FROM pm.mes), 2, '0') || '/' ||
                   LPAD(EXTRACT(MONTH FROM pm.mes), 2, '0') || '/' || EXTRACT(YEAR FROM pm.mes),
               v.fecha, v.secuencia, v.serie, v.numero, v.documentos_abreviatura,
               v.forma_que_afecta_iva, v.tipo_fiscal,
               TRIM(COALESCE(v.serie || '-', '') || COALESCE(v.numero, '')), v.nit,
               v.razon_social, COALESCE(NULLIF(TRIM(v.nombre), ''), v.razon_social),
               v.es_pequeno_contribuyente, IIF(v.forma_que_afecta_iva = '7', -1, 1),
               COALESCE(v.bienes, 0), COALESCE(v.servicios, 0), COALESCE(v.combustibles, 0),
               COALESCE(v.importaciones, 0), COALESCE(v.exportaciones, 0),
               COALESCE(v.otros_impuestos, 0), COALESCE(v.base_iva, 0), COALESCE(v.iva, 0),
               COALESCE(v.valor, 0)
          FROM sp_documentos_de_iva(:empresa, :periodo, :sucursal, '5', '8') v
          JOIN periodos_mensuales pm ON pm.id_periodo_mensual = v.idf_periodo_mensual
          JOIN empresas e ON e.id_empresa = v.idf_empresa
         WHERE v.estado_del_documento = '1'
          INTO :id_documento_contable, :idf_empresa, :idf_periodo_mensual, :idf_sucursal,
               :razon_social_empresa, :nit_empresa, :nombre_largo_empresa, :mes_iva, :fecha,
               :secuencia, :serie, :numero, :tipo, :forma_que_afecta_iva, :tipo_fiscal,
               :documento, :nit, :razon_social, :nombre, :es_pequeno_contribuyente, :signo,
               :bienes, :servicios, :combustibles, :importaciones, :exportaciones,
               :otros_impuestos, :base_iva, :iva, :valor
    DO BEGIN
        bienes = signo * bienes;
        servicios = signo * servicios;
        combustibles = signo * combustibles;
        importaciones = signo * importaciones;
        exportaciones = signo * exportaciones;
        otros_impuestos = signo * otros_impuestos;
        base_iva = signo * base_iva;
        iva = signo * iva;
        valor = signo * valor;
        SUSPEND;
    END
END^

CREATE OR ALTER PROCEDURE sp_libro_de_ventas (empresa d_llave, periodo d_llave,
    sucursal d_llave)
RETURNS (id_documento_contable d_llave, idf_empresa d_llave, idf_periodo_mensual d_llave,
         idf_sucursal d_llave, razon_social_empresa VARCHAR(250), nit_empresa d_nit,
         nombre_largo_empresa VARCHAR(250), mes_iva VARCHAR(10), fecha DATE, secuencia INTEGER,
         serie VARCHAR(20), numero VARCHAR(20), tipo VARCHAR(10), forma_que_afecta_iva CHAR(1),
         tipo_fiscal VARCHAR(12), documento VARCHAR(41), nit d_nit, razon_social VARCHAR(250),
         nombre VARCHAR(250), anulado CHAR(1), signo INTEGER, bienes NUMERIC(18,2),
         servicios NUMERIC(18,2), exportaciones NUMERIC(18,2), exento NUMERIC(18,2),
         otros_impuestos NUMERIC(18,2), base_iva NUMERIC(18,2), iva NUMERIC(18,2),
         valor NUMERIC(18,2))
AS
    DECLARE VARIABLE sin_iva SMALLINT;
    DECLARE VARIABLE gravado NUMERIC(18,2);
    DECLARE VARIABLE b NUMERIC(18,2);
    DECLARE VARIABLE s NUMERIC(18,2);
BEGIN
    FOR SELECT v.id_documento_contable, v.idf_empresa, v.idf_periodo_mensual, v.idf_sucursal,
               COALESCE(NULLIF(TRIM(e.razon_social), ''), e.nombre), e.nit,
               COALESCE(NULLIF(TRIM(e.nombre_largo), ''), NULLIF(TRIM(e.razon_social), ''),
                        e.nombre),
               LPAD(EXTRACT(DAY FROM pm.mes), 2, '0') || '/' ||
                   LPAD(EXTRACT(MONTH FROM pm.mes), 2, '0') || '/' || EXTRACT(YEAR FROM pm.mes),
               v.fecha, v.secuencia, v.serie, v.numero, v.documentos_abreviatura,
               v.forma_que_afecta_iva, v.tipo_fiscal,
               TRIM(COALESCE(v.serie || '-', '') || COALESCE(v.numero, '')), v.nit,
               v.razon_social, COALESCE(NULLIF(TRIM(v.nombre), ''), v.razon_social),
               IIF(v.estado_del_documento = '2', 'S', 'N'),
               IIF(v.estado_del_documento = '2', 0, IIF(v.forma_que_afecta_iva = '2', -1, 1)),
               IIF(t.clase_documento = 4, 1, 0), COALESCE(v.bienes, 0),
               COALESCE(v.servicios, 0), COALESCE(v.exportaciones, 0),
               COALESCE(v.otros_impuestos, 0), COALESCE(v.base_iva, 0), COALESCE(v.iva, 0),
               COALESCE(v.valor, 0)
          FROM sp_documentos_de_iva(:empresa, :periodo, :sucursal, '1', '4') v
          JOIN documentos t ON t.id_documento = v.idf_documento
          JOIN periodos_mensuales pm ON pm.id_periodo_mensual = v.idf_periodo_mensual
          JOIN empresas e ON e.id_empresa = v.idf_empresa
          INTO :id_documento_contable, :idf_empresa, :idf_periodo_mensual, :idf_sucursal,
               :razon_social_empresa, :nit_empresa, :nombre_largo_empresa, :mes_iva, :fecha,
               :secuencia, :serie, :numero, :tipo, :forma_que_afecta_iva, :tipo_fiscal,
               :documento, :nit, :razon_social, :nombre, :anulado, :signo, :sin_iva, :b, :s,
               :exportaciones, :otros_impuestos, :base_iva, :iva, :valor
    DO BEGIN
        IF (anulado = 'S') THEN
        BEGIN
            razon_social = 'ANULADA';
            nombre = 'ANULADA';
        END
        gravado = IIF(sin_iva = 1, 0, base_iva);
        IF (s = 0 OR b + s = 0) THEN
        BEGIN
            bienes = gravado;
            servicios = 0;
        END
        ELSE IF (b = 0) THEN
        BEGIN
            bienes = 0;
            servicios = gravado;
        END
        ELSE
        BEGIN
            -- The share in floating point: a scaled product of two amounts overflows first.
            bienes = CAST(ROUND(gravado * (CAST(b AS DOUBLE PRECISION) / (b + s)), 2)
                          AS NUMERIC(18,2));
            servicios = gravado - bienes;
        END
        exento = valor - exportaciones - gravado - iva;
        bienes = signo * bienes;
        servicios = signo * servicios;
        exportaciones = signo * exportaciones;
        exento = signo * exento;
        otros_impuestos = signo * otros_impuestos;
        base_iva = signo * base_iva;
        iva = signo * iva;
        valor = signo * valor;
        SUSPEND;
    END
END^

SET TERM ; ^
