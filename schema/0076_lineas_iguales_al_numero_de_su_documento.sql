-- The database keeps each line's copy of its document's type, series, number, entry number and
-- description equal to the document's, as it keeps the copy of its company, month, date and
-- state: the same three triggers, each with the new columns. The books already written get
-- their copies here.

SET TERM ^ ;

-- What a line stores, as before, and its document's company, month, date, state, type, series,
-- number, entry number and description, read from the document whenever the line goes into
-- one or a writer sets them.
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
        OR NEW.idf_tipo_del_documento IS DISTINCT FROM OLD.idf_tipo_del_documento
        OR NEW.serie_del_documento IS DISTINCT FROM OLD.serie_del_documento
        OR NEW.numero_del_documento IS DISTINCT FROM OLD.numero_del_documento
        OR NEW.secuencia_del_documento IS DISTINCT FROM OLD.secuencia_del_documento
        OR NEW.descripcion_del_documento IS DISTINCT FROM OLD.descripcion_del_documento
        OR OLD.idf_periodo_mensual IS NULL) THEN
    BEGIN
        NEW.idf_empresa = NULL;
        NEW.idf_periodo_mensual = NULL;
        NEW.fecha = NULL;
        NEW.estado_del_documento = NULL;
        NEW.idf_tipo_del_documento = NULL;
        NEW.serie_del_documento = NULL;
        NEW.numero_del_documento = NULL;
        NEW.secuencia_del_documento = NULL;
        NEW.descripcion_del_documento = NULL;
        SELECT dc.idf_empresa, dc.idf_periodo_mensual, dc.fecha, dc.estado_del_documento,
               dc.idf_documento, dc.serie, dc.numero, dc.secuencia, dc.descripcion
          FROM documentos_contables dc
         WHERE dc.id_documento_contable = NEW.idf_documento_contable
          INTO NEW.idf_empresa, NEW.idf_periodo_mensual, NEW.fecha, NEW.estado_del_documento,
               NEW.idf_tipo_del_documento, NEW.serie_del_documento, NEW.numero_del_documento,
               NEW.secuencia_del_documento, NEW.descripcion_del_documento;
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

-- The month guard, as before; an update that only brings the line's copy (now wider) in line
-- with a changed document writes nothing of the books and passes in a closed month.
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
             OR NEW.estado_del_documento IS DISTINCT FROM OLD.estado_del_documento
             OR NEW.idf_tipo_del_documento IS DISTINCT FROM OLD.idf_tipo_del_documento
             OR NEW.serie_del_documento IS DISTINCT FROM OLD.serie_del_documento
             OR NEW.numero_del_documento IS DISTINCT FROM OLD.numero_del_documento
             OR NEW.secuencia_del_documento IS DISTINCT FROM OLD.secuencia_del_documento
             OR NEW.descripcion_del_documento IS DISTINCT FROM OLD.descripcion_del_documento)) THEN
        EXIT;
    p = OLD.idf_periodo_mensual;
    IF (p IS NULL) THEN
        p = (SELECT dc.idf_periodo_mensual FROM documentos_contables dc
              WHERE dc.id_documento_contable = OLD.idf_documento_contable);
    EXECUTE PROCEDURE sp_escribir_en_periodo(:p);
    IF (NEW.idf_periodo_mensual IS DISTINCT FROM p) THEN
        EXECUTE PROCEDURE sp_escribir_en_periodo(NEW.idf_periodo_mensual);
END^

-- A document whose copied columns change, by any writer, hands them to its lines in the same
-- statement.
CREATE OR ALTER TRIGGER documentos_contables_lineas FOR documentos_contables
ACTIVE AFTER UPDATE POSITION 30
AS
BEGIN
    IF (NEW.idf_empresa IS DISTINCT FROM OLD.idf_empresa
        OR NEW.idf_periodo_mensual IS DISTINCT FROM OLD.idf_periodo_mensual
        OR NEW.fecha IS DISTINCT FROM OLD.fecha
        OR NEW.estado_del_documento IS DISTINCT FROM OLD.estado_del_documento
        OR NEW.idf_documento IS DISTINCT FROM OLD.idf_documento
        OR NEW.serie IS DISTINCT FROM OLD.serie
        OR NEW.numero IS DISTINCT FROM OLD.numero
        OR NEW.secuencia IS DISTINCT FROM OLD.secuencia
        OR NEW.descripcion IS DISTINCT FROM OLD.descripcion) THEN
        UPDATE detalles_de_diario
           SET idf_empresa = NEW.idf_empresa, idf_periodo_mensual = NEW.idf_periodo_mensual,
               fecha = NEW.fecha, estado_del_documento = NEW.estado_del_documento,
               idf_tipo_del_documento = NEW.idf_documento, serie_del_documento = NEW.serie,
               numero_del_documento = NEW.numero, secuencia_del_documento = NEW.secuencia,
               descripcion_del_documento = NEW.descripcion
         WHERE idf_documento_contable = NEW.id_documento_contable;
END^

-- The books already written, closed months included: only the copy is written, so the
-- closed-month guard is told the whole file passes for this transaction.
EXECUTE BLOCK AS
BEGIN
    RDB$SET_CONTEXT('USER_TRANSACTION', 'TVQ_EMPRESA_ENTERA', '*');
    MERGE INTO detalles_de_diario d
    USING documentos_contables dc ON dc.id_documento_contable = d.idf_documento_contable
     WHEN MATCHED THEN UPDATE
          SET d.idf_tipo_del_documento = dc.idf_documento, d.serie_del_documento = dc.serie,
              d.numero_del_documento = dc.numero, d.secuencia_del_documento = dc.secuencia,
              d.descripcion_del_documento = dc.descripcion;
    RDB$SET_CONTEXT('USER_TRANSACTION', 'TVQ_EMPRESA_ENTERA', NULL);
END^

SET TERM ; ^
