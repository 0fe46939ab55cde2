CREATE TABLE roto (a INTEGER);
INSERT INTO cuenta (codigo) VALUES ('9');
INSERT INTO tabla_que_no_existe VALUES (1);
