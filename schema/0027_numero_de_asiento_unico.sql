-- An entry number belongs to one document of its month, whatever path writes it. A document
-- not yet numbered holds no number (the key is null for it, and nulls never collide).
CREATE UNIQUE INDEX ux_dc_periodo_secuencia ON documentos_contables
    COMPUTED BY (IIF(secuencia IS NULL, NULL, idf_periodo_mensual || '/' || secuencia));
