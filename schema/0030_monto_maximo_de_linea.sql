-- A line's debit and its credit stay within 999,999,999,999.99 either way, so that the sums of
-- a month per account (NUMERIC(18,2) holds up to 92,233,720,368,547,758.07) stay in range and
-- the month can always be closed. The trigger gives the writer the reason in words; the check
-- holds the rule in the table.
CREATE EXCEPTION ex_monto_de_linea_excesivo
    'El monto de una línea no puede exceder 999,999,999,999.99.';

ALTER TABLE detalles_de_diario ADD CONSTRAINT ck_detalles_de_diario_monto
    CHECK (ABS(COALESCE(debe, 0)) <= 999999999999.99
           AND ABS(COALESCE(haber, 0)) <= 999999999999.99);

SET TERM ^ ;

CREATE TRIGGER detalles_de_diario_monto FOR detalles_de_diario
ACTIVE BEFORE INSERT OR UPDATE POSITION 1
AS
BEGIN
    IF (ABS(COALESCE(NEW.debe, 0)) > 999999999999.99
        OR ABS(COALESCE(NEW.haber, 0)) > 999999999999.99) THEN
        EXCEPTION ex_monto_de_linea_excesivo 'El monto de una línea no puede exceder '
            || '999,999,999,999.99 (debe ' || COALESCE(NEW.debe, 0) || ', haber '
            || COALESCE(NEW.haber, 0) || ').';
END^

SET TERM ; ^
