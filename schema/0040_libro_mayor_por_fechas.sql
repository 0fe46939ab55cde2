-- The detailed ledger between two dates, for the movements of accounts by dates and the
-- ledger layouts that take dates: per account its opening at the first date from the reader
-- of the books by dates, the lines it counts in the range with the running balance, in one
-- sort; an account with an opening and no lines keeps one row that carries its balance.
SET TERM ^ ;

CREATE PROCEDURE sp_libro_mayor_por_fechas (empresa d_llave, fecha_inicial DATE,
    fecha_final DATE, cuenta_inicial VARCHAR(30), cuenta_final VARCHAR(30))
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
    DECLARE antes INTEGER;
    DECLARE hasta INTEGER;
BEGIN
    IF (fecha_inicial IS NULL OR fecha_final IS NULL OR fecha_inicial > fecha_final) THEN
        EXIT;
    -- The months the dates touch: after the last one wholly before them, up to the last one
    -- that starts inside them.
    SELECT MAX(p.numero_de_periodo) FROM sp_periodos_de_empresa(:empresa) p
     WHERE p.fin < :fecha_inicial INTO antes;
    antes = COALESCE(antes, 0);
    SELECT MAX(p.numero_de_periodo) FROM sp_periodos_de_empresa(:empresa) p
     WHERE p.inicio <= :fecha_final INTO hasta;
    hasta = COALESCE(hasta, 0);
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
                  FROM sp_saldos_de_cuentas_por_fecha(:empresa, :fecha_inicial, :fecha_final,
                                                      'N') r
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
                  FROM sp_periodos_entre(:empresa, :antes, :hasta, 'N') p
                  JOIN documentos_contables dc ON dc.idf_periodo_mensual = p.id_periodo_mensual
                  JOIN detalles_de_diario dd
                    ON dd.idf_documento_contable = dc.id_documento_contable
                  JOIN cuentas_contables c ON c.id_cuenta_contable = dd.idf_cuenta_contable
                 -- As the reader counts them: a month wholly inside whole, a month the dates
                 -- cut by the document's date.
                 WHERE ((p.inicio >= :fecha_inicial AND p.fin <= :fecha_final)
                        OR dc.fecha BETWEEN :fecha_inicial AND :fecha_final)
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
