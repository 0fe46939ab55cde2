-- Accounting documents, their journal lines and the journal templates per NIT.

-- idf_empresa comes from the document type (trigger) and must match the period's company.
-- No UNIQUE on series+number nor on secuencia: the user may enter a duplicate number and the
-- renumbering may collide for a moment; indexes cover both.
CREATE TABLE documentos_contables (
    id_documento_contable     d_llave NOT NULL PRIMARY KEY,
    idf_empresa               d_llave NOT NULL REFERENCES empresas,
    idf_documento             d_llave NOT NULL REFERENCES documentos,
    idf_periodo_mensual       d_llave NOT NULL REFERENCES periodos_mensuales,
    fecha                     DATE,
    fecha_de_operacion        TIMESTAMP,
    usuario                   VARCHAR(31),
    -- '1' active, '2' voided.
    estado_del_documento      CHAR(1) DEFAULT '1' NOT NULL CHECK (estado_del_documento IN ('1','2')),
    idf_documento_anulacion   d_llave REFERENCES documentos_contables ON DELETE SET NULL,
    serie                     VARCHAR(20),
    numero                    VARCHAR(20),
    secuencia                 INTEGER,
    -- Not a foreign key: FEL imports write NITs the register may not hold yet.
    nit                       d_nit,
    nombre                    d_nombre,
    tipo_fiscal               VARCHAR(12),
    clase_fiscal              VARCHAR(3),
    librado                   d_nombre,
    descripcion               d_texto,
    referencia                VARCHAR(60),
    comentario                VARCHAR(1024),
    idf_moneda                VARCHAR(3) REFERENCES monedas,
    tasa_de_cambio            d_tasa DEFAULT 1,
    valor                     d_dinero DEFAULT 0,
    idf_sucursal              d_llave REFERENCES sucursales,
    forma_que_afecta_iva      CHAR(1),
    importacion_o_exportacion CHAR(1),
    bienes                    d_dinero DEFAULT 0,
    servicios                 d_dinero DEFAULT 0,
    importaciones             d_dinero DEFAULT 0,
    exportaciones             d_dinero DEFAULT 0,
    combustibles              d_dinero DEFAULT 0,
    otros_impuestos           d_dinero DEFAULT 0,
    retencion_isr             d_dinero DEFAULT 0,
    retencion_iva             d_dinero DEFAULT 0,
    xml_iva                   d_dinero,
    galoness                  NUMERIC(18,3) DEFAULT 0,
    galonesr                  NUMERIC(18,3) DEFAULT 0,
    galonesd                  NUMERIC(18,3) DEFAULT 0,
    galoneso                  NUMERIC(18,3) DEFAULT 0,
    idps                      d_tasa,
    idpr                      d_tasa,
    idpd                      d_tasa,
    idpo                      d_tasa,
    nit_cxx                   d_nit,
    nit2_cxx                  d_nit,
    version_cxx               SMALLINT DEFAULT 1,
    idf_cuenta_cuadratica     VARCHAR(4) REFERENCES cuentas_cuadraticas,
    -- NULL = not reconciled.
    idf_periodo_conciliacion  d_llave REFERENCES periodos_mensuales,
    idf_origen_de_documento   d_llave REFERENCES origenes_de_documentos,
    idf_archivo_fel           d_llave
);

-- The save deletes only the header, so its lines go with it.
CREATE TABLE detalles_de_diario (
    id_detalle_de_diario   d_llave NOT NULL PRIMARY KEY,
    idf_documento_contable d_llave NOT NULL REFERENCES documentos_contables ON DELETE CASCADE,
    idf_cuenta_contable    d_llave REFERENCES cuentas_contables,
    descripcion            d_texto,
    descripcion_larga      VARCHAR(1024),
    debe                   d_dinero DEFAULT 0,
    haber                  d_dinero DEFAULT 0,
    -- debe - haber, filled by trigger when NULL.
    cantidad               d_dinero,
    -- "yymmdd" + "hhmmssf.fff"
    marca_de_tiempo        CHAR(17),
    idf_master_integracion d_llave
);

CREATE TABLE plantillas_nit (
    idf_empresa            d_llave NOT NULL REFERENCES empresas ON DELETE CASCADE,
    nit                    d_nit NOT NULL,
    idf_documento_contable d_llave NOT NULL REFERENCES documentos_contables ON DELETE CASCADE,
    PRIMARY KEY (idf_empresa, nit)
);
