-- The counterpart-NIT indexes were created twice under two names; every write of a document
-- kept both. The older pair stays.
DROP INDEX ix_documentos_nit_cxx;
DROP INDEX ix_documentos_nit2_cxx;
