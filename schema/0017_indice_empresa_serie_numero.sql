-- The duplicate-number check of the document header looks documents up by company, series and
-- number (the IVA-form and NIT variants have no document type to lead with).
CREATE INDEX ix_dc_empresa_serie_numero ON documentos_contables (idf_empresa, serie, numero);
