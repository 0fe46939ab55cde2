-- The ledger of one account (or of a summary account with few accounts under it) read every
-- line of the range's documents to keep that account's. Its lines are now found inside each
-- document of the range through the index by document and account, so only the range's lines
-- of the account are read; a wide range of accounts keeps reading every line of the range.
CREATE INDEX ix_dd_documento_cuenta ON detalles_de_diario
    (idf_documento_contable, idf_cuenta_contable);

SET TERM ^ ;

-- The journal lines of a range of months on the accounts of a few codes (a code as the range's
-- end stands for the accounts under it), each with its account, its amount (debe - haber) and
-- what orders the ledger: every document of the range is looked into once per account. No
-- months (a null start) read nothing.
CREATE PROCEDURE sp_lineas_de_pocas_cuentas (empresa d_llave, periodo_inicial d_llave,
    periodo_final d_llave, ci VARCHAR(30), cf VARCHAR(30))
RETURNS (cuenta VARCHAR(30), nombre_de_la_cuenta VARCHAR(150), monto NUMERIC(18,2),
         id_documento_contable d_llave, fecha DATE, documento VARCHAR(41), descripcion d_texto,
         debe NUMERIC(18,2), haber NUMERIC(18,2), orden INTEGER, secuencia INTEGER,
         id_detalle_de_diario d_llave)
AS
    DECLARE id_cuenta d_llave;
BEGIN
    IF (periodo_inicial IS NULL) THEN
        EXIT;
    FOR SELECT c.id_cuenta_contable, c.cuenta, c.nombre_de_la_cuenta
          FROM cuentas_contables c
         WHERE c.idf_empresa = :empresa AND c.cuenta >= :ci
           AND (c.cuenta <= :cf OR c.cuenta STARTING WITH :cf)
          INTO id_cuenta, cuenta, nombre_de_la_cuenta
    DO
        FOR SELECT COALESCE(dd.debe, 0) - COALESCE(dd.haber, 0), dc.id_documento_contable,
                   dc.fecha, TRIM(COALESCE(dc.serie, '') || ' ' || COALESCE(dc.numero, '')),
                   COALESCE(dd.descripcion, dc.descripcion), COALESCE(dd.debe, 0),
                   COALESCE(dd.haber, 0), p.numero_de_periodo, dc.secuencia,
                   dd.id_detalle_de_diario
              FROM sp_periodos_del_rango(:empresa, :periodo_inicial, :periodo_final) p
              JOIN documentos_contables dc ON dc.idf_periodo_mensual = p.id_periodo_mensual
              JOIN detalles_de_diario dd
                ON dd.idf_documento_contable = dc.id_documento_contable
               AND dd.idf_cuenta_contable = :id_cuenta
              INTO monto, id_documento_contable, fecha, documento, descripcion, debe, haber,
                   orden, secuencia, id_detalle_de_diario
        DO
            SUSPEND;
END^

CREATE OR ALTER PROCEDURE sp_libro_mayor (empresa d_llave, periodo_inicial d_llave,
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
    -- A range of a few accounts has its lines found inside each document of the range, a
    -- wider one reads every line of the range.
    DECLARE pocas SMALLINT = 0;
    DECLARE cuentas INTEGER;
BEGIN
    ci = NULLIF(TRIM(cuenta_inicial), '');
    cf = NULLIF(TRIM(cuenta_final), '');
    IF (ci IS NOT NULL AND cf IS NOT NULL) THEN
    BEGIN
        SELECT COUNT(*) FROM cuentas_contables c
         WHERE c.idf_empresa = :empresa AND c.cuenta >= :ci
           AND (c.cuenta <= :cf OR c.cuenta STARTING WITH :cf)
          INTO cuentas;
        pocas = IIF(cuentas <= 4, 1, 0);
    END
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
                -- The months go to one of the two readings of the lines, none to the other
                -- (a condition on a procedure's outputs would come after its joins).
                SELECT c.cuenta, c.nombre_de_la_cuenta, 0,
                       COALESCE(dd.debe, 0) - COALESCE(dd.haber, 0), dc.id_documento_contable,
                       dc.fecha, TRIM(COALESCE(dc.serie, '') || ' ' || COALESCE(dc.numero, '')),
                       COALESCE(dd.descripcion, dc.descripcion), COALESCE(dd.debe, 0),
                       COALESCE(dd.haber, 0), p.numero_de_periodo, dc.secuencia,
                       dd.id_detalle_de_diario
                  FROM sp_periodos_del_rango(:empresa, IIF(:pocas = 0, :periodo_inicial, NULL),
                                             :periodo_final) p
                  JOIN documentos_contables dc ON dc.idf_periodo_mensual = p.id_periodo_mensual
                  JOIN detalles_de_diario dd
                    ON dd.idf_documento_contable = dc.id_documento_contable
                  JOIN cuentas_contables c ON c.id_cuenta_contable = dd.idf_cuenta_contable
                 WHERE (:ci IS NULL OR c.cuenta >= :ci)
                   AND (:cf IS NULL OR c.cuenta <= :cf OR c.cuenta STARTING WITH :cf)
                UNION ALL
                SELECT l.cuenta, l.nombre_de_la_cuenta, 0, l.monto, l.id_documento_contable,
                       l.fecha, l.documento, l.descripcion, l.debe, l.haber, l.orden,
                       l.secuencia, l.id_detalle_de_diario
                  FROM sp_lineas_de_pocas_cuentas(:empresa,
                                                  IIF(:pocas = 1, :periodo_inicial, NULL),
                                                  :periodo_final, :ci, :cf) l) x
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
