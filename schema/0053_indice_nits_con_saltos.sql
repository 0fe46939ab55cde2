-- The NIT correction of Ayuda finds the documents whose NITs hold line breaks through this
-- index instead of reading every document; the expression is the one the correction writes.
CREATE INDEX ix_dc_nits_con_saltos ON documentos_contables COMPUTED BY (
    iif(nit containing ascii_char(13) or nit containing ascii_char(10)
        or nit_cxx containing ascii_char(13) or nit_cxx containing ascii_char(10)
        or nit2_cxx containing ascii_char(13) or nit2_cxx containing ascii_char(10), 1, 0));
