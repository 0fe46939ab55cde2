-- A journal line carries what the readers of one account's lines ask of its document: the
-- company, the month, the date and the state. With them a reader reaches exactly an account's
-- lines of a range of months or dates through one index, and the line's triggers look its
-- document up once instead of once each. The next script keeps them equal to the document's.
ALTER TABLE detalles_de_diario ADD idf_empresa d_llave;
ALTER TABLE detalles_de_diario ADD idf_periodo_mensual d_llave;
ALTER TABLE detalles_de_diario ADD fecha DATE;
ALTER TABLE detalles_de_diario ADD estado_del_documento CHAR(1);
