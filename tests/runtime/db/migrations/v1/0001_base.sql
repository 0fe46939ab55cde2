-- Accounts and a generator for their keys.
CREATE TABLE cuenta (
    id_cuenta INTEGER NOT NULL PRIMARY KEY,
    codigo VARCHAR(20) NOT NULL, /* the account code; ';' inside a comment is no terminator */
    nombre VARCHAR(80) DEFAULT 'sin nombre; todavía' NOT NULL
);
CREATE GENERATOR gen_cuenta;

SET TERM ^ ;
CREATE TRIGGER cuenta_bi FOR cuenta BEFORE INSERT AS
BEGIN
    IF (NEW.id_cuenta IS NULL) THEN
        NEW.id_cuenta = GEN_ID(gen_cuenta, 1);
END^
SET TERM ; ^
