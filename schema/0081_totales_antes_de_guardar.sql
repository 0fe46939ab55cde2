-- A line's movement totals and a document's count are written before the row instead of after
-- it: the engine pays for an after trigger on every row even when its body steps aside at once,
-- as these do for a bulk writer (a third of a line's trigger work in an import). Each runs
-- last among its table's before triggers, so it reads the row as it will be stored (the line's
-- copy of its document included); a row that then fails to store fails its statement, which
-- takes the total or the count back with it. A line whose document does not exist has no copy
-- and adds nothing: its foreign key refuses it, as before.

SET TERM ^ ;

CREATE OR ALTER TRIGGER detalles_de_diario_movimientos FOR detalles_de_diario
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 10
AS
    DECLARE e d_llave;
    DECLARE p d_llave;
BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TVQ_LINEAS_EN_BLOQUE') = '1') THEN
        EXIT;
    IF (UPDATING) THEN
    BEGIN
        IF (NEW.idf_cuenta_contable IS NOT DISTINCT FROM OLD.idf_cuenta_contable
            AND NEW.debe IS NOT DISTINCT FROM OLD.debe
            AND NEW.haber IS NOT DISTINCT FROM OLD.haber
            AND NEW.idf_documento_contable IS NOT DISTINCT FROM OLD.idf_documento_contable) THEN
            EXIT;
    END
    IF ((UPDATING OR DELETING) AND OLD.idf_cuenta_contable IS NOT NULL) THEN
    BEGIN
        e = OLD.idf_empresa;
        p = OLD.idf_periodo_mensual;
        IF (p IS NULL) THEN
            SELECT idf_empresa, idf_periodo_mensual FROM documentos_contables
             WHERE id_documento_contable = OLD.idf_documento_contable
              INTO e, p;
        INSERT INTO movimientos_de_cuentas (idf_empresa, idf_periodo_mensual,
            idf_cuenta_contable, debe, haber)
        VALUES (:e, :p, OLD.idf_cuenta_contable, -COALESCE(OLD.debe, 0), -COALESCE(OLD.haber, 0));
    END
    IF ((INSERTING OR UPDATING) AND NEW.idf_cuenta_contable IS NOT NULL
        AND NEW.idf_periodo_mensual IS NOT NULL) THEN
        INSERT INTO movimientos_de_cuentas (idf_empresa, idf_periodo_mensual,
            idf_cuenta_contable, debe, haber)
        VALUES (NEW.idf_empresa, NEW.idf_periodo_mensual, NEW.idf_cuenta_contable,
                COALESCE(NEW.debe, 0), COALESCE(NEW.haber, 0));
END^

CREATE OR ALTER TRIGGER documentos_contables_conteo FOR documentos_contables
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 20
AS
BEGIN
    IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'TVQ_DOCUMENTOS_EN_BLOQUE') = '1') THEN
        EXIT;
    IF (DELETING OR (UPDATING AND NEW.idf_periodo_mensual IS DISTINCT FROM OLD.idf_periodo_mensual)) THEN
        INSERT INTO conteos_de_documentos (idf_periodo_mensual, conteo)
        VALUES (OLD.idf_periodo_mensual, -1);
    IF (INSERTING OR (UPDATING AND NEW.idf_periodo_mensual IS DISTINCT FROM OLD.idf_periodo_mensual)) THEN
        INSERT INTO conteos_de_documentos (idf_periodo_mensual, conteo)
        VALUES (NEW.idf_periodo_mensual, 1);
END^

SET TERM ; ^
