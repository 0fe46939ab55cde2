-- A document that is deleted takes its lines first; their month is the document's, which the
-- document's own month guard checks in the same statement, after the lines are gone and before
-- anything is kept. The lines deleted that way skip their own check of the same month: one
-- check per document instead of one per line (an import's deletion deleted 30,000 lines). A
-- line deleted by itself, or one whose copy of the month differs from its document's, is
-- checked as before.

SET TERM ^ ;

CREATE OR ALTER TRIGGER documentos_contables_bd FOR documentos_contables
ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
    RDB$SET_CONTEXT('USER_TRANSACTION', 'TVQ_DOCUMENTO_QUE_SE_BORRA',
                    OLD.id_documento_contable || '/' || OLD.idf_periodo_mensual);
    DELETE FROM detalles_de_diario WHERE idf_documento_contable = OLD.id_documento_contable;
    RDB$SET_CONTEXT('USER_TRANSACTION', 'TVQ_DOCUMENTO_QUE_SE_BORRA', NULL);
    WHEN ANY DO
    BEGIN
        RDB$SET_CONTEXT('USER_TRANSACTION', 'TVQ_DOCUMENTO_QUE_SE_BORRA', NULL);
        EXCEPTION;
    END
END^

-- A line's month is its document's; a line moved between documents leaves one month and
-- enters the other. An update that only brings the line's copy in line with a changed document
-- writes nothing of the books (the document's own change was guarded), so it passes in a
-- closed month. A line without its copy (written before it had one) reads its document. A line
-- deleted with its document is left to the document's check of the same month.
CREATE OR ALTER TRIGGER detalles_de_diario_periodo FOR detalles_de_diario
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 5
AS
    DECLARE p d_llave;
BEGIN
    IF (INSERTING) THEN
    BEGIN
        EXECUTE PROCEDURE sp_escribir_en_periodo(NEW.idf_periodo_mensual);
        EXIT;
    END
    IF (DELETING AND OLD.idf_documento_contable || '/' || OLD.idf_periodo_mensual =
        RDB$GET_CONTEXT('USER_TRANSACTION', 'TVQ_DOCUMENTO_QUE_SE_BORRA')) THEN
        EXIT;
    -- Every column but the copy as it was, the copy brought to the document's.
    IF (UPDATING
        AND NEW.id_detalle_de_diario IS NOT DISTINCT FROM OLD.id_detalle_de_diario
        AND NEW.idf_documento_contable IS NOT DISTINCT FROM OLD.idf_documento_contable
        AND NEW.idf_cuenta_contable IS NOT DISTINCT FROM OLD.idf_cuenta_contable
        AND NEW.descripcion IS NOT DISTINCT FROM OLD.descripcion
        AND NEW.descripcion_larga IS NOT DISTINCT FROM OLD.descripcion_larga
        AND NEW.debe IS NOT DISTINCT FROM OLD.debe
        AND NEW.haber IS NOT DISTINCT FROM OLD.haber
        AND NEW.cantidad IS NOT DISTINCT FROM OLD.cantidad
        AND NEW.marca_de_tiempo IS NOT DISTINCT FROM OLD.marca_de_tiempo
        AND NEW.idf_master_integracion IS NOT DISTINCT FROM OLD.idf_master_integracion
        AND (NEW.idf_empresa IS DISTINCT FROM OLD.idf_empresa
             OR NEW.idf_periodo_mensual IS DISTINCT FROM OLD.idf_periodo_mensual
             OR NEW.fecha IS DISTINCT FROM OLD.fecha
             OR NEW.estado_del_documento IS DISTINCT FROM OLD.estado_del_documento)) THEN
        EXIT;
    p = OLD.idf_periodo_mensual;
    IF (p IS NULL) THEN
        p = (SELECT dc.idf_periodo_mensual FROM documentos_contables dc
              WHERE dc.id_documento_contable = OLD.idf_documento_contable);
    EXECUTE PROCEDURE sp_escribir_en_periodo(:p);
    IF (UPDATING AND NEW.idf_periodo_mensual IS DISTINCT FROM p) THEN
        EXECUTE PROCEDURE sp_escribir_en_periodo(NEW.idf_periodo_mensual);
END^

SET TERM ; ^
