-- Account types, the chart of accounts, the tax authority's unified chart and the cash-flow
-- accounts.

CREATE TABLE tipos_de_cuenta (
    id_tipo_de_cuenta CHAR(4) NOT NULL PRIMARY KEY,
    nombre            d_nombre NOT NULL,
    clasificacion     SMALLINT NOT NULL
);

-- cuenta is the code without the mask's separators; its level follows the code's length
-- under the company's format ("#.#.##.##.###": 1/2/4/6/9 digits).
CREATE TABLE cuentas_contables (
    id_cuenta_contable  d_llave NOT NULL PRIMARY KEY,
    idf_empresa         d_llave NOT NULL REFERENCES empresas ON DELETE CASCADE,
    cuenta              VARCHAR(30) NOT NULL,
    nombre_de_la_cuenta d_nombre NOT NULL,
    nivel_de_la_cuenta  SMALLINT NOT NULL,
    uso_de_la_cuenta    CHAR(1) NOT NULL CHECK (uso_de_la_cuenta IN ('T','D')),
    clasificacion       SMALLINT,
    idf_tipo_de_cuenta  CHAR(4) REFERENCES tipos_de_cuenta,
    codigo_puc          VARCHAR(20),
    activa              d_sn DEFAULT 'S',
    UNIQUE (idf_empresa, cuenta)
);

CREATE TABLE cuentas_puc (
    codigo_puc VARCHAR(20) NOT NULL PRIMARY KEY,
    nombre     d_nombre NOT NULL,
    nivel      SMALLINT
);

-- Shared by all companies; two generic accounts share the short name "6100", so no UNIQUE.
CREATE TABLE cuentas_cuadraticas (
    id_cuenta_cuadratica VARCHAR(4) NOT NULL PRIMARY KEY,
    nombre_corto         VARCHAR(10),
    nombre               d_nombre NOT NULL
);
