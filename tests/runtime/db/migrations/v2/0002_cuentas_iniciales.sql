-- Rows for the table of the previous script (DDL of a script is usable from the next one).
INSERT INTO cuenta (codigo, nombre) VALUES ('1', 'Activo');
INSERT INTO cuenta (codigo, nombre) VALUES ('2', 'Pasivo');
