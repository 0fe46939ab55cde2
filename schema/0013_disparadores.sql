-- Defaults the database fills itself: a data window inserts every updatable column, NULLs
-- included, so column DEFAULTs alone never apply. The application user reaches the triggers
-- through RDB$SET_CONTEXT('USER_SESSION', 'TVQ_USUARIO', user), set once after login; the
-- database user is always the same.

CREATE EXCEPTION ex_periodo_de_otra_empresa
    'El periodo mensual no pertenece a la empresa del tipo de documento';

SET TERM ^ ;

CREATE TRIGGER documentos_contables_biu FOR documentos_contables
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
    -- A document belongs to the company of its type.
    IF (INSERTING OR NEW.idf_documento IS DISTINCT FROM OLD.idf_documento) THEN
        NEW.idf_empresa = (SELECT t.idf_empresa FROM documentos t
                           WHERE t.id_documento = NEW.idf_documento);
    IF (NEW.estado_del_documento IS NULL) THEN
        NEW.estado_del_documento = '1';
    IF (INSERTING AND NEW.fecha_de_operacion IS NULL) THEN
        NEW.fecha_de_operacion = CURRENT_TIMESTAMP;
    IF (INSERTING AND NEW.usuario IS NULL) THEN
        NEW.usuario = RDB$GET_CONTEXT('USER_SESSION', 'TVQ_USUARIO');
    IF (NOT EXISTS (SELECT 1 FROM periodos_mensuales pm
                    JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
                    WHERE pm.id_periodo_mensual = NEW.idf_periodo_mensual
                      AND pa.idf_empresa = NEW.idf_empresa)) THEN
        EXCEPTION ex_periodo_de_otra_empresa;
END^

-- The amount of a line is debit minus credit.
CREATE TRIGGER detalles_de_diario_biu FOR detalles_de_diario
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
    IF (NEW.cantidad IS NULL) THEN
        NEW.cantidad = COALESCE(NEW.debe, 0) - COALESCE(NEW.haber, 0);
END^

CREATE TRIGGER aplicaciones_bi FOR aplicaciones
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.fecha_de_operacion IS NULL) THEN
        NEW.fecha_de_operacion = CURRENT_TIMESTAMP;
    IF (NEW.usuario IS NULL) THEN
        NEW.usuario = RDB$GET_CONTEXT('USER_SESSION', 'TVQ_USUARIO');
END^

CREATE TRIGGER periodos_mensuales_bi FOR periodos_mensuales
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.periodo_abierto IS NULL) THEN
        NEW.periodo_abierto = 'S';
    IF (NEW.sq_doctos_en_periodo IS NULL) THEN
        NEW.sq_doctos_en_periodo = 0;
END^

SET TERM ; ^
