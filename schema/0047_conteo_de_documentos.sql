-- Documents per month, kept in the same transaction as every insert, delete or move of a
-- document, so the period lists show them without visiting every document of the company.
-- Writes only insert rows (+1, -1): two stations saving in one month never update one row.
-- The fold of the movement totals adds them up into one row per month. No index: the lists
-- read the small table whole, and a save writes no index page for it.
CREATE TABLE conteos_de_documentos (
    idf_periodo_mensual d_llave NOT NULL,
    conteo INTEGER NOT NULL
);

SET TERM ^ ;

-- A month that is deleted (it has no documents left) takes its counts along.
CREATE TRIGGER periodos_mensuales_conteo FOR periodos_mensuales
ACTIVE AFTER DELETE POSITION 20
AS
BEGIN
    DELETE FROM conteos_de_documentos WHERE idf_periodo_mensual = OLD.id_periodo_mensual;
END^

CREATE TRIGGER documentos_contables_conteo FOR documentos_contables
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20
AS
BEGIN
    IF (DELETING OR (UPDATING AND NEW.idf_periodo_mensual IS DISTINCT FROM OLD.idf_periodo_mensual)) THEN
        INSERT INTO conteos_de_documentos (idf_periodo_mensual, conteo)
        VALUES (OLD.idf_periodo_mensual, -1);
    IF (INSERTING OR (UPDATING AND NEW.idf_periodo_mensual IS DISTINCT FROM OLD.idf_periodo_mensual)) THEN
        INSERT INTO conteos_de_documentos (idf_periodo_mensual, conteo)
        VALUES (NEW.idf_periodo_mensual, 1);
END^

-- Adds up the count rows of a month (of every month of a company, or of the whole file, when
-- the arguments are null) into one. As with the movement totals, only rows this transaction
-- sees are folded and a row another folder deleted first is left to it.
CREATE PROCEDURE sp_plegar_conteos (empresa d_llave, periodo d_llave)
AS
    DECLARE k CHAR(8) CHARACTER SET OCTETS;
    DECLARE p d_llave;
    DECLARE n INTEGER;
    DECLARE gp d_llave;
    -- The month's first row stays until a second one comes.
    DECLARE pk CHAR(8) CHARACTER SET OCTETS;
    DECLARE pn INTEGER;
    DECLARE total INTEGER;
    DECLARE borradas INTEGER;
BEGIN
    FOR SELECT c.rdb$db_key, c.idf_periodo_mensual, c.conteo
          FROM conteos_de_documentos c
         WHERE (c.idf_periodo_mensual = :periodo OR :periodo IS NULL)
           AND (:empresa IS NULL OR EXISTS (
                   SELECT 1 FROM periodos_mensuales pm
                     JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
                    WHERE pm.id_periodo_mensual = c.idf_periodo_mensual
                      AND pa.idf_empresa = :empresa))
         ORDER BY c.idf_periodo_mensual
          INTO k, p, n
    DO
    BEGIN
        IF (gp IS NOT NULL AND p <> gp) THEN
        BEGIN
            IF (borradas > 0 AND total <> 0) THEN
                INSERT INTO conteos_de_documentos (idf_periodo_mensual, conteo)
                VALUES (:gp, :total);
            gp = NULL;
        END
        IF (gp IS NULL) THEN
        BEGIN
            gp = p;
            pk = k;
            pn = n;
            total = 0;
            borradas = 0;
        END
        ELSE
        BEGIN
            IF (pk IS NOT NULL) THEN
            BEGIN
                BEGIN
                    DELETE FROM conteos_de_documentos WHERE rdb$db_key = :pk;
                    IF (ROW_COUNT = 1) THEN
                    BEGIN
                        total = total + pn;
                        borradas = borradas + 1;
                    END
                    WHEN ANY DO
                        pk = NULL;
                END
                pk = NULL;
            END
            BEGIN
                DELETE FROM conteos_de_documentos WHERE rdb$db_key = :k;
                IF (ROW_COUNT = 1) THEN
                BEGIN
                    total = total + n;
                    borradas = borradas + 1;
                END
                WHEN ANY DO
                    k = NULL;
            END
        END
    END
    IF (gp IS NOT NULL AND borradas > 0 AND total <> 0) THEN
        INSERT INTO conteos_de_documentos (idf_periodo_mensual, conteo) VALUES (:gp, :total);
END^

-- Every fold of the movement totals (the month close, the demo and generated books, the
-- support tools) folds the counts too.
CREATE OR ALTER PROCEDURE sp_plegar_movimientos (empresa d_llave, periodo d_llave)
RETURNS (filas_leidas INTEGER, filas_escritas INTEGER)
AS
    DECLARE k CHAR(8) CHARACTER SET OCTETS;
    DECLARE e d_llave;
    DECLARE p d_llave;
    DECLARE c d_llave;
    DECLARE d NUMERIC(18,2);
    DECLARE h NUMERIC(18,2);
    DECLARE ge d_llave;
    DECLARE gp d_llave;
    DECLARE gc d_llave;
    -- The group's first row stays until a second one comes.
    DECLARE pk CHAR(8) CHARACTER SET OCTETS;
    DECLARE pd NUMERIC(18,2);
    DECLARE ph NUMERIC(18,2);
    -- What the group's deleted rows add up to.
    DECLARE td NUMERIC(18,2);
    DECLARE th NUMERIC(18,2);
    DECLARE tn INTEGER;
    DECLARE hay SMALLINT = 0;
BEGIN
    filas_leidas = 0;
    filas_escritas = 0;
    FOR SELECT m.rdb$db_key, m.idf_empresa, m.idf_periodo_mensual, m.idf_cuenta_contable,
               m.debe, m.haber
          FROM movimientos_de_cuentas m
         WHERE (m.idf_periodo_mensual = :periodo OR :periodo IS NULL)
           AND (m.idf_empresa = :empresa OR :empresa IS NULL)
         ORDER BY m.idf_periodo_mensual, m.idf_cuenta_contable
          INTO k, e, p, c, d, h
    DO
    BEGIN
        filas_leidas = filas_leidas + 1;
        IF (hay = 1 AND (p <> gp OR c <> gc)) THEN
        BEGIN
            IF (tn > 0 AND (td <> 0 OR th <> 0)) THEN
            BEGIN
                INSERT INTO movimientos_de_cuentas (idf_empresa, idf_periodo_mensual,
                    idf_cuenta_contable, debe, haber)
                VALUES (:ge, :gp, :gc, :td, :th);
                filas_escritas = filas_escritas + 1;
            END
            hay = 0;
        END
        IF (hay = 0) THEN
        BEGIN
            ge = e;
            gp = p;
            gc = c;
            pk = k;
            pd = d;
            ph = h;
            td = 0;
            th = 0;
            tn = 0;
            hay = 1;
        END
        ELSE
        BEGIN
            IF (pk IS NOT NULL) THEN
            BEGIN
                BEGIN
                    DELETE FROM movimientos_de_cuentas WHERE rdb$db_key = :pk;
                    IF (ROW_COUNT = 1) THEN
                    BEGIN
                        td = td + pd;
                        th = th + ph;
                        tn = tn + 1;
                    END
                    WHEN ANY DO
                        pk = NULL;
                END
                pk = NULL;
            END
            BEGIN
                DELETE FROM movimientos_de_cuentas WHERE rdb$db_key = :k;
                IF (ROW_COUNT = 1) THEN
                BEGIN
                    td = td + d;
                    th = th + h;
                    tn = tn + 1;
                END
                WHEN ANY DO
                    k = NULL;
            END
        END
    END
    IF (hay = 1 AND tn > 0 AND (td <> 0 OR th <> 0)) THEN
    BEGIN
        INSERT INTO movimientos_de_cuentas (idf_empresa, idf_periodo_mensual,
            idf_cuenta_contable, debe, haber)
        VALUES (:ge, :gp, :gc, :td, :th);
        filas_escritas = filas_escritas + 1;
    END
    EXECUTE PROCEDURE sp_plegar_conteos(:empresa, :periodo);
END^

SET TERM ; ^
