-- Currencies, companies, company groups and the users' rights per company.

-- Currencies are shared (ISO code as key); idf_empresa NULL = available to every company.
CREATE TABLE monedas (
    id_moneda   VARCHAR(3) NOT NULL PRIMARY KEY,
    descripcion d_nombre,
    plural      d_nombre,
    simbolo     VARCHAR(5),
    activa      d_sn DEFAULT 'S',
    idf_empresa d_llave
);

CREATE TABLE empresas (
    id_empresa                 d_llave NOT NULL PRIMARY KEY,
    nombre                     d_nombre NOT NULL,
    razon_social               d_nombre,
    nombre_largo               VARCHAR(250),
    nit                        d_nit NOT NULL,
    -- Edit mask of account codes such as "#.#.##.##.###"; codes are stored without separators.
    formato_cuenta             VARCHAR(30) NOT NULL,
    pais                       CHAR(2) DEFAULT 'GT',
    idf_moneda                 VARCHAR(3) REFERENCES monedas,
    numero_de_periodos         SMALLINT DEFAULT 13 CHECK (numero_de_periodos IN (12,13)),
    mes_inicial_del_ano_fiscal SMALLINT DEFAULT 1 CHECK (mes_inicial_del_ano_fiscal BETWEEN 1 AND 12),
    secuencia_inicial_del_mes  INTEGER DEFAULT 1,
    ajuste_listas_de_cuentas   SMALLINT DEFAULT 0,
    idf_cuenta_utilidad        d_llave,
    direccion                  d_texto,
    fecha_de_creacion          TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);

CREATE TABLE grupos_de_empresas (
    id_grupo_de_empresas d_llave NOT NULL PRIMARY KEY,
    nombre               d_nombre NOT NULL
);

CREATE TABLE grupos_de_empresas_miembros (
    idf_grupo_de_empresas d_llave NOT NULL REFERENCES grupos_de_empresas ON DELETE CASCADE,
    idf_empresa           d_llave NOT NULL REFERENCES empresas ON DELETE CASCADE,
    PRIMARY KEY (idf_grupo_de_empresas, idf_empresa)
);

-- Access of a user to a company; nivel is the one-character right level.
CREATE TABLE derechos_usuarios (
    idf_empresa d_llave NOT NULL REFERENCES empresas ON DELETE CASCADE,
    idf_usuario VARCHAR(31) NOT NULL REFERENCES usuarios ON DELETE CASCADE ON UPDATE CASCADE,
    nivel       CHAR(1) DEFAULT '5',
    PRIMARY KEY (idf_empresa, idf_usuario)
);
