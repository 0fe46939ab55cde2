-- Movement totals: debe and haber per (company, month, account), kept by the database in the
-- same transaction as every write of journal lines, so no path can leave them stale. Rows are
-- deltas and only ever inserted by a save: two stations saving on one account never update one
-- row (Firebird refuses the second update of a row another transaction changed). The month
-- close and sp_plegar_movimientos fold a month's deltas into one row per account.
CREATE TABLE movimientos_de_cuentas (
    idf_empresa         d_llave NOT NULL,
    idf_periodo_mensual d_llave NOT NULL,
    idf_cuenta_contable d_llave NOT NULL,
    debe                d_dinero NOT NULL,
    haber               d_dinero NOT NULL
);
CREATE INDEX ix_mc_periodo_cuenta ON movimientos_de_cuentas (idf_periodo_mensual, idf_cuenta_contable);

-- The month's movements beside its stored balance: saldo - saldo of the month before = debe - haber.
ALTER TABLE saldos_mensuales ADD debe d_dinero DEFAULT 0;
ALTER TABLE saldos_mensuales ADD haber d_dinero DEFAULT 0;

SET TERM ^ ;

-- Every stored line satisfies cantidad = debe - haber, whatever the writer sent.
CREATE OR ALTER TRIGGER detalles_de_diario_biu FOR detalles_de_diario
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
    NEW.cantidad = COALESCE(NEW.debe, 0) - COALESCE(NEW.haber, 0);
END^

-- A line moves its account in its document's month: the old amounts leave, the new ones enter.
CREATE TRIGGER detalles_de_diario_movimientos FOR detalles_de_diario
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
    DECLARE e d_llave;
    DECLARE p d_llave;
BEGIN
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

-- A document moved to another month (or company) takes its lines' sums with it.
CREATE TRIGGER documentos_contables_au FOR documentos_contables
ACTIVE AFTER UPDATE POSITION 10
AS
BEGIN
    IF (NEW.idf_periodo_mensual IS DISTINCT FROM OLD.idf_periodo_mensual
        OR NEW.idf_empresa IS DISTINCT FROM OLD.idf_empresa) THEN
    BEGIN
        INSERT INTO movimientos_de_cuentas (idf_empresa, idf_periodo_mensual,
            idf_cuenta_contable, debe, haber)
        SELECT OLD.idf_empresa, OLD.idf_periodo_mensual, dd.idf_cuenta_contable,
               -SUM(COALESCE(dd.debe, 0)), -SUM(COALESCE(dd.haber, 0))
          FROM detalles_de_diario dd
         WHERE dd.idf_documento_contable = OLD.id_documento_contable
           AND dd.idf_cuenta_contable IS NOT NULL
         GROUP BY dd.idf_cuenta_contable;
        INSERT INTO movimientos_de_cuentas (idf_empresa, idf_periodo_mensual,
            idf_cuenta_contable, debe, haber)
        SELECT NEW.idf_empresa, NEW.idf_periodo_mensual, dd.idf_cuenta_contable,
               SUM(COALESCE(dd.debe, 0)), SUM(COALESCE(dd.haber, 0))
          FROM detalles_de_diario dd
         WHERE dd.idf_documento_contable = NEW.id_documento_contable
           AND dd.idf_cuenta_contable IS NOT NULL
         GROUP BY dd.idf_cuenta_contable;
    END
END^

-- The lines go before their document, so their trigger still finds the document's month (the
-- cascade of the foreign key would delete them after the document is gone).
CREATE TRIGGER documentos_contables_bd FOR documentos_contables
ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
    DELETE FROM detalles_de_diario WHERE idf_documento_contable = OLD.id_documento_contable;
END^

-- A month that is deleted takes its totals along, as it takes its stored balances.
CREATE TRIGGER periodos_mensuales_ad FOR periodos_mensuales
ACTIVE AFTER DELETE POSITION 10
AS
BEGIN
    DELETE FROM movimientos_de_cuentas WHERE idf_periodo_mensual = OLD.id_periodo_mensual;
END^

-- Folds the deltas of a month (or of every month of a company, or of the whole file, when the
-- arguments are null) into one row per account. Only rows this transaction can see are folded
-- (a concurrent save's uncommitted deltas stay as they are), and a row another folder deleted
-- first is left to it, so the sums always equal what was there.
CREATE PROCEDURE sp_plegar_movimientos (empresa d_llave, periodo d_llave)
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
END^

-- Per (month, account) of a company where the movement totals differ from its lines: both
-- sides' debe and haber. No row: the totals are exact.
CREATE PROCEDURE sp_verificar_movimientos (empresa d_llave)
RETURNS (idf_periodo_mensual d_llave, idf_cuenta_contable d_llave,
         debe_lineas NUMERIC(18,2), haber_lineas NUMERIC(18,2),
         debe_totales NUMERIC(18,2), haber_totales NUMERIC(18,2))
AS
BEGIN
    FOR SELECT COALESCE(l.p, m.p), COALESCE(l.c, m.c), COALESCE(l.d, 0), COALESCE(l.h, 0),
               COALESCE(m.d, 0), COALESCE(m.h, 0)
          FROM (SELECT dc.idf_periodo_mensual p, dd.idf_cuenta_contable c,
                       SUM(COALESCE(dd.debe, 0)) d, SUM(COALESCE(dd.haber, 0)) h
                  FROM documentos_contables dc
                  JOIN detalles_de_diario dd
                    ON dd.idf_documento_contable = dc.id_documento_contable
                 WHERE dc.idf_empresa = :empresa AND dd.idf_cuenta_contable IS NOT NULL
                 GROUP BY 1, 2) l
          FULL JOIN (SELECT mc.idf_periodo_mensual p, mc.idf_cuenta_contable c,
                            SUM(mc.debe) d, SUM(mc.haber) h
                       FROM movimientos_de_cuentas mc
                      WHERE mc.idf_empresa = :empresa
                      GROUP BY 1, 2) m
            ON m.p = l.p AND m.c = l.c
         WHERE COALESCE(l.d, 0) <> COALESCE(m.d, 0) OR COALESCE(l.h, 0) <> COALESCE(m.h, 0)
          INTO idf_periodo_mensual, idf_cuenta_contable, debe_lineas, haber_lineas,
               debe_totales, haber_totales
    DO
        SUSPEND;
END^

-- Brings a company's movement totals back to its lines: one correcting delta per differing
-- (month, account), then the fold. Only inserts, like a save.
CREATE PROCEDURE sp_reconstruir_movimientos (empresa d_llave)
RETURNS (filas_corregidas INTEGER)
AS
    DECLARE p d_llave;
    DECLARE c d_llave;
    DECLARE dl NUMERIC(18,2);
    DECLARE hl NUMERIC(18,2);
    DECLARE dt NUMERIC(18,2);
    DECLARE ht NUMERIC(18,2);
    DECLARE leidas INTEGER;
    DECLARE escritas INTEGER;
BEGIN
    filas_corregidas = 0;
    FOR SELECT idf_periodo_mensual, idf_cuenta_contable, debe_lineas, haber_lineas,
               debe_totales, haber_totales
          FROM sp_verificar_movimientos(:empresa)
          INTO p, c, dl, hl, dt, ht
    DO
    BEGIN
        INSERT INTO movimientos_de_cuentas (idf_empresa, idf_periodo_mensual,
            idf_cuenta_contable, debe, haber)
        VALUES (:empresa, :p, :c, :dl - :dt, :hl - :ht);
        filas_corregidas = filas_corregidas + 1;
    END
    EXECUTE PROCEDURE sp_plegar_movimientos(:empresa, NULL) RETURNING_VALUES leidas, escritas;
END^

-- The company's months in the reports' order, numero_de_periodo = year * 100 + correlativo
-- (the closing period after December), with the first and last day each one stands for.
CREATE PROCEDURE sp_periodos_de_empresa (empresa d_llave)
RETURNS (id_periodo_mensual d_llave, numero_de_periodo INTEGER, correlativo SMALLINT,
         periodo_abierto CHAR(1), inicio DATE, fin DATE)
AS
BEGIN
    FOR SELECT pm.id_periodo_mensual, CAST(pa.ano AS INTEGER) * 100 + pm.correlativo,
               pm.correlativo, pm.periodo_abierto, pm.mes
          FROM periodos_anuales pa
          JOIN periodos_mensuales pm ON pm.idf_periodo_anual = pa.id_periodo_anual
         WHERE pa.idf_empresa = :empresa
          INTO id_periodo_mensual, numero_de_periodo, correlativo, periodo_abierto, inicio
    DO
    BEGIN
        -- The closing period stands for the last day of the year only.
        IF (correlativo = 13) THEN
            fin = inicio;
        ELSE
        BEGIN
            inicio = DATEADD(1 - EXTRACT(DAY FROM inicio) DAY TO inicio);
            fin = DATEADD(-1 DAY TO DATEADD(1 MONTH TO inicio));
        END
        SUSPEND;
    END
END^

-- The one reader of the books for a range of months. Per account with any figure not zero:
-- the opening (the stored balance of the last closed month before the range plus the movement
-- totals of the months between), the range's debe and haber from the movement totals, and the
-- closing. "Exclude closings" leaves out, inside the range, the lines of the closing period's
-- documents whose type is only for closing and opening.
CREATE PROCEDURE sp_saldos_de_cuentas (empresa d_llave, periodo_inicial d_llave,
    periodo_final d_llave, excluir_cierres CHAR(1))
RETURNS (idf_cuenta_contable d_llave, saldo_anterior NUMERIC(18,2), debe NUMERIC(18,2),
         haber NUMERIC(18,2), saldo NUMERIC(18,2))
AS
    DECLARE desde INTEGER;
    DECLARE hasta INTEGER;
    DECLARE base INTEGER;
    DECLARE id_base d_llave;
BEGIN
    SELECT numero_de_periodo FROM sp_periodos_de_empresa(:empresa)
     WHERE id_periodo_mensual = :periodo_inicial INTO desde;
    SELECT numero_de_periodo FROM sp_periodos_de_empresa(:empresa)
     WHERE id_periodo_mensual = :periodo_final INTO hasta;
    IF (desde IS NULL OR hasta IS NULL OR desde > hasta) THEN
        EXIT;
    -- A reopened month has no stored rows; a closed one without them is passed over too.
    SELECT FIRST 1 p.numero_de_periodo, p.id_periodo_mensual
      FROM sp_periodos_de_empresa(:empresa) p
     WHERE p.periodo_abierto = 'N' AND p.numero_de_periodo < :desde
       AND EXISTS (SELECT 1 FROM saldos_mensuales s
                    WHERE s.idf_periodo_mensual = p.id_periodo_mensual)
     ORDER BY p.numero_de_periodo DESC
      INTO base, id_base;
    base = COALESCE(base, 0);
    FOR SELECT x.cta, SUM(x.anterior), SUM(x.debe), SUM(x.haber)
          FROM (SELECT s.idf_cuenta_contable cta, s.saldo anterior,
                       CAST(0 AS NUMERIC(18,2)) debe, CAST(0 AS NUMERIC(18,2)) haber
                  FROM saldos_mensuales s
                 WHERE s.idf_periodo_mensual = :id_base
                UNION ALL
                SELECT m.idf_cuenta_contable,
                       IIF(p.numero_de_periodo < :desde, m.debe - m.haber, 0),
                       IIF(p.numero_de_periodo < :desde, 0, m.debe),
                       IIF(p.numero_de_periodo < :desde, 0, m.haber)
                  FROM sp_periodos_de_empresa(:empresa) p
                  JOIN movimientos_de_cuentas m
                    ON m.idf_periodo_mensual = p.id_periodo_mensual
                 WHERE p.numero_de_periodo > :base AND p.numero_de_periodo <= :hasta
                UNION ALL
                SELECT dd.idf_cuenta_contable, 0, -COALESCE(dd.debe, 0), -COALESCE(dd.haber, 0)
                  FROM sp_periodos_de_empresa(:empresa) p
                  JOIN documentos_contables dc ON dc.idf_periodo_mensual = p.id_periodo_mensual
                  JOIN documentos t ON t.id_documento = dc.idf_documento
                  JOIN detalles_de_diario dd
                    ON dd.idf_documento_contable = dc.id_documento_contable
                 WHERE :excluir_cierres = 'S' AND p.correlativo = 13
                   AND p.numero_de_periodo >= :desde AND p.numero_de_periodo <= :hasta
                   AND t.solo_cierre_y_apertura = 'S' AND dd.idf_cuenta_contable IS NOT NULL) x
         GROUP BY x.cta
          INTO idf_cuenta_contable, saldo_anterior, debe, haber
    DO
    BEGIN
        saldo = saldo_anterior + debe - haber;
        IF (saldo_anterior <> 0 OR debe <> 0 OR haber <> 0 OR saldo <> 0) THEN
            SUSPEND;
    END
END^

-- The same reader for a range of dates: the months wholly inside from the movement totals,
-- the months the range cuts from their lines, by the document's date.
CREATE PROCEDURE sp_saldos_de_cuentas_por_fecha (empresa d_llave, fecha_inicial DATE,
    fecha_final DATE, excluir_cierres CHAR(1))
RETURNS (idf_cuenta_contable d_llave, saldo_anterior NUMERIC(18,2), debe NUMERIC(18,2),
         haber NUMERIC(18,2), saldo NUMERIC(18,2))
AS
    DECLARE base INTEGER;
    DECLARE id_base d_llave;
BEGIN
    IF (fecha_inicial IS NULL OR fecha_final IS NULL OR fecha_inicial > fecha_final) THEN
        EXIT;
    SELECT FIRST 1 p.numero_de_periodo, p.id_periodo_mensual
      FROM sp_periodos_de_empresa(:empresa) p
     WHERE p.periodo_abierto = 'N' AND p.fin < :fecha_inicial
       AND EXISTS (SELECT 1 FROM saldos_mensuales s
                    WHERE s.idf_periodo_mensual = p.id_periodo_mensual)
     ORDER BY p.numero_de_periodo DESC
      INTO base, id_base;
    base = COALESCE(base, 0);
    FOR SELECT x.cta, SUM(x.anterior), SUM(x.debe), SUM(x.haber)
          FROM (SELECT s.idf_cuenta_contable cta, s.saldo anterior,
                       CAST(0 AS NUMERIC(18,2)) debe, CAST(0 AS NUMERIC(18,2)) haber
                  FROM saldos_mensuales s
                 WHERE s.idf_periodo_mensual = :id_base
                UNION ALL
                -- Whole months: before the range into the opening, inside it into the range.
                SELECT m.idf_cuenta_contable,
                       IIF(p.fin < :fecha_inicial, m.debe - m.haber, 0),
                       IIF(p.fin < :fecha_inicial, 0, m.debe),
                       IIF(p.fin < :fecha_inicial, 0, m.haber)
                  FROM sp_periodos_de_empresa(:empresa) p
                  JOIN movimientos_de_cuentas m
                    ON m.idf_periodo_mensual = p.id_periodo_mensual
                 WHERE p.numero_de_periodo > :base
                   AND (p.fin < :fecha_inicial
                        OR (p.inicio >= :fecha_inicial AND p.fin <= :fecha_final))
                UNION ALL
                -- Months the range cuts: their lines by the document's date.
                SELECT dd.idf_cuenta_contable,
                       IIF(dc.fecha < :fecha_inicial,
                           COALESCE(dd.debe, 0) - COALESCE(dd.haber, 0), 0),
                       IIF(dc.fecha < :fecha_inicial, 0, COALESCE(dd.debe, 0)),
                       IIF(dc.fecha < :fecha_inicial, 0, COALESCE(dd.haber, 0))
                  FROM sp_periodos_de_empresa(:empresa) p
                  JOIN documentos_contables dc ON dc.idf_periodo_mensual = p.id_periodo_mensual
                  JOIN detalles_de_diario dd
                    ON dd.idf_documento_contable = dc.id_documento_contable
                 WHERE p.numero_de_periodo > :base
                   AND p.fin >= :fecha_inicial AND p.inicio <= :fecha_final
                   AND NOT (p.inicio >= :fecha_inicial AND p.fin <= :fecha_final)
                   AND dc.fecha <= :fecha_final AND dd.idf_cuenta_contable IS NOT NULL
                UNION ALL
                SELECT dd.idf_cuenta_contable, 0, -COALESCE(dd.debe, 0), -COALESCE(dd.haber, 0)
                  FROM sp_periodos_de_empresa(:empresa) p
                  JOIN documentos_contables dc ON dc.idf_periodo_mensual = p.id_periodo_mensual
                  JOIN documentos t ON t.id_documento = dc.idf_documento
                  JOIN detalles_de_diario dd
                    ON dd.idf_documento_contable = dc.id_documento_contable
                 WHERE :excluir_cierres = 'S' AND p.correlativo = 13
                   AND p.inicio >= :fecha_inicial AND p.fin <= :fecha_final
                   AND t.solo_cierre_y_apertura = 'S' AND dd.idf_cuenta_contable IS NOT NULL) x
         GROUP BY x.cta
          INTO idf_cuenta_contable, saldo_anterior, debe, haber
    DO
    BEGIN
        saldo = saldo_anterior + debe - haber;
        IF (saldo_anterior <> 0 OR debe <> 0 OR haber <> 0 OR saldo <> 0) THEN
            SUSPEND;
    END
END^

-- The levels of an account format such as "#.#.##.##.###": per level the length of its codes
-- (1, 2, 4, 6, 9); codes are stored without the separators.
CREATE PROCEDURE sp_niveles_de_formato (formato VARCHAR(30))
RETURNS (nivel SMALLINT, longitud SMALLINT)
AS
    DECLARE i SMALLINT = 1;
    DECLARE n SMALLINT;
    DECLARE c CHAR(1);
BEGIN
    nivel = 0;
    longitud = 0;
    n = CHAR_LENGTH(COALESCE(formato, ''));
    WHILE (i <= n) DO
    BEGIN
        c = SUBSTRING(formato FROM i FOR 1);
        IF (c = '#') THEN
            longitud = longitud + 1;
        ELSE IF (longitud > 0 AND SUBSTRING(formato FROM i - 1 FOR 1) = '#') THEN
        BEGIN
            nivel = nivel + 1;
            SUSPEND;
        END
        i = i + 1;
    END
    IF (n > 0 AND SUBSTRING(formato FROM n FOR 1) = '#') THEN
    BEGIN
        nivel = nivel + 1;
        SUSPEND;
    END
END^

-- Each account's figures from the reader once for itself and once for every summary account
-- above it down to the level, found by its code's prefix through the (company, code) index.
CREATE PROCEDURE sp_saldos_por_cuenta_superior (empresa d_llave, periodo_inicial d_llave,
    periodo_final d_llave, excluir_cierres CHAR(1), nivel SMALLINT)
RETURNS (idf_cuenta_contable d_llave, saldo_anterior NUMERIC(18,2), debe NUMERIC(18,2),
         haber NUMERIC(18,2), saldo NUMERIC(18,2))
AS
    DECLARE formato VARCHAR(30);
    DECLARE cta d_llave;
    DECLARE codigo VARCHAR(30);
    DECLARE nivel_cta SMALLINT;
    DECLARE k SMALLINT;
    DECLARE largo SMALLINT;
BEGIN
    SELECT formato_cuenta FROM empresas WHERE id_empresa = :empresa INTO formato;
    FOR SELECT r.idf_cuenta_contable, r.saldo_anterior, r.debe, r.haber, r.saldo, c.cuenta,
               c.nivel_de_la_cuenta
          FROM sp_saldos_de_cuentas(:empresa, :periodo_inicial, :periodo_final,
                                    :excluir_cierres) r
          JOIN cuentas_contables c ON c.id_cuenta_contable = r.idf_cuenta_contable
          INTO cta, saldo_anterior, debe, haber, saldo, codigo, nivel_cta
    DO
    BEGIN
        IF (nivel_cta <= nivel) THEN
        BEGIN
            idf_cuenta_contable = cta;
            SUSPEND;
        END
        FOR SELECT n.nivel, n.longitud FROM sp_niveles_de_formato(:formato) n
             WHERE n.nivel < :nivel_cta AND n.nivel <= :nivel
              INTO k, largo
        DO
        BEGIN
            idf_cuenta_contable = NULL;
            SELECT id_cuenta_contable FROM cuentas_contables
             WHERE idf_empresa = :empresa AND cuenta = LEFT(:codigo, :largo)
              INTO idf_cuenta_contable;
            IF (idf_cuenta_contable IS NOT NULL) THEN
                SUSPEND;
        END
    END
END^

-- The trial balance's rows: every account down to the level with its opening, debe, haber and
-- closing, summary accounts ("T") adding up their posting accounts ("D").
CREATE PROCEDURE sp_saldos_acumulados (empresa d_llave, periodo_inicial d_llave,
    periodo_final d_llave, excluir_cierres CHAR(1), nivel SMALLINT)
RETURNS (idf_cuenta_contable d_llave, cuenta VARCHAR(30), nombre_de_la_cuenta VARCHAR(150),
         nivel_de_la_cuenta SMALLINT, clasificacion SMALLINT, tipo CHAR(1),
         saldo_anterior NUMERIC(18,2), debe NUMERIC(18,2), haber NUMERIC(18,2),
         saldo NUMERIC(18,2))
AS
BEGIN
    FOR SELECT a.id_cuenta_contable, a.cuenta, a.nombre_de_la_cuenta, a.nivel_de_la_cuenta,
               a.clasificacion, a.uso_de_la_cuenta, SUM(x.saldo_anterior), SUM(x.debe),
               SUM(x.haber), SUM(x.saldo)
          FROM sp_saldos_por_cuenta_superior(:empresa, :periodo_inicial, :periodo_final,
                                             :excluir_cierres, :nivel) x
          JOIN cuentas_contables a ON a.id_cuenta_contable = x.idf_cuenta_contable
         GROUP BY a.cuenta, a.id_cuenta_contable, a.nombre_de_la_cuenta, a.nivel_de_la_cuenta,
               a.clasificacion, a.uso_de_la_cuenta
         ORDER BY a.cuenta
          INTO idf_cuenta_contable, cuenta, nombre_de_la_cuenta, nivel_de_la_cuenta,
               clasificacion, tipo, saldo_anterior, debe, haber, saldo
    DO
        SUSPEND;
END^

SET TERM ; ^
