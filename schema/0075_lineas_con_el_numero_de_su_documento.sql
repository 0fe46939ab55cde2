-- A journal line also carries what the ledger shows of its document: its type, series, number,
-- entry number and description. The ledger looked up every line's document for them, and that
-- look-up cost as much as reading the line itself. The next script keeps them equal to the
-- document's (a renumbering now also writes the lines of each document it moves).
ALTER TABLE detalles_de_diario ADD idf_tipo_del_documento d_llave;
ALTER TABLE detalles_de_diario ADD serie_del_documento VARCHAR(20);
ALTER TABLE detalles_de_diario ADD numero_del_documento VARCHAR(20);
ALTER TABLE detalles_de_diario ADD secuencia_del_documento INTEGER;
ALTER TABLE detalles_de_diario ADD descripcion_del_documento d_texto;
