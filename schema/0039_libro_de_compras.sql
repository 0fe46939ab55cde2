-- The purchase book's lines: the active documents of a purchase form (5 to 8) of one month,
-- read through the month's index and then one by one from v_documentos_contables by key, so a
-- book's cost follows its month, never the documents in the file. Each line carries the
-- company's header texts and its amounts signed as the book adds them, a credit note (form 7)
-- subtracting. A null company or branch takes every one; the IVA books, the largest suppliers
-- and the book assistant's purchases read it.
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
    DECLARE VARIABLE id d_llave;
BEGIN
    FOR SELECT d.id_documento_contable FROM documentos_contables d
         WHERE d.idf_periodo_mensual = :periodo
           AND (:empresa IS NULL OR d.idf_empresa = :empresa)
           AND (:sucursal IS NULL OR d.idf_sucursal = :sucursal)
           AND d.forma_que_afecta_iva IN ('5', '6', '7', '8')
           AND d.estado_del_documento = '1'
          INTO :id
    DO BEGIN
        SELECT v.id_documento_contable, v.idf_empresa, v.idf_periodo_mensual, v.idf_sucursal,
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
          FROM v_documentos_contables v
          JOIN periodos_mensuales pm ON pm.id_periodo_mensual = v.idf_periodo_mensual
          JOIN empresas e ON e.id_empresa = v.idf_empresa
         WHERE v.id_documento_contable = :id
          INTO :id_documento_contable, :idf_empresa, :idf_periodo_mensual, :idf_sucursal,
               :razon_social_empresa, :nit_empresa, :nombre_largo_empresa, :mes_iva, :fecha,
               :secuencia, :serie, :numero, :tipo, :forma_que_afecta_iva, :tipo_fiscal,
               :documento, :nit, :razon_social, :nombre, :es_pequeno_contribuyente, :signo,
               :bienes, :servicios, :combustibles, :importaciones, :exportaciones,
               :otros_impuestos, :base_iva, :iva, :valor;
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

SET TERM ; ^
