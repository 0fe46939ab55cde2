-- The ledger reads each account's name with the account itself and a month's name only for
-- the months an account has lines in (most of the chart has none in most months), instead of
-- one look-up each per account and per month of every account. Rows, order and balances are
-- the same.

SET TERM ^ ;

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
    DECLARE con_nombre SMALLINT;
BEGIN
    ci = NULLIF(TRIM(cuenta_inicial), '');
    cf = NULLIF(TRIM(cuenta_final), '');
    SELECT m.meses FROM sp_meses_del_mayor(:empresa, :periodo_inicial, :periodo_final,
                                           :fecha_inicial, :fecha_final) m
      INTO meses;
    IF (meses = '') THEN
        EXIT;
    -- The range's accounts of the chart and every account the reader gives an opening.
    FOR SELECT x.cuenta, x.id, x.nombre, SUM(x.anterior)
          FROM (SELECT c.cuenta, c.id_cuenta_contable id, c.nombre_de_la_cuenta nombre,
                       CAST(0 AS NUMERIC(18,2)) anterior
                  FROM cuentas_contables c
                 WHERE c.idf_empresa = :empresa AND (:ci IS NULL OR c.cuenta >= :ci)
                   AND (:cf IS NULL OR c.cuenta <= :cf OR c.cuenta STARTING WITH :cf)
                UNION ALL
                SELECT c.cuenta, c.id_cuenta_contable, c.nombre_de_la_cuenta, r.saldo_anterior
                  FROM sp_saldos_de_cuentas(:empresa, IIF(:fecha_inicial IS NULL,
                                            :periodo_inicial, NULL), :periodo_final, 'N') r
                  JOIN cuentas_contables c ON c.id_cuenta_contable = r.idf_cuenta_contable
                 WHERE (:ci IS NULL OR c.cuenta >= :ci)
                   AND (:cf IS NULL OR c.cuenta <= :cf OR c.cuenta STARTING WITH :cf)
                UNION ALL
                SELECT c.cuenta, c.id_cuenta_contable, c.nombre_de_la_cuenta, r.saldo_anterior
                  FROM sp_saldos_de_cuentas_por_fecha(:empresa, :fecha_inicial, :fecha_final,
                                                      'N') r
                  JOIN cuentas_contables c ON c.id_cuenta_contable = r.idf_cuenta_contable
                 WHERE (:ci IS NULL OR c.cuenta >= :ci)
                   AND (:cf IS NULL OR c.cuenta <= :cf OR c.cuenta STARTING WITH :cf)) x
         GROUP BY x.cuenta, x.id, x.nombre
         ORDER BY x.cuenta, x.id
          INTO cuenta, id_cuenta, nombre_de_la_cuenta, anterior
    DO
    BEGIN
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
            con_nombre = 0;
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
                -- A month's name only where the account has lines in it: most accounts have
                -- none in most months.
                IF (con_nombre = 0) THEN
                BEGIN
                    SELECT pm.nombre FROM periodos_mensuales pm
                     WHERE pm.id_periodo_mensual = :idf_periodo_mensual
                      INTO nombre_del_periodo;
                    con_nombre = 1;
                END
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

SET TERM ; ^
