-- A journal line's debe and haber are never negative: a negative amount is the other side's,
-- whatever path wrote it (entry window, templates, copies, imports). cantidad = debe - haber
-- is the same before and after, so the stored month sums do not move.
SET TERM ^ ;

CREATE OR ALTER TRIGGER detalles_de_diario_lados FOR detalles_de_diario
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
    IF (NEW.debe < 0) THEN
    BEGIN
        NEW.haber = COALESCE(NEW.haber, 0) - NEW.debe;
        NEW.debe = 0;
    END
    IF (NEW.haber < 0) THEN
    BEGIN
        NEW.debe = COALESCE(NEW.debe, 0) - NEW.haber;
        NEW.haber = 0;
    END
END^

SET TERM ; ^
