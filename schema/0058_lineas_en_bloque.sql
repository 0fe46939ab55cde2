-- A writer that stores many documents at once (a CSV import and its deletion) adds the movement
-- totals of all its lines with one grouped statement instead of one delta per line. It names
-- itself in TVQ_LINEAS_EN_BLOQUE for the span of its line writes only, inside the same
-- transaction. The lines' month guard never steps aside: no marker lets a write into a closed
-- month through.
SET TERM ^ ;

CREATE OR ALTER TRIGGER detalles_de_diario_movimientos FOR detalles_de_diario
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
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
        SELECT idf_empresa, idf_periodo_mensual FROM documentos_contables
         WHERE id_documento_contable = OLD.idf_documento_contable
          INTO e, p;
        INSERT INTO movimientos_de_cuentas (idf_empresa, idf_periodo_mensual,
            idf_cuenta_contable, debe, haber)
        VALUES (:e, :p, OLD.idf_cuenta_contable, -COALESCE(OLD.debe, 0), -COALESCE(OLD.haber, 0));
    END
    IF ((INSERTING OR UPDATING) AND NEW.idf_cuenta_contable IS NOT NULL) THEN
    BEGIN
        SELECT idf_empresa, idf_periodo_mensual FROM documentos_contables
         WHERE id_documento_contable = NEW.idf_documento_contable
          INTO e, p;
        INSERT INTO movimientos_de_cuentas (idf_empresa, idf_periodo_mensual,
            idf_cuenta_contable, debe, haber)
        VALUES (:e, :p, NEW.idf_cuenta_contable, COALESCE(NEW.debe, 0), COALESCE(NEW.haber, 0));
    END
END^

SET TERM ; ^
