-- The document chooser of the application lists looks a party's base documents up by company
-- and the NIT of list 1 or list 2.
CREATE INDEX ix_dc_empresa_nit_cxx ON documentos_contables (idf_empresa, nit_cxx);
CREATE INDEX ix_dc_empresa_nit2_cxx ON documentos_contables (idf_empresa, nit2_cxx);
