-- The reader of the books reads only the months a range needs. The engine applies a condition
-- on a procedure's outputs only after the joins that follow it, so joining every month of the
-- company and keeping the range afterwards read all its movement totals for any range, and the
-- closing documents left out read every document of the company. The months are chosen here,
-- inside a procedure, and the joins get only those.
SET TERM ^ ;

-- The company's months after one period number and up to another (numero_de_periodo), and
-- with solo_cierre "S" only the closing periods among them.
CREATE PROCEDURE sp_periodos_entre (empresa d_llave, despues_de INTEGER, hasta INTEGER,
    solo_cierre CHAR(1))
RETURNS (id_periodo_mensual d_llave, numero_de_periodo INTEGER, correlativo SMALLINT,
         inicio DATE, fin DATE)
AS
BEGIN
    FOR SELECT p.id_periodo_mensual, p.numero_de_periodo, p.correlativo, p.inicio, p.fin
          FROM sp_periodos_de_empresa(:empresa) p
         WHERE p.numero_de_periodo > :despues_de AND p.numero_de_periodo <= :hasta
           AND (p.correlativo = 13 OR :solo_cierre IS DISTINCT FROM 'S')
          INTO id_periodo_mensual, numero_de_periodo, correlativo, inicio, fin
    DO
        SUSPEND;
END^

-- The one reader of the books for a range of months. Per account with any figure not zero:
-- the opening (the stored balance of the last closed month before the range plus the movement
-- totals of the months between), the range's debe and haber from the movement totals, and the
-- closing. "Exclude closings" leaves out, inside the range, the lines of the closing period's
-- documents whose type is only for closing and opening.
CREATE OR ALTER PROCEDURE sp_saldos_de_cuentas (empresa d_llave, periodo_inicial d_llave,
    periodo_final d_llave, excluir_cierres CHAR(1))
RETURNS (idf_cuenta_contable d_llave, saldo_anterior NUMERIC(18,2), debe NUMERIC(18,2),
         haber NUMERIC(18,2), saldo NUMERIC(18,2))
AS
    DECLARE desde INTEGER;
    DECLARE hasta INTEGER;
    DECLARE base INTEGER;
    DECLARE id_base d_llave;
    DECLARE hasta_cierres INTEGER;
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
    -- No closing period to leave out: an empty range of months.
    hasta_cierres = IIF(excluir_cierres = 'S', hasta, 0);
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
                  FROM sp_periodos_entre(:empresa, :base, :hasta, 'N') p
                  JOIN movimientos_de_cuentas m
                    ON m.idf_periodo_mensual = p.id_periodo_mensual
                UNION ALL
                SELECT dd.idf_cuenta_contable, 0, -COALESCE(dd.debe, 0), -COALESCE(dd.haber, 0)
                  FROM sp_periodos_entre(:empresa, :desde - 1, :hasta_cierres, 'S') p
                  JOIN documentos_contables dc ON dc.idf_periodo_mensual = p.id_periodo_mensual
                  JOIN documentos t ON t.id_documento = dc.idf_documento
                  JOIN detalles_de_diario dd
                    ON dd.idf_documento_contable = dc.id_documento_contable
                 WHERE t.solo_cierre_y_apertura = 'S' AND dd.idf_cuenta_contable IS NOT NULL) x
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
-- the months the range cuts (at most the first and the last) from their lines, by the
-- document's date.
CREATE OR ALTER PROCEDURE sp_saldos_de_cuentas_por_fecha (empresa d_llave, fecha_inicial DATE,
    fecha_final DATE, excluir_cierres CHAR(1))
RETURNS (idf_cuenta_contable d_llave, saldo_anterior NUMERIC(18,2), debe NUMERIC(18,2),
         haber NUMERIC(18,2), saldo NUMERIC(18,2))
AS
    DECLARE base INTEGER;
    DECLARE id_base d_llave;
    DECLARE hasta INTEGER;
    DECLARE hasta_cierres INTEGER;
    DECLARE cortado_inicial d_llave;
    DECLARE cortado_final d_llave;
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
    -- The last month that starts inside the range or before it; later ones play no part.
    SELECT MAX(p.numero_de_periodo) FROM sp_periodos_de_empresa(:empresa) p
     WHERE p.inicio <= :fecha_final INTO hasta;
    hasta = COALESCE(hasta, 0);
    hasta_cierres = IIF(excluir_cierres = 'S', hasta, 0);
    -- The months the range cuts: one holding its first day past its own first, one holding its
    -- last day before its own last (the same month when the range lies inside one).
    SELECT FIRST 1 p.id_periodo_mensual FROM sp_periodos_entre(:empresa, :base, :hasta, 'N') p
     WHERE p.inicio < :fecha_inicial AND p.fin >= :fecha_inicial
      INTO cortado_inicial;
    SELECT FIRST 1 p.id_periodo_mensual FROM sp_periodos_entre(:empresa, :base, :hasta, 'N') p
     WHERE p.inicio <= :fecha_final AND p.fin > :fecha_final AND p.inicio >= :fecha_inicial
      INTO cortado_final;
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
                  FROM sp_periodos_entre(:empresa, :base, :hasta, 'N') p
                  JOIN movimientos_de_cuentas m
                    ON m.idf_periodo_mensual = p.id_periodo_mensual
                 WHERE p.fin < :fecha_inicial
                    OR (p.inicio >= :fecha_inicial AND p.fin <= :fecha_final)
                UNION ALL
                -- Months the range cuts: their lines by the document's date.
                SELECT dd.idf_cuenta_contable,
                       IIF(dc.fecha < :fecha_inicial,
                           COALESCE(dd.debe, 0) - COALESCE(dd.haber, 0), 0),
                       IIF(dc.fecha < :fecha_inicial, 0, COALESCE(dd.debe, 0)),
                       IIF(dc.fecha < :fecha_inicial, 0, COALESCE(dd.haber, 0))
                  FROM documentos_contables dc
                  JOIN detalles_de_diario dd
                    ON dd.idf_documento_contable = dc.id_documento_contable
                 WHERE (dc.idf_periodo_mensual = :cortado_inicial
                        OR dc.idf_periodo_mensual = :cortado_final)
                   AND dc.fecha <= :fecha_final AND dd.idf_cuenta_contable IS NOT NULL
                UNION ALL
                SELECT dd.idf_cuenta_contable, 0, -COALESCE(dd.debe, 0), -COALESCE(dd.haber, 0)
                  FROM sp_periodos_entre(:empresa, :base, :hasta_cierres, 'S') p
                  JOIN documentos_contables dc ON dc.idf_periodo_mensual = p.id_periodo_mensual
                  JOIN documentos t ON t.id_documento = dc.idf_documento
                  JOIN detalles_de_diario dd
                    ON dd.idf_documento_contable = dc.id_documento_contable
                 WHERE p.inicio >= :fecha_inicial AND p.fin <= :fecha_final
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

-- Each posting account's figures from the reader once under its own code and once under the
-- code of every level above it down to the level asked, cut by the lengths of the company's
-- account format (read once, not once per account).
CREATE PROCEDURE sp_saldos_por_codigo_superior (empresa d_llave, periodo_inicial d_llave,
    periodo_final d_llave, excluir_cierres CHAR(1), nivel SMALLINT)
RETURNS (cuenta VARCHAR(30), saldo_anterior NUMERIC(18,2), debe NUMERIC(18,2),
         haber NUMERIC(18,2), saldo NUMERIC(18,2))
AS
    DECLARE formato VARCHAR(30);
    DECLARE largos VARCHAR(60) = '';
    DECLARE niveles SMALLINT = 0;
    DECLARE largo SMALLINT;
    DECLARE codigo VARCHAR(30);
    DECLARE nivel_cta SMALLINT;
    DECLARE k SMALLINT;
BEGIN
    SELECT formato_cuenta FROM empresas WHERE id_empresa = :empresa INTO formato;
    -- The code length of each level, two digits a level.
    FOR SELECT n.longitud FROM sp_niveles_de_formato(:formato) n
         WHERE n.nivel <= :nivel ORDER BY n.nivel
          INTO largo
    DO
    BEGIN
        largos = largos || LPAD(largo, 2, '0');
        niveles = niveles + 1;
    END
    FOR SELECT c.cuenta, c.nivel_de_la_cuenta, r.saldo_anterior, r.debe, r.haber, r.saldo
          FROM sp_saldos_de_cuentas(:empresa, :periodo_inicial, :periodo_final,
                                    :excluir_cierres) r
          JOIN cuentas_contables c ON c.id_cuenta_contable = r.idf_cuenta_contable
          INTO codigo, nivel_cta, saldo_anterior, debe, haber, saldo
    DO
    BEGIN
        IF (nivel_cta <= nivel) THEN
        BEGIN
            cuenta = codigo;
            SUSPEND;
        END
        k = 1;
        WHILE (k < nivel_cta AND k <= niveles) DO
        BEGIN
            cuenta = LEFT(codigo, CAST(SUBSTRING(largos FROM 2 * k - 1 FOR 2) AS SMALLINT));
            SUSPEND;
            k = k + 1;
        END
    END
END^

-- The trial balance's rows: every account down to the level with its opening, debe, haber and
-- closing, summary accounts ("T") adding up their posting accounts ("D"). The figures are
-- added up per code first, then each code finds its account through the (company, code) index.
CREATE OR ALTER PROCEDURE sp_saldos_acumulados (empresa d_llave, periodo_inicial d_llave,
    periodo_final d_llave, excluir_cierres CHAR(1), nivel SMALLINT)
RETURNS (idf_cuenta_contable d_llave, cuenta VARCHAR(30), nombre_de_la_cuenta VARCHAR(150),
         nivel_de_la_cuenta SMALLINT, clasificacion SMALLINT, tipo CHAR(1),
         saldo_anterior NUMERIC(18,2), debe NUMERIC(18,2), haber NUMERIC(18,2),
         saldo NUMERIC(18,2))
AS
BEGIN
    FOR SELECT a.id_cuenta_contable, a.cuenta, a.nombre_de_la_cuenta, a.nivel_de_la_cuenta,
               a.clasificacion, a.uso_de_la_cuenta, x.saldo_anterior, x.debe, x.haber, x.saldo
          FROM (SELECT s.cuenta, SUM(s.saldo_anterior) saldo_anterior, SUM(s.debe) debe,
                       SUM(s.haber) haber, SUM(s.saldo) saldo
                  FROM sp_saldos_por_codigo_superior(:empresa, :periodo_inicial,
                                                     :periodo_final, :excluir_cierres,
                                                     :nivel) s
                 GROUP BY s.cuenta) x
          JOIN cuentas_contables a ON a.idf_empresa = :empresa AND a.cuenta = x.cuenta
         ORDER BY a.cuenta
          INTO idf_cuenta_contable, cuenta, nombre_de_la_cuenta, nivel_de_la_cuenta,
               clasificacion, tipo, saldo_anterior, debe, haber, saldo
    DO
        SUSPEND;
END^

-- The detailed ledger of a range of months for every account or a range of accounts (a code
-- as the range's end stands for the accounts under it): per account the opening once from the
-- reader, its lines of the range through period -> document -> line with the running balance
-- kept as they are read, in one sort; an account with an opening and no lines in the range
-- keeps one row that carries its balance. Window functions over the same rows took one sort of
-- every line per function.
CREATE PROCEDURE sp_libro_mayor (empresa d_llave, periodo_inicial d_llave,
    periodo_final d_llave, cuenta_inicial VARCHAR(30), cuenta_final VARCHAR(30))
RETURNS (cuenta VARCHAR(30), nombre_de_la_cuenta VARCHAR(150), saldo_anterior NUMERIC(18,2),
         id_documento_contable d_llave, fecha DATE, documento VARCHAR(41), descripcion d_texto,
         debe NUMERIC(18,2), haber NUMERIC(18,2), saldo NUMERIC(18,2))
AS
    DECLARE ci VARCHAR(30);
    DECLARE cf VARCHAR(30);
    DECLARE apertura SMALLINT;
    DECLARE monto NUMERIC(18,2);
    DECLARE leida VARCHAR(30);
    DECLARE nombre_leido VARCHAR(150);
    DECLARE actual VARCHAR(30);
    DECLARE nombre_actual VARCHAR(150);
    DECLARE anterior NUMERIC(18,2) = 0;
    DECLARE corrido NUMERIC(18,2) = 0;
    -- The account being read has its opening and no line yet.
    DECLARE solo_apertura SMALLINT = 0;
    DECLARE orden INTEGER;
    DECLARE secuencia INTEGER;
    DECLARE id_detalle d_llave;
    DECLARE doc d_llave;
    DECLARE f DATE;
    DECLARE numero VARCHAR(41);
    DECLARE texto d_texto;
    DECLARE d NUMERIC(18,2);
    DECLARE h NUMERIC(18,2);
BEGIN
    ci = NULLIF(TRIM(cuenta_inicial), '');
    cf = NULLIF(TRIM(cuenta_final), '');
    FOR SELECT x.cuenta, x.nombre_de_la_cuenta, x.apertura, x.monto, x.id_documento_contable,
               x.fecha, x.documento, x.descripcion, x.debe, x.haber, x.orden, x.secuencia,
               x.id_detalle_de_diario
          FROM (SELECT c.cuenta, c.nombre_de_la_cuenta, 1 apertura, r.saldo_anterior monto,
                       CAST(NULL AS VARCHAR(20)) id_documento_contable, CAST(NULL AS DATE) fecha,
                       CAST(NULL AS VARCHAR(41)) documento, CAST(NULL AS VARCHAR(250)) descripcion,
                       CAST(NULL AS NUMERIC(18,2)) debe, CAST(NULL AS NUMERIC(18,2)) haber,
                       0 orden, CAST(NULL AS INTEGER) secuencia,
                       CAST(NULL AS VARCHAR(20)) id_detalle_de_diario
                  FROM sp_saldos_de_cuentas(:empresa, :periodo_inicial, :periodo_final, 'N') r
                  JOIN cuentas_contables c ON c.id_cuenta_contable = r.idf_cuenta_contable
                 WHERE (:ci IS NULL OR c.cuenta >= :ci)
                   AND (:cf IS NULL OR c.cuenta <= :cf OR c.cuenta STARTING WITH :cf)
                UNION ALL
                SELECT c.cuenta, c.nombre_de_la_cuenta, 0,
                       COALESCE(dd.debe, 0) - COALESCE(dd.haber, 0), dc.id_documento_contable,
                       dc.fecha, TRIM(COALESCE(dc.serie, '') || ' ' || COALESCE(dc.numero, '')),
                       COALESCE(dd.descripcion, dc.descripcion), COALESCE(dd.debe, 0),
                       COALESCE(dd.haber, 0), p.numero_de_periodo, dc.secuencia,
                       dd.id_detalle_de_diario
                  FROM sp_periodos_del_rango(:empresa, :periodo_inicial, :periodo_final) p
                  JOIN documentos_contables dc ON dc.idf_periodo_mensual = p.id_periodo_mensual
                  JOIN detalles_de_diario dd
                    ON dd.idf_documento_contable = dc.id_documento_contable
                  JOIN cuentas_contables c ON c.id_cuenta_contable = dd.idf_cuenta_contable
                 WHERE (:ci IS NULL OR c.cuenta >= :ci)
                   AND (:cf IS NULL OR c.cuenta <= :cf OR c.cuenta STARTING WITH :cf)) x
         ORDER BY x.cuenta, x.orden, x.fecha, x.secuencia, x.id_detalle_de_diario
          INTO leida, nombre_leido, apertura, monto, doc, f, numero, texto, d, h, orden,
               secuencia, id_detalle
    DO
    BEGIN
        IF (leida IS DISTINCT FROM actual) THEN
        BEGIN
            IF (solo_apertura = 1 AND anterior <> 0) THEN
            BEGIN
                cuenta = actual;
                nombre_de_la_cuenta = nombre_actual;
                saldo_anterior = anterior;
                id_documento_contable = NULL;
                fecha = NULL;
                documento = NULL;
                descripcion = NULL;
                debe = NULL;
                haber = NULL;
                saldo = anterior;
                SUSPEND;
            END
            actual = leida;
            nombre_actual = nombre_leido;
            anterior = 0;
            corrido = 0;
            solo_apertura = 0;
        END
        IF (apertura = 1) THEN
        BEGIN
            anterior = monto;
            corrido = monto;
            solo_apertura = 1;
        END
        ELSE
        BEGIN
            solo_apertura = 0;
            corrido = corrido + monto;
            cuenta = leida;
            nombre_de_la_cuenta = nombre_leido;
            saldo_anterior = anterior;
            id_documento_contable = doc;
            fecha = f;
            documento = numero;
            descripcion = texto;
            debe = d;
            haber = h;
            saldo = corrido;
            SUSPEND;
        END
    END
    IF (solo_apertura = 1 AND anterior <> 0) THEN
    BEGIN
        cuenta = actual;
        nombre_de_la_cuenta = nombre_actual;
        saldo_anterior = anterior;
        id_documento_contable = NULL;
        fecha = NULL;
        documento = NULL;
        descripcion = NULL;
        debe = NULL;
        haber = NULL;
        saldo = anterior;
        SUSPEND;
    END
END^

SET TERM ; ^
