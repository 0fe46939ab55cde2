-- An entry number belongs to one document of its month, whatever path writes it.
CREATE UNIQUE INDEX ux_dc_periodo_secuencia ON documentos_contables (idf_periodo_mensual, secuencia);
