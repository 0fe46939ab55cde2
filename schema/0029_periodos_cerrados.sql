-- A closed month stays closed: no document, journal line or application of it is created,
-- changed or deleted, whatever window or statement writes it. Each row write refuses a closed
-- month at once (the state as committed); the commit of a transaction that wrote into a month
-- takes the month's row lock and checks again, so a close that another station is running
-- either waits for that commit (and its stored rows include the lines) or wins, and the commit
-- is refused. The close and the reopening take the same lock before they read the lines.

CREATE EXCEPTION ex_periodo_cerrado
    'El período está cerrado. Ábralo para cambiar sus documentos.';
CREATE EXCEPTION ex_periodo_ocupado
    'El período está ocupado por otra estación. Intente de nuevo.';

-- The months the transaction wrote documents, lines or applications into.
CREATE GLOBAL TEMPORARY TABLE periodos_escritos (
    idf_periodo_mensual d_llave NOT NULL PRIMARY KEY
) ON COMMIT DELETE ROWS;

SET TERM ^ ;

-- "07/2024": the month's number and its fiscal year, as users name a period (13 is the
-- closing period).
CREATE PROCEDURE sp_nombre_de_periodo (periodo d_llave)
RETURNS (nombre VARCHAR(12))
AS
BEGIN
    SELECT LPAD(pm.correlativo, 2, '0') || '/' || TRIM(pa.ano)
      FROM periodos_mensuales pm
      JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
     WHERE pm.id_periodo_mensual = :periodo
      INTO nombre;
    nombre = COALESCE(nombre, :periodo);
    SUSPEND;
END^

-- The month's row lock, taken for the rest of the transaction, and its state as committed. A
-- wait that ends in a conflict (the other transaction committed a new version meanwhile) tries
-- again: read committed locks the new version on the next try.
CREATE PROCEDURE sp_bloquear_periodo (periodo d_llave)
RETURNS (periodo_abierto CHAR(1))
AS
    DECLARE intentos INTEGER = 0;
    DECLARE hecho SMALLINT = 0;
BEGIN
    WHILE (hecho = 0) DO
    BEGIN
        BEGIN
            SELECT pm.periodo_abierto FROM periodos_mensuales pm
             WHERE pm.id_periodo_mensual = :periodo
              WITH LOCK
              INTO periodo_abierto;
            hecho = 1;
            WHEN GDSCODE update_conflict, GDSCODE deadlock, GDSCODE lock_conflict DO
            BEGIN
                intentos = intentos + 1;
                IF (intentos >= 25) THEN
                    EXCEPTION ex_periodo_ocupado 'El período '
                        || (SELECT nombre FROM sp_nombre_de_periodo(:periodo))
                        || ' está ocupado por otra estación (un cierre o una apertura). '
                        || 'Intente de nuevo.';
            END
        END
    END
    SUSPEND;
END^

-- Refuses a write into a closed month and remembers the month for the commit's check. A
-- transaction that removes or restores a whole company's books (its deletion, the import of its
-- file) names the company in TVQ_EMPRESA_ENTERA: its months go or come back with their stored
-- balances, so their closed state is no reason to refuse. Emptying the whole database names
-- every company with '*'.
CREATE PROCEDURE sp_escribir_en_periodo (periodo d_llave)
AS
    DECLARE entera VARCHAR(255);
BEGIN
    IF (periodo IS NULL) THEN
        EXIT;
    entera = RDB$GET_CONTEXT('USER_TRANSACTION', 'TVQ_EMPRESA_ENTERA');
    IF (entera = '*') THEN
        EXIT;
    IF (entera IS NOT NULL AND EXISTS (
            SELECT 1 FROM periodos_mensuales pm
              JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
             WHERE pm.id_periodo_mensual = :periodo AND pa.idf_empresa = :entera)) THEN
        EXIT;
    IF (EXISTS (SELECT 1 FROM periodos_mensuales pm
                 WHERE pm.id_periodo_mensual = :periodo AND pm.periodo_abierto = 'N')) THEN
        EXCEPTION ex_periodo_cerrado 'El período '
            || (SELECT nombre FROM sp_nombre_de_periodo(:periodo))
            || ' está cerrado. Ábralo para cambiar sus documentos.';
    IF (NOT EXISTS (SELECT 1 FROM periodos_escritos e WHERE e.idf_periodo_mensual = :periodo)) THEN
        INSERT INTO periodos_escritos (idf_periodo_mensual) VALUES (:periodo);
END^

-- Reconciling a document, or linking it to its reversal, does not touch the books and may
-- happen after its month closed; every other change of a document does.
CREATE TRIGGER documentos_contables_periodo FOR documentos_contables
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 5
AS
BEGIN
    IF (UPDATING) THEN
    BEGIN
        IF (NEW.idf_periodo_mensual IS NOT DISTINCT FROM OLD.idf_periodo_mensual
            AND NEW.idf_empresa IS NOT DISTINCT FROM OLD.idf_empresa
            AND NEW.idf_documento IS NOT DISTINCT FROM OLD.idf_documento
            AND NEW.fecha IS NOT DISTINCT FROM OLD.fecha
            AND NEW.estado_del_documento IS NOT DISTINCT FROM OLD.estado_del_documento
            AND NEW.serie IS NOT DISTINCT FROM OLD.serie
            AND NEW.numero IS NOT DISTINCT FROM OLD.numero
            AND NEW.secuencia IS NOT DISTINCT FROM OLD.secuencia
            AND NEW.nit IS NOT DISTINCT FROM OLD.nit
            AND NEW.nombre IS NOT DISTINCT FROM OLD.nombre
            AND NEW.tipo_fiscal IS NOT DISTINCT FROM OLD.tipo_fiscal
            AND NEW.clase_fiscal IS NOT DISTINCT FROM OLD.clase_fiscal
            AND NEW.librado IS NOT DISTINCT FROM OLD.librado
            AND NEW.descripcion IS NOT DISTINCT FROM OLD.descripcion
            AND NEW.referencia IS NOT DISTINCT FROM OLD.referencia
            AND NEW.comentario IS NOT DISTINCT FROM OLD.comentario
            AND NEW.idf_moneda IS NOT DISTINCT FROM OLD.idf_moneda
            AND NEW.tasa_de_cambio IS NOT DISTINCT FROM OLD.tasa_de_cambio
            AND NEW.valor IS NOT DISTINCT FROM OLD.valor
            AND NEW.idf_sucursal IS NOT DISTINCT FROM OLD.idf_sucursal
            AND NEW.forma_que_afecta_iva IS NOT DISTINCT FROM OLD.forma_que_afecta_iva
            AND NEW.importacion_o_exportacion IS NOT DISTINCT FROM OLD.importacion_o_exportacion
            AND NEW.bienes IS NOT DISTINCT FROM OLD.bienes
            AND NEW.servicios IS NOT DISTINCT FROM OLD.servicios
            AND NEW.importaciones IS NOT DISTINCT FROM OLD.importaciones
            AND NEW.exportaciones IS NOT DISTINCT FROM OLD.exportaciones
            AND NEW.combustibles IS NOT DISTINCT FROM OLD.combustibles
            AND NEW.otros_impuestos IS NOT DISTINCT FROM OLD.otros_impuestos
            AND NEW.retencion_isr IS NOT DISTINCT FROM OLD.retencion_isr
            AND NEW.retencion_iva IS NOT DISTINCT FROM OLD.retencion_iva
            AND NEW.xml_iva IS NOT DISTINCT FROM OLD.xml_iva
            AND NEW.galoness IS NOT DISTINCT FROM OLD.galoness
            AND NEW.galonesr IS NOT DISTINCT FROM OLD.galonesr
            AND NEW.galonesd IS NOT DISTINCT FROM OLD.galonesd
            AND NEW.galoneso IS NOT DISTINCT FROM OLD.galoneso
            AND NEW.idps IS NOT DISTINCT FROM OLD.idps
            AND NEW.idpr IS NOT DISTINCT FROM OLD.idpr
            AND NEW.idpd IS NOT DISTINCT FROM OLD.idpd
            AND NEW.idpo IS NOT DISTINCT FROM OLD.idpo
            AND NEW.nit_cxx IS NOT DISTINCT FROM OLD.nit_cxx
            AND NEW.nit2_cxx IS NOT DISTINCT FROM OLD.nit2_cxx
            AND NEW.version_cxx IS NOT DISTINCT FROM OLD.version_cxx
            AND NEW.idf_cuenta_cuadratica IS NOT DISTINCT FROM OLD.idf_cuenta_cuadratica
            AND NEW.idf_origen_de_documento IS NOT DISTINCT FROM OLD.idf_origen_de_documento
            AND NEW.idf_archivo_fel IS NOT DISTINCT FROM OLD.idf_archivo_fel) THEN
            EXIT;
    END
    IF (UPDATING OR DELETING) THEN
        EXECUTE PROCEDURE sp_escribir_en_periodo(OLD.idf_periodo_mensual);
    IF (INSERTING OR (UPDATING AND NEW.idf_periodo_mensual IS DISTINCT FROM OLD.idf_periodo_mensual)) THEN
        EXECUTE PROCEDURE sp_escribir_en_periodo(NEW.idf_periodo_mensual);
END^

-- A line belongs to its document's month; a line moved between documents leaves one month and
-- enters the other.
CREATE TRIGGER detalles_de_diario_periodo FOR detalles_de_diario
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 5
AS
    DECLARE p d_llave;
BEGIN
    IF (UPDATING OR DELETING) THEN
    BEGIN
        p = (SELECT dc.idf_periodo_mensual FROM documentos_contables dc
              WHERE dc.id_documento_contable = OLD.idf_documento_contable);
        EXECUTE PROCEDURE sp_escribir_en_periodo(:p);
    END
    IF (INSERTING OR (UPDATING AND NEW.idf_documento_contable IS DISTINCT FROM OLD.idf_documento_contable)) THEN
    BEGIN
        p = (SELECT dc.idf_periodo_mensual FROM documentos_contables dc
              WHERE dc.id_documento_contable = NEW.idf_documento_contable);
        EXECUTE PROCEDURE sp_escribir_en_periodo(:p);
    END
END^

-- An application belongs to the month of the document that applies.
CREATE TRIGGER aplicaciones_periodo FOR aplicaciones
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 5
AS
    DECLARE p d_llave;
BEGIN
    IF (UPDATING OR DELETING) THEN
    BEGIN
        p = (SELECT dc.idf_periodo_mensual FROM documentos_contables dc
              WHERE dc.id_documento_contable = OLD.idf_documento_aplicacion);
        EXECUTE PROCEDURE sp_escribir_en_periodo(:p);
    END
    IF (INSERTING OR (UPDATING AND NEW.idf_documento_aplicacion IS DISTINCT FROM OLD.idf_documento_aplicacion)) THEN
    BEGIN
        p = (SELECT dc.idf_periodo_mensual FROM documentos_contables dc
              WHERE dc.id_documento_contable = NEW.idf_documento_aplicacion);
        EXECUTE PROCEDURE sp_escribir_en_periodo(:p);
    END
END^

-- The commit of every month written into: its lock, then its state once more. A month closed
-- by a station that committed meanwhile refuses the commit; one being closed makes it wait.
CREATE TRIGGER periodos_escritos_al_confirmar
ACTIVE ON TRANSACTION COMMIT POSITION 0
AS
    DECLARE p d_llave;
    DECLARE estado CHAR(1);
BEGIN
    FOR SELECT e.idf_periodo_mensual FROM periodos_escritos e
         ORDER BY e.idf_periodo_mensual
          INTO p
    DO
    BEGIN
        estado = NULL;
        SELECT b.periodo_abierto FROM sp_bloquear_periodo(:p) b INTO estado;
        IF (estado = 'N') THEN
            EXCEPTION ex_periodo_cerrado 'El período '
                || (SELECT nombre FROM sp_nombre_de_periodo(:p))
                || ' está cerrado. Ábralo para cambiar sus documentos.';
    END
END^

SET TERM ; ^
