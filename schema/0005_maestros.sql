-- Other masters: branches, bank accounts, the NIT register, ISR tables, notes, document
-- origins and document-type groups.

CREATE TABLE sucursales (
    id_sucursal     d_llave NOT NULL PRIMARY KEY,
    idf_empresa     d_llave NOT NULL REFERENCES empresas ON DELETE CASCADE,
    sucursal        VARCHAR(10) NOT NULL,
    nombre          d_nombre,
    -- The tax authority's establishment number, how FEL records name the branch.
    establecimiento INTEGER,
    direccion       d_texto,
    UNIQUE (idf_empresa, sucursal),
    UNIQUE (idf_empresa, establecimiento)
);

CREATE TABLE cuentas_bancarias (
    id_cuentabancaria   d_llave NOT NULL PRIMARY KEY,
    idf_empresa         d_llave NOT NULL REFERENCES empresas ON DELETE CASCADE,
    cuentabancaria      VARCHAR(30) NOT NULL,
    nombre              d_nombre,
    banco               d_nombre,
    idf_moneda          VARCHAR(3) REFERENCES monedas,
    idf_cuenta_contable d_llave REFERENCES cuentas_contables,
    saldo_inicial       d_dinero DEFAULT 0,
    fecha_saldo_inicial DATE,
    UNIQUE (idf_empresa, cuentabancaria)
);

-- One register for all companies: every look-up takes only the NIT ("1234567-8", upper case;
-- "CF" and "VARIOS" are rows too).
CREATE TABLE nits (
    nit                   d_nit NOT NULL PRIMARY KEY,
    nombre                d_nombre NOT NULL,
    razon_social          d_nombre,
    pequeno_contribuyente d_sn DEFAULT 'N',
    agente_retenedor_iva  d_sn DEFAULT 'N',
    regimen_isr           VARCHAR(10),
    es_cliente            d_sn DEFAULT 'S',
    es_proveedor          d_sn DEFAULT 'S',
    direccion             d_texto,
    correo                VARCHAR(120),
    fecha_de_registro     TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);

-- Withholding brackets by regime and date: importe_fijo + tasa % of the excess over
-- limite_inferior.
CREATE TABLE tablas_retencion_isr (
    id_tabla_retencion_isr d_llave NOT NULL PRIMARY KEY,
    regimen_isr            VARCHAR(10) NOT NULL,
    vigente_desde          DATE NOT NULL,
    limite_inferior        d_dinero NOT NULL,
    limite_superior        d_dinero,
    importe_fijo           d_dinero DEFAULT 0,
    tasa                   d_tasa NOT NULL,
    descripcion            d_texto,
    UNIQUE (regimen_isr, vigente_desde, limite_inferior)
);

-- Notes to the financial statements; idf_empresa NULL = a system note.
CREATE TABLE notas (
    id_nota     d_llave NOT NULL PRIMARY KEY,
    idf_empresa d_llave REFERENCES empresas ON DELETE CASCADE,
    titulo      d_texto,
    texto       VARCHAR(8000),
    fecha       TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);

CREATE TABLE origenes_de_documentos (
    id_origen_de_documento d_llave NOT NULL PRIMARY KEY,
    idf_empresa            d_llave NOT NULL REFERENCES empresas ON DELETE CASCADE,
    nombre_corto           VARCHAR(20) NOT NULL,
    nombre                 d_nombre,
    sistema                VARCHAR(20),
    UNIQUE (idf_empresa, nombre_corto)
);

CREATE TABLE grupos1 (
    id_grupo1   d_llave NOT NULL PRIMARY KEY,
    idf_empresa d_llave NOT NULL REFERENCES empresas ON DELETE CASCADE,
    nombre      d_nombre NOT NULL
);
