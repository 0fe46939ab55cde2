-- The quick document query looks a document up by its number or its total within the company:
-- without these it read every document of the company.
CREATE INDEX ix_dc_empresa_numero ON documentos_contables (idf_empresa, numero);
CREATE INDEX ix_dc_empresa_valor ON documentos_contables (idf_empresa, valor);
