-- Indexes for the searches users wait on. Foreign keys carry indexes of their own (the journal
-- lines' account among them).
CREATE INDEX ix_dc_periodo_tipo ON documentos_contables (idf_periodo_mensual, idf_documento, secuencia);
CREATE INDEX ix_dc_empresa_fecha ON documentos_contables (idf_empresa, fecha);
CREATE INDEX ix_dc_tipo_serie_numero ON documentos_contables (idf_documento, serie, numero);
CREATE INDEX ix_dc_empresa_nit ON documentos_contables (idf_empresa, nit);
CREATE INDEX ix_dc_fecha_operacion ON documentos_contables (fecha_de_operacion);
CREATE INDEX ix_ap_aplicacion_cxx ON aplicaciones (idf_documento_aplicacion, cxx);
