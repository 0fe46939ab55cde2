-- The same two indexes were made twice; each copy cost every document save a page write.
DROP INDEX ix_documentos_nit_cxx;
DROP INDEX ix_documentos_nit2_cxx;
