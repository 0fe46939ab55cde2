-- The ledger streams: it walks the accounts in code order, each with its opening from the
-- reader of the books and its lines of the range month by month through the lines' index by
-- account and month, suspending rows as it goes. Its first rows come out before the rest is
-- read and no sort over the whole range remains (each month of an account sorts its own few
-- lines). The ledger between dates is the same walk over the months the dates touch, so it is
-- one body: the dates, when given, choose the months and the opening.

SET TERM ^ ;

-- The months a ledger walks, in the reports' order, as one text "numero:id:entero," per month
-- (entero 1: every line of the month counts, 0: only those dated inside the range). A range of
-- periods takes its months whole; a range of dates the months after the last one wholly
-- before it up to the last one that starts inside it, as the reader by dates counts them.
CREATE PROCEDURE sp_meses_del_mayor (empresa d_llave, periodo_inicial d_llave,
    periodo_final d_llave, fecha_inicial DATE, fecha_final DATE)
RETURNS (meses VARCHAR(32000) CHARACTER SET ASCII)
AS
    DECLARE numero INTEGER;
    DECLARE id d_llave;
    DECLARE entero SMALLINT;
    DECLARE antes INTEGER;
    DECLARE hasta INTEGER;
BEGIN
    meses = '';
    IF (fecha_inicial IS NOT NULL OR fecha_final IS NOT NULL) THEN
    BEGIN
        IF (fecha_inicial IS NULL OR fecha_final IS NULL OR fecha_inicial > fecha_final) THEN
        BEGIN
            SUSPEND;
            EXIT;
        END
        SELECT MAX(p.numero_de_periodo) FROM sp_periodos_de_empresa(:empresa) p
         WHERE p.fin < :fecha_inicial INTO antes;
        SELECT MAX(p.numero_de_periodo) FROM sp_periodos_de_empresa(:empresa) p
         WHERE p.inicio <= :fecha_final INTO hasta;
        FOR SELECT p.numero_de_periodo, p.id_periodo_mensual,
                   IIF(p.inicio >= :fecha_inicial AND p.fin <= :fecha_final, 1, 0)
              FROM sp_periodos_de_empresa(:empresa) p
             WHERE p.numero_de_periodo > COALESCE(:antes, 0)
               AND p.numero_de_periodo <= COALESCE(:hasta, 0)
             ORDER BY p.numero_de_periodo
              INTO numero, id, entero
        DO
            meses = meses || numero || ':' || id || ':' || entero || ',';
    END
    ELSE
        FOR SELECT p.numero_de_periodo, p.id_periodo_mensual
              FROM sp_periodos_del_rango(:empresa, :periodo_inicial, :periodo_final) p
             ORDER BY p.numero_de_periodo
              INTO numero, id
        DO
            meses = meses || numero || ':' || id || ':1,';
    SUSPEND;
END^

-- One account's lines in the months of such a text, in the ledger's order: month by month,
-- each month's lines by date, entry number and line, each with its document. Each month is
-- one probe of the index by account and month; a month not whole keeps the lines dated from
-- fecha_inicial to fecha_final.
CREATE PROCEDURE sp_lineas_de_la_cuenta (cuenta d_llave, meses VARCHAR(32000) CHARACTER SET ASCII,
    fecha_inicial DATE, fecha_final DATE)
RETURNS (idf_periodo_mensual d_llave, numero_de_periodo INTEGER, id_documento_contable d_llave,
         idf_documento d_llave, fecha DATE, secuencia INTEGER, serie VARCHAR(20),
         numero VARCHAR(20), descripcion d_texto, debe NUMERIC(18,2), haber NUMERIC(18,2),
         id_detalle_de_diario d_llave)
AS
    DECLARE i INTEGER = 1;
    DECLARE j INTEGER;
    DECLARE k INTEGER;
    DECLARE entero SMALLINT;
BEGIN
    WHILE (i < CHAR_LENGTH(meses)) DO
    BEGIN
        j = POSITION(':', meses, i);
        k = POSITION(':', meses, j + 1);
        numero_de_periodo = CAST(SUBSTRING(meses FROM i FOR j - i) AS INTEGER);
        idf_periodo_mensual = SUBSTRING(meses FROM j + 1 FOR k - j - 1);
        entero = CAST(SUBSTRING(meses FROM k + 1 FOR 1) AS SMALLINT);
        i = k + 3;
        FOR SELECT dc.id_documento_contable, dc.idf_documento, dc.fecha, dc.secuencia, dc.serie,
                   dc.numero, COALESCE(dd.descripcion, dc.descripcion), COALESCE(dd.debe, 0),
                   COALESCE(dd.haber, 0), dd.id_detalle_de_diario
              FROM detalles_de_diario dd
              JOIN documentos_contables dc ON dc.id_documento_contable = dd.idf_documento_contable
             WHERE dd.idf_cuenta_contable = :cuenta AND dd.idf_periodo_mensual = :idf_periodo_mensual
               AND (:entero = 1 OR dd.fecha BETWEEN :fecha_inicial AND :fecha_final)
             ORDER BY dc.fecha, dc.secuencia, dd.id_detalle_de_diario
              INTO id_documento_contable, idf_documento, fecha, secuencia, serie, numero,
                   descripcion, debe, haber, id_detalle_de_diario
        DO
            SUSPEND;
    END
END^

-- The detailed ledger of a range of months, or of dates when they are given: per account in
-- code order its opening (the reader of the books, once), its lines with the running balance,
-- and an account with an opening and no lines keeps one row that carries its balance. An
-- empty code leaves that end of the range open; a code as the end stands for the accounts
-- under it. Each line also says its month (number and name) and its document's type.
CREATE OR ALTER PROCEDURE sp_libro_mayor (empresa d_llave, periodo_inicial d_llave,
    periodo_final d_llave, cuenta_inicial VARCHAR(30), cuenta_final VARCHAR(30),
    fecha_inicial DATE = NULL, fecha_final DATE = NULL)
RETURNS (cuenta VARCHAR(30), nombre_de_la_cuenta VARCHAR(150), saldo_anterior NUMERIC(18,2),
         id_documento_contable d_llave, fecha DATE, documento VARCHAR(41), descripcion d_texto,
         debe NUMERIC(18,2), haber NUMERIC(18,2), saldo NUMERIC(18,2),
         idf_periodo_mensual d_llave, numero_de_periodo INTEGER, nombre_del_periodo d_nombre,
         idf_documento d_llave)
AS
    DECLARE ci VARCHAR(30);
    DECLARE cf VARCHAR(30);
    DECLARE meses VARCHAR(32000) CHARACTER SET ASCII;
    DECLARE id_cuenta d_llave;
    DECLARE anterior NUMERIC(18,2);
    DECLARE hay SMALLINT;
    DECLARE i INTEGER;
    DECLARE j INTEGER;
    DECLARE k INTEGER;
    DECLARE entero SMALLINT;
BEGIN
    ci = NULLIF(TRIM(cuenta_inicial), '');
    cf = NULLIF(TRIM(cuenta_final), '');
    SELECT m.meses FROM sp_meses_del_mayor(:empresa, :periodo_inicial, :periodo_final,
                                           :fecha_inicial, :fecha_final) m
      INTO meses;
    IF (meses = '') THEN
        EXIT;
    -- The range's accounts of the chart and every account the reader gives an opening.
    FOR SELECT x.cuenta, x.id, SUM(x.anterior)
          FROM (SELECT c.cuenta, c.id_cuenta_contable id, CAST(0 AS NUMERIC(18,2)) anterior
                  FROM cuentas_contables c
                 WHERE c.idf_empresa = :empresa AND (:ci IS NULL OR c.cuenta >= :ci)
                   AND (:cf IS NULL OR c.cuenta <= :cf OR c.cuenta STARTING WITH :cf)
                UNION ALL
                SELECT c.cuenta, c.id_cuenta_contable, r.saldo_anterior
                  FROM sp_saldos_de_cuentas(:empresa, IIF(:fecha_inicial IS NULL,
                                            :periodo_inicial, NULL), :periodo_final, 'N') r
                  JOIN cuentas_contables c ON c.id_cuenta_contable = r.idf_cuenta_contable
                 WHERE (:ci IS NULL OR c.cuenta >= :ci)
                   AND (:cf IS NULL OR c.cuenta <= :cf OR c.cuenta STARTING WITH :cf)
                UNION ALL
                SELECT c.cuenta, c.id_cuenta_contable, r.saldo_anterior
                  FROM sp_saldos_de_cuentas_por_fecha(:empresa, :fecha_inicial, :fecha_final,
                                                      'N') r
                  JOIN cuentas_contables c ON c.id_cuenta_contable = r.idf_cuenta_contable
                 WHERE (:ci IS NULL OR c.cuenta >= :ci)
                   AND (:cf IS NULL OR c.cuenta <= :cf OR c.cuenta STARTING WITH :cf)) x
         GROUP BY x.cuenta, x.id
         ORDER BY x.cuenta, x.id
          INTO cuenta, id_cuenta, anterior
    DO
    BEGIN
        SELECT c.nombre_de_la_cuenta FROM cuentas_contables c
         WHERE c.id_cuenta_contable = :id_cuenta
          INTO nombre_de_la_cuenta;
        saldo_anterior = anterior;
        saldo = anterior;
        hay = 0;
        -- The months as sp_lineas_de_la_cuenta walks them, written out here: a row passed on
        -- through a second procedure costs as much as reading its line.
        i = 1;
        WHILE (i < CHAR_LENGTH(meses)) DO
        BEGIN
            j = POSITION(':', meses, i);
            k = POSITION(':', meses, j + 1);
            numero_de_periodo = CAST(SUBSTRING(meses FROM i FOR j - i) AS INTEGER);
            idf_periodo_mensual = SUBSTRING(meses FROM j + 1 FOR k - j - 1);
            entero = CAST(SUBSTRING(meses FROM k + 1 FOR 1) AS SMALLINT);
            i = k + 3;
            SELECT pm.nombre FROM periodos_mensuales pm
             WHERE pm.id_periodo_mensual = :idf_periodo_mensual
              INTO nombre_del_periodo;
            FOR SELECT dc.id_documento_contable, dc.idf_documento, dc.fecha,
                       TRIM(COALESCE(dc.serie, '') || ' ' || COALESCE(dc.numero, '')),
                       COALESCE(dd.descripcion, dc.descripcion), COALESCE(dd.debe, 0),
                       COALESCE(dd.haber, 0)
                  FROM detalles_de_diario dd
                  JOIN documentos_contables dc
                    ON dc.id_documento_contable = dd.idf_documento_contable
                 WHERE dd.idf_cuenta_contable = :id_cuenta
                   AND dd.idf_periodo_mensual = :idf_periodo_mensual
                   AND (:entero = 1 OR dd.fecha BETWEEN :fecha_inicial AND :fecha_final)
                 ORDER BY dc.fecha, dc.secuencia, dd.id_detalle_de_diario
                  INTO id_documento_contable, idf_documento, fecha, documento, descripcion,
                       debe, haber
            DO
            BEGIN
                hay = 1;
                saldo = saldo + debe - haber;
                SUSPEND;
            END
        END
        IF (hay = 0 AND anterior <> 0) THEN
        BEGIN
            id_documento_contable = NULL;
            fecha = NULL;
            documento = NULL;
            descripcion = NULL;
            debe = NULL;
            haber = NULL;
            idf_periodo_mensual = NULL;
            numero_de_periodo = NULL;
            nombre_del_periodo = NULL;
            idf_documento = NULL;
            SUSPEND;
        END
    END
END^

CREATE OR ALTER PROCEDURE sp_libro_mayor_por_fechas (empresa d_llave, fecha_inicial DATE,
    fecha_final DATE, cuenta_inicial VARCHAR(30), cuenta_final VARCHAR(30))
RETURNS (cuenta VARCHAR(30), nombre_de_la_cuenta VARCHAR(150), saldo_anterior NUMERIC(18,2),
         id_documento_contable d_llave, fecha DATE, documento VARCHAR(41), descripcion d_texto,
         debe NUMERIC(18,2), haber NUMERIC(18,2), saldo NUMERIC(18,2),
         idf_periodo_mensual d_llave, numero_de_periodo INTEGER, nombre_del_periodo d_nombre,
         idf_documento d_llave)
AS
BEGIN
    IF (fecha_inicial IS NULL OR fecha_final IS NULL OR fecha_inicial > fecha_final) THEN
        EXIT;
    FOR SELECT cuenta, nombre_de_la_cuenta, saldo_anterior, id_documento_contable, fecha,
               documento, descripcion, debe, haber, saldo, idf_periodo_mensual,
               numero_de_periodo, nombre_del_periodo, idf_documento
          FROM sp_libro_mayor(:empresa, NULL, NULL, :cuenta_inicial, :cuenta_final,
                              :fecha_inicial, :fecha_final)
          INTO cuenta, nombre_de_la_cuenta, saldo_anterior, id_documento_contable, fecha,
               documento, descripcion, debe, haber, saldo, idf_periodo_mensual,
               numero_de_periodo, nombre_del_periodo, idf_documento
    DO
        SUSPEND;
END^

-- The journal lines of a range of months on the accounts of a few codes (a code as the range's
-- end stands for the accounts under it), account by account in code order, each account's
-- lines through the index by account and month. No months (a null start) read nothing.
CREATE OR ALTER PROCEDURE sp_lineas_de_pocas_cuentas (empresa d_llave, periodo_inicial d_llave,
    periodo_final d_llave, ci VARCHAR(30), cf VARCHAR(30))
RETURNS (cuenta VARCHAR(30), nombre_de_la_cuenta VARCHAR(150), monto NUMERIC(18,2),
         id_documento_contable d_llave, fecha DATE, documento VARCHAR(41), descripcion d_texto,
         debe NUMERIC(18,2), haber NUMERIC(18,2), orden INTEGER, secuencia INTEGER,
         id_detalle_de_diario d_llave)
AS
    DECLARE id_cuenta d_llave;
    DECLARE meses VARCHAR(32000) CHARACTER SET ASCII;
    DECLARE serie VARCHAR(20);
    DECLARE numero VARCHAR(20);
BEGIN
    IF (periodo_inicial IS NULL) THEN
        EXIT;
    SELECT m.meses FROM sp_meses_del_mayor(:empresa, :periodo_inicial, :periodo_final, NULL,
                                           NULL) m
      INTO meses;
    FOR SELECT c.id_cuenta_contable, c.cuenta, c.nombre_de_la_cuenta
          FROM cuentas_contables c
         WHERE c.idf_empresa = :empresa AND c.cuenta >= :ci
           AND (c.cuenta <= :cf OR c.cuenta STARTING WITH :cf)
         ORDER BY c.cuenta
          INTO id_cuenta, cuenta, nombre_de_la_cuenta
    DO
        FOR SELECT l.id_documento_contable, l.fecha, l.serie, l.numero, l.descripcion, l.debe,
                   l.haber, l.numero_de_periodo, l.secuencia, l.id_detalle_de_diario
              FROM sp_lineas_de_la_cuenta(:id_cuenta, :meses, NULL, NULL) l
              INTO id_documento_contable, fecha, serie, numero, descripcion, debe, haber,
                   orden, secuencia, id_detalle_de_diario
        DO
        BEGIN
            monto = debe - haber;
            documento = TRIM(COALESCE(serie, '') || ' ' || COALESCE(numero, ''));
            SUSPEND;
        END
END^

SET TERM ; ^
