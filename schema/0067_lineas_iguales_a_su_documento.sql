-- The database keeps each line's copy of its document's company, month, date and state equal to
-- the document's, whatever writes the line or the document: a line takes them from its
-- document when it is written into one, and a document that changes any of them hands them to
-- its lines in the same statement. The month guard and the movement totals then read the
-- line's own month and company instead of looking up the document each; the three triggers
-- that checked a line one rule each are one. The books already written get their copies here.

SET TERM ^ ;

-- What a line stores: a negative side is the other side's, cantidad = debe - haber (the same
-- net before and after), each side within 999,999,999,999.99 so that a month's sums per
-- account stay in range and the month can always be closed, and its document's company,
-- month, date and state, read from the document whenever the line goes into one or a writer
-- sets them, so no writer leaves them unequal (a line written before it had them reads them
-- too).
CREATE OR ALTER TRIGGER detalles_de_diario_biu FOR detalles_de_diario
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
    IF (INSERTING
        OR NEW.idf_documento_contable IS DISTINCT FROM OLD.idf_documento_contable
        OR NEW.idf_empresa IS DISTINCT FROM OLD.idf_empresa
        OR NEW.idf_periodo_mensual IS DISTINCT FROM OLD.idf_periodo_mensual
        OR NEW.fecha IS DISTINCT FROM OLD.fecha
        OR NEW.estado_del_documento IS DISTINCT FROM OLD.estado_del_documento
        OR OLD.idf_periodo_mensual IS NULL) THEN
    BEGIN
        NEW.idf_empresa = NULL;
        NEW.idf_periodo_mensual = NULL;
        NEW.fecha = NULL;
        NEW.estado_del_documento = NULL;
        SELECT dc.idf_empresa, dc.idf_periodo_mensual, dc.fecha, dc.estado_del_documento
          FROM documentos_contables dc
         WHERE dc.id_documento_contable = NEW.idf_documento_contable
          INTO NEW.idf_empresa, NEW.idf_periodo_mensual, NEW.fecha, NEW.estado_del_documento;
    END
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
    NEW.cantidad = COALESCE(NEW.debe, 0) - COALESCE(NEW.haber, 0);
    IF (ABS(COALESCE(NEW.debe, 0)) > 999999999999.99
        OR ABS(COALESCE(NEW.haber, 0)) > 999999999999.99) THEN
        EXCEPTION ex_monto_de_linea_excesivo 'El monto de una línea no puede exceder '
            || '999,999,999,999.99 (debe ' || COALESCE(NEW.debe, 0) || ', haber '
            || COALESCE(NEW.haber, 0) || ').';
END^

DROP TRIGGER detalles_de_diario_lados^
DROP TRIGGER detalles_de_diario_monto^

-- A line's month is its document's; a line moved between documents leaves one month and
-- enters the other. An update that only brings the line's copy in line with a changed document
-- writes nothing of the books (the document's own change was guarded), so it passes in a
-- closed month. A line without its copy (written before it had one) reads its document.
CREATE OR ALTER TRIGGER detalles_de_diario_periodo FOR detalles_de_diario
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 5
AS
    DECLARE p d_llave;
BEGIN
    IF (DELETING) THEN
    BEGIN
        p = OLD.idf_periodo_mensual;
        IF (p IS NULL) THEN
            p = (SELECT dc.idf_periodo_mensual FROM documentos_contables dc
                  WHERE dc.id_documento_contable = OLD.idf_documento_contable);
        EXECUTE PROCEDURE sp_escribir_en_periodo(:p);
        EXIT;
    END
    IF (INSERTING) THEN
    BEGIN
        EXECUTE PROCEDURE sp_escribir_en_periodo(NEW.idf_periodo_mensual);
        EXIT;
    END
    -- Every column but the copy as it was, the copy brought to the document's.
    IF (NEW.id_detalle_de_diario IS NOT DISTINCT FROM OLD.id_detalle_de_diario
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
    IF (NEW.idf_periodo_mensual IS DISTINCT FROM p) THEN
        EXECUTE PROCEDURE sp_escribir_en_periodo(NEW.idf_periodo_mensual);
END^

-- A line moves its account in its own month: the old amounts leave, the new ones enter. A
-- line that only follows its document to another month moves nothing here: the document's
-- own trigger moved its lines' sums. A bulk writer that names itself in TVQ_LINEAS_EN_BLOQUE
-- adds the totals of all its lines at once.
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
    IF ((INSERTING OR UPDATING) AND NEW.idf_cuenta_contable IS NOT NULL) THEN
        INSERT INTO movimientos_de_cuentas (idf_empresa, idf_periodo_mensual,
            idf_cuenta_contable, debe, haber)
        VALUES (NEW.idf_empresa, NEW.idf_periodo_mensual, NEW.idf_cuenta_contable,
                COALESCE(NEW.debe, 0), COALESCE(NEW.haber, 0));
END^

-- A document whose company, month, date or state changes, by any writer, hands them to its
-- lines in the same statement.
CREATE OR ALTER TRIGGER documentos_contables_lineas FOR documentos_contables
ACTIVE AFTER UPDATE POSITION 30
AS
BEGIN
    IF (NEW.idf_empresa IS DISTINCT FROM OLD.idf_empresa
        OR NEW.idf_periodo_mensual IS DISTINCT FROM OLD.idf_periodo_mensual
        OR NEW.fecha IS DISTINCT FROM OLD.fecha
        OR NEW.estado_del_documento IS DISTINCT FROM OLD.estado_del_documento) THEN
        UPDATE detalles_de_diario
           SET idf_empresa = NEW.idf_empresa, idf_periodo_mensual = NEW.idf_periodo_mensual,
               fecha = NEW.fecha, estado_del_documento = NEW.estado_del_documento
         WHERE idf_documento_contable = NEW.id_documento_contable;
END^

-- The books already written, closed months included: the copy is written, nothing of the
-- books changes, so the closed-month guard is told the whole file passes for this transaction.
EXECUTE BLOCK AS
BEGIN
    RDB$SET_CONTEXT('USER_TRANSACTION', 'TVQ_EMPRESA_ENTERA', '*');
    MERGE INTO detalles_de_diario d
    USING documentos_contables dc ON dc.id_documento_contable = d.idf_documento_contable
     WHEN MATCHED THEN UPDATE
          SET d.idf_empresa = dc.idf_empresa, d.idf_periodo_mensual = dc.idf_periodo_mensual,
              d.fecha = dc.fecha, d.estado_del_documento = dc.estado_del_documento;
    RDB$SET_CONTEXT('USER_TRANSACTION', 'TVQ_EMPRESA_ENTERA', NULL);
END^

SET TERM ; ^
