-- A writer that stores or deletes many documents at once (a CSV import and its deletion) adds
-- the month's document count in one row per month instead of one row per document. It names
-- itself in TVQ_DOCUMENTOS_EN_BLOQUE for the span of its document writes only, inside the same
-- transaction, as it does for the lines' movement totals.
SET TERM ^ ;

CREATE OR ALTER TRIGGER documentos_contables_conteo FOR documentos_contables
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20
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
