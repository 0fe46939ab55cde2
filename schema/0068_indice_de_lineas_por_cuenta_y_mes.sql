-- An account's lines of one month, of one state, of a range of dates inside the month: the
-- readers of one account's (or a few accounts') lines over a range of months or dates probe
-- this index once per month, instead of reading every line of the range's documents or every
-- line of the account in the file. The index by document and account that the ledger of a few
-- accounts used is left to it.
CREATE INDEX ix_dd_cuenta_mes ON detalles_de_diario
    (idf_cuenta_contable, idf_periodo_mensual, estado_del_documento, fecha);

DROP INDEX ix_dd_documento_cuenta;

-- Every line was written again: the optimizer works from fresh figures.
SET TERM ^ ;

EXECUTE BLOCK AS
    DECLARE nombre VARCHAR(63);
BEGIN
    FOR SELECT TRIM(rdb$index_name) FROM rdb$indices
         WHERE rdb$relation_name = 'DETALLES_DE_DIARIO' AND COALESCE(rdb$system_flag, 0) = 0
          INTO :nombre
    DO
        EXECUTE STATEMENT 'SET STATISTICS INDEX "' || nombre || '"';
END^

SET TERM ; ^
