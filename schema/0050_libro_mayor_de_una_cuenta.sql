-- The detailed ledger of one account reads the range's lines of that account only as far as
-- the line itself: the account of every other line of the months is no longer looked up to be
-- compared with the range. Otherwise as before: the openings once from the reader, the lines
-- through period -> document -> line, the running balance kept as they are read.
SET TERM ^ ;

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
    DECLARE cuantas INTEGER;
    DECLARE una d_llave;
BEGIN
    ci = NULLIF(TRIM(cuenta_inicial), '');
    cf = NULLIF(TRIM(cuenta_final), '');
    -- A range that holds one account of the chart: its lines are kept by the line's own
    -- account, before the account of every other line of the months is looked up.
    IF (ci IS NOT NULL OR cf IS NOT NULL) THEN
    BEGIN
        SELECT COUNT(*), MIN(c.id_cuenta_contable) FROM cuentas_contables c
         WHERE c.idf_empresa = :empresa
           AND (:ci IS NULL OR c.cuenta >= :ci)
           AND (:cf IS NULL OR c.cuenta <= :cf OR c.cuenta STARTING WITH :cf)
          INTO cuantas, una;
        IF (cuantas <> 1) THEN
            una = NULL;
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
                 WHERE (:una IS NULL OR dd.idf_cuenta_contable = :una)
                   AND (:ci IS NULL OR c.cuenta >= :ci)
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
