-- Installation parameters and the users of the installation.

-- One row: the schema version, the support date stamp and the last access.
CREATE TABLE parametros_sistema (
    id_parametro    SMALLINT NOT NULL PRIMARY KEY CHECK (id_parametro = 1),
    version_esquema INTEGER NOT NULL,
    fecha_soporte   DATE,
    ultimo_acceso   TIMESTAMP
);

-- The name contains USUARIO on purpose: the SQL console refuses any SELECT naming it.
-- `password` holds only the stored form made by f_codificar_clave (an Argon2id string);
-- '' is a blank password, never clear text.
CREATE TABLE usuarios (
    id_usuario VARCHAR(31) NOT NULL PRIMARY KEY
               CHECK (id_usuario = LOWER(id_usuario) AND id_usuario <> 'administrador'),
    password   VARCHAR(128),
    nombre     d_nombre,
    activo     d_sn DEFAULT 'S'
);

-- Web links of the older frame.
CREATE TABLE noticias (
    id_noticia d_llave NOT NULL PRIMARY KEY,
    titulo     d_texto,
    link       VARCHAR(500) NOT NULL,
    fecha      DATE
);
