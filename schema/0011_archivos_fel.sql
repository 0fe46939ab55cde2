-- Electronic invoices (FEL/DTE) read from the tax authority's files, before and after they
-- become documents.
CREATE TABLE archivos_fel (
    id_archivo_fel         d_llave NOT NULL PRIMARY KEY,
    idf_empresa            d_llave NOT NULL REFERENCES empresas ON DELETE CASCADE,
    autorizacion           VARCHAR(40),
    fecha                  DATE,
    tipo_dte               VARCHAR(6),
    serie                  VARCHAR(20),
    numero                 BIGINT,
    nit_emisor             d_nit,
    nombre_emisor          d_nombre,
    nit_receptor           d_nit,
    nombre_receptor        d_nombre,
    iva                    d_dinero,
    monto                  d_dinero,
    establecimiento        VARCHAR(10),
    comentario             VARCHAR(1024),
    idf_moneda             VARCHAR(3),
    tasa_de_cambio         d_tasa,
    descripcion            d_texto,
    anulado                d_sn DEFAULT 'N',
    xml                    BLOB SUB_TYPE TEXT,
    idf_documento_contable d_llave,
    fecha_de_importacion   TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    UNIQUE (idf_empresa, autorizacion)
);
