-- Fixed assets and their groups; depreciation is straight line over vida_util_meses.
CREATE TABLE grupos_de_activos_fijos (
    id_grupo_de_activo_fijo d_llave NOT NULL PRIMARY KEY,
    idf_empresa             d_llave NOT NULL REFERENCES empresas ON DELETE CASCADE,
    nombre                  d_nombre NOT NULL,
    vida_util_meses         SMALLINT,
    idf_cta_activo          d_llave REFERENCES cuentas_contables,
    idf_cta_depacumulada    d_llave REFERENCES cuentas_contables,
    idf_cta_gasto           d_llave REFERENCES cuentas_contables
);

CREATE TABLE activos_fijos (
    id_activo_fijo           d_llave NOT NULL PRIMARY KEY,
    idf_empresa              d_llave NOT NULL REFERENCES empresas ON DELETE CASCADE,
    idf_grupo_de_activo_fijo d_llave REFERENCES grupos_de_activos_fijos,
    codigo_de_activo         VARCHAR(20) NOT NULL,
    nombre                   d_nombre NOT NULL,
    fecha_de_adquisicion     DATE NOT NULL,
    inicio_depreciacion      DATE,
    valor_de_adquisicion     d_dinero NOT NULL,
    valor_residual           d_dinero DEFAULT 0,
    vida_util_meses          SMALLINT NOT NULL CHECK (vida_util_meses > 0),
    depreciacion_inicial     d_dinero DEFAULT 0,
    fecha_de_baja            DATE,
    idf_cta_depacumulada     d_llave NOT NULL REFERENCES cuentas_contables,
    idf_cta_gasto            d_llave NOT NULL REFERENCES cuentas_contables,
    UNIQUE (idf_empresa, codigo_de_activo)
);
