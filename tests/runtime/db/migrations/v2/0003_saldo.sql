ALTER TABLE cuenta ADD saldo NUMERIC(18,2) DEFAULT 0;

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
    -- Runs in the same transaction; touches only what already existed.
    UPDATE cuenta SET nombre = UPPER(nombre);
END^
SET TERM ; ^
