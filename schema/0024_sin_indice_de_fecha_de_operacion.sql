-- No statement reads documents by the moment they were entered; the index only cost every save
-- one more page written.
DROP INDEX ix_dc_fecha_operacion;
