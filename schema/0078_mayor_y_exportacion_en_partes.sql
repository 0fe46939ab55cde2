-- The ledger and the export for pivot tables can be read in parts side by side, each part on
-- its own attachment: part p of n takes every n-th account of the ledger (every n-th month of
-- the export) from the p-th on and skips the others before reading anything of them, and each
-- row carries that account's (month's) number in orden, by which the parts' rows merge back
-- into the whole. Left out, the new inputs give the rows, columns and order of before; orden
-- goes last so that a select * or a positional read keeps its columns.

SET TERM ^ ;

CREATE OR ALTER PROCEDURE sp_libro_mayor (empresa d_llave, periodo_inicial d_llave,
    periodo_final d_llave, cuenta_inicial VARCHAR(30), cuenta_final VARCHAR(30),
    fecha_inicial DATE = NULL, fecha_final DATE = NULL, parte INTEGER = 1,
    partes INTEGER = 1)
RETURNS (cuenta VARCHAR(30), nombre_de_la_cuenta VARCHAR(150), saldo_anterior NUMERIC(18,2),
         id_documento_contable d_llave, fecha DATE, documento VARCHAR(41), descripcion d_texto,
         debe NUMERIC(18,2), haber NUMERIC(18,2), saldo NUMERIC(18,2),
         idf_periodo_mensual d_llave, numero_de_periodo INTEGER, nombre_del_periodo d_nombre,
         idf_documento d_llave, orden INTEGER)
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
    DECLARE esta_parte INTEGER;
    DECLARE de_partes INTEGER;
BEGIN
    esta_parte = COALESCE(parte, 1);
    de_partes = COALESCE(partes, 1);
    IF (esta_parte < 1 OR esta_parte > de_partes) THEN
        EXIT;
    ci = NULLIF(TRIM(cuenta_inicial), '');
    cf = NULLIF(TRIM(cuenta_final), '');
    SELECT m.meses FROM sp_meses_del_mayor(:empresa, :periodo_inicial, :periodo_final,
                                           :fecha_inicial, :fecha_final) m
      INTO meses;
    IF (meses = '') THEN
        EXIT;
    orden = 0;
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
        -- Every part numbers the same accounts alike; part p of n takes every n-th of them
        -- from the p-th on and does not read the others at all.
        orden = orden + 1;
        IF (MOD(orden - 1, de_partes) = esta_parte - 1) THEN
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
    END
END^

CREATE OR ALTER PROCEDURE sp_exportacion_contable (empresa d_llave, periodo_inicial d_llave,
    periodo_final d_llave, parte INTEGER = 1, partes INTEGER = 1)
RETURNS (id_documento_contable VARCHAR(20) CHARACTER SET ASCII, ano INTEGER, mes INTEGER,
         periodo INTEGER, tipo VARCHAR(10), serie VARCHAR(20), numero VARCHAR(20), fecha DATE,
         nit VARCHAR(20), razon_social VARCHAR(250), descripcion_del_documento VARCHAR(250),
         cuenta VARCHAR(30), nombre_de_la_cuenta VARCHAR(150), nivel_1 VARCHAR(30),
         nivel_2 VARCHAR(30), nivel_3 VARCHAR(30), nivel_4 VARCHAR(30), clasificacion INTEGER,
         debe NUMERIC(18,2), haber NUMERIC(18,2), neto NUMERIC(18,2), orden INTEGER)
AS
    DECLARE l1 SMALLINT;
    DECLARE l2 SMALLINT;
    DECLARE l3 SMALLINT;
    DECLARE l4 SMALLINT;
    DECLARE nivel INTEGER;
    DECLARE id_periodo VARCHAR(20) CHARACTER SET ASCII;
    DECLARE esta_parte INTEGER;
    DECLARE de_partes INTEGER;
BEGIN
    esta_parte = COALESCE(parte, 1);
    de_partes = COALESCE(partes, 1);
    IF (esta_parte < 1 OR esta_parte > de_partes) THEN
        EXIT;
    SELECT MAX(IIF(n.nivel = 1, n.longitud, NULL)), MAX(IIF(n.nivel = 2, n.longitud, NULL)),
           MAX(IIF(n.nivel = 3, n.longitud, NULL)), MAX(IIF(n.nivel = 4, n.longitud, NULL))
      FROM empresas e
     CROSS JOIN sp_niveles_de_formato(e.formato_cuenta) n
     WHERE e.id_empresa = :empresa
      INTO l1, l2, l3, l4;
    orden = 0;
    FOR SELECT p.id_periodo_mensual, p.numero_de_periodo, CAST(pa.ano AS INTEGER),
               pm.correlativo
          FROM sp_periodos_del_rango(:empresa, :periodo_inicial, :periodo_final) p
          JOIN periodos_mensuales pm ON pm.id_periodo_mensual = p.id_periodo_mensual
          JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
         ORDER BY p.numero_de_periodo
          INTO id_periodo, periodo, ano, mes
    DO
    BEGIN
        -- Part p of n takes every n-th month from the p-th on; the others are not read.
        orden = orden + 1;
        IF (MOD(orden - 1, de_partes) = esta_parte - 1) THEN
            -- The month's documents sorted by their keys alone, then read once by record key
            -- with their type and counterpart (outer joins keep that order; every document has
            -- its type); the month and year are the loop's own.
            FOR SELECT dc.id_documento_contable, t.abreviatura, dc.serie, dc.numero, dc.fecha,
                       dc.nit, COALESCE(n.razon_social, n.nombre, dc.nombre), dc.descripcion
                  FROM (SELECT dc.rdb$db_key llave
                          FROM documentos_contables dc
                         WHERE dc.idf_periodo_mensual = :id_periodo AND dc.idf_empresa = :empresa
                         ORDER BY dc.fecha, dc.id_documento_contable) o
                  LEFT JOIN documentos_contables dc ON dc.rdb$db_key = o.llave
                  LEFT JOIN documentos t ON t.id_documento = dc.idf_documento
                  LEFT JOIN nits n ON n.nit = dc.nit
                  INTO id_documento_contable, tipo, serie, numero, fecha, nit, razon_social,
                       descripcion_del_documento
            DO
                FOR SELECT c.cuenta, c.nombre_de_la_cuenta, c.nivel_de_la_cuenta, c.clasificacion,
                           COALESCE(dd.debe, 0), COALESCE(dd.haber, 0)
                      FROM detalles_de_diario dd
                      LEFT JOIN cuentas_contables c ON c.id_cuenta_contable = dd.idf_cuenta_contable
                     WHERE dd.idf_documento_contable = :id_documento_contable
                     ORDER BY c.cuenta
                      INTO cuenta, nombre_de_la_cuenta, nivel, clasificacion, debe, haber
                DO
                BEGIN
                    nivel_1 = IIF(nivel > 1, LEFT(cuenta, l1), NULL);
                    nivel_2 = IIF(nivel > 2, LEFT(cuenta, l2), NULL);
                    nivel_3 = IIF(nivel > 3, LEFT(cuenta, l3), NULL);
                    nivel_4 = IIF(nivel > 4, LEFT(cuenta, l4), NULL);
                    neto = debe - haber;
                    SUSPEND;
                END
    END
END^

SET TERM ; ^
