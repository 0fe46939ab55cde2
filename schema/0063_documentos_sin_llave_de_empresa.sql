-- A document's company is its period's: the header's trigger refuses any other on every insert
-- and update, and the period cannot be deleted while a document names it (its key sees other
-- stations' uncommitted documents). The key on the company guarded nothing more, and its index
-- repeated the leading column of the company's composite indexes while every save wrote it.

SET TERM ^ ;

EXECUTE BLOCK AS
    DECLARE nombre VARCHAR(63);
BEGIN
    FOR SELECT TRIM(c.rdb$constraint_name)
          FROM rdb$relation_constraints c
          JOIN rdb$index_segments s ON s.rdb$index_name = c.rdb$index_name
         WHERE c.rdb$relation_name = 'DOCUMENTOS_CONTABLES'
           AND c.rdb$constraint_type = 'FOREIGN KEY'
           AND s.rdb$field_name = 'IDF_EMPRESA'
          INTO :nombre
    DO
        EXECUTE STATEMENT 'ALTER TABLE documentos_contables DROP CONSTRAINT "' || nombre || '"';
END^

SET TERM ; ^
