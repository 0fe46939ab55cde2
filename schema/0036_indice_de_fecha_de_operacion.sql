-- The statistics of the documents operated read them by the moment they were entered, across
-- every company: without the index each run read the whole table.
CREATE INDEX ix_dc_fecha_operacion ON documentos_contables (fecha_de_operacion);
