-- A document's journal lines in entry order are read through this index, so the wide
-- description columns never go through a sort (a copy of a 2,000-line document).
CREATE INDEX ix_dd_documento_marca ON detalles_de_diario
    (idf_documento_contable, marca_de_tiempo, id_detalle_de_diario);
