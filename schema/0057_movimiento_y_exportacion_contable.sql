-- Two long listings read in their order without sorting their wide rows: a sort keeps every
-- text at its full declared length (four bytes a character), so sorting tens of thousands of
-- lines with their descriptions wrote hundreds of megabytes to the sort's files.

SET TERM ^ ;

-- The movements of a range of accounts from one month to another: per account its balance
-- before the first month ("Saldo anterior", debit balances in debe, credit balances in haber)
-- when not zero, then its lines through period -> document -> line, with the running balance
-- carried from row to row in one sort (a window function sorted every row once more). The
-- account's name is read once per account and the company's legal name and NIT once, outside
-- the sort. An empty code leaves that end of the range open, and a code as the end stands for
-- the accounts under it.
CREATE PROCEDURE sp_movimiento_de_cuentas (empresa d_llave, cuenta_inicial VARCHAR(30),
    cuenta_final VARCHAR(30), periodo_inicial d_llave, periodo_final d_llave)
RETURNS (razon_social_de_la_empresa d_nombre, nit d_nit, cuenta VARCHAR(30),
         nombre_de_la_cuenta d_nombre, idf_periodo_mensual d_llave, nombre_del_mes d_nombre,
         fecha DATE, id_documento_contable d_llave, documento VARCHAR(41),
         descripcion d_texto, debe NUMERIC(18,2), haber NUMERIC(18,2), saldo NUMERIC(18,2))
AS
    DECLARE ci VARCHAR(30);
    DECLARE cf VARCHAR(30);
    DECLARE id_cuenta d_llave;
    DECLARE actual d_llave;
    DECLARE orden INTEGER;
    DECLARE secuencia INTEGER;
    DECLARE linea d_llave;
BEGIN
    ci = NULLIF(TRIM(cuenta_inicial), '');
    cf = NULLIF(TRIM(cuenta_final), '');
    SELECT COALESCE(e.razon_social, e.nombre), e.nit FROM empresas e
     WHERE e.id_empresa = :empresa
      INTO razon_social_de_la_empresa, nit;
    FOR SELECT x.cuenta, x.id_cuenta, x.orden, x.idf_periodo_mensual, x.nombre_del_mes, x.fecha,
               x.id_documento_contable, x.documento, x.descripcion, x.debe, x.haber,
               x.secuencia, x.linea
          FROM (SELECT c.cuenta, c.id_cuenta_contable id_cuenta, 0 orden,
                       i.id_periodo_mensual idf_periodo_mensual, i.nombre nombre_del_mes,
                       i.mes fecha,
                       CAST(NULL AS VARCHAR(20) CHARACTER SET ASCII) id_documento_contable,
                       CAST(NULL AS VARCHAR(41)) documento,
                       CAST('Saldo anterior' AS VARCHAR(250)) descripcion,
                       IIF(r.saldo_anterior > 0, r.saldo_anterior, 0) debe,
                       IIF(r.saldo_anterior > 0, 0, -r.saldo_anterior) haber,
                       CAST(NULL AS INTEGER) secuencia,
                       CAST(NULL AS VARCHAR(20) CHARACTER SET ASCII) linea
                  FROM periodos_mensuales i
                 CROSS JOIN sp_saldos_de_cuentas(:empresa, :periodo_inicial, :periodo_inicial,
                                                 'N') r
                  JOIN cuentas_contables c ON c.id_cuenta_contable = r.idf_cuenta_contable
                 WHERE i.id_periodo_mensual = :periodo_inicial AND r.saldo_anterior <> 0
                   AND (:ci IS NULL OR c.cuenta >= :ci)
                   AND (:cf IS NULL OR c.cuenta <= :cf OR c.cuenta STARTING WITH :cf)
                UNION ALL
                SELECT c.cuenta, c.id_cuenta_contable, p.numero_de_periodo,
                       dc.idf_periodo_mensual, pm.nombre, dc.fecha, dc.id_documento_contable,
                       TRIM(COALESCE(dc.serie || '-', '') || COALESCE(dc.numero, '')),
                       COALESCE(dd.descripcion, dc.descripcion), COALESCE(dd.debe, 0),
                       COALESCE(dd.haber, 0), dc.secuencia, dd.id_detalle_de_diario
                  FROM sp_periodos_del_rango(:empresa, :periodo_inicial, :periodo_final) p
                  JOIN periodos_mensuales pm ON pm.id_periodo_mensual = p.id_periodo_mensual
                  JOIN documentos_contables dc ON dc.idf_periodo_mensual = p.id_periodo_mensual
                  JOIN detalles_de_diario dd
                    ON dd.idf_documento_contable = dc.id_documento_contable
                  JOIN cuentas_contables c ON c.id_cuenta_contable = dd.idf_cuenta_contable
                 WHERE (:ci IS NULL OR c.cuenta >= :ci)
                   AND (:cf IS NULL OR c.cuenta <= :cf OR c.cuenta STARTING WITH :cf)) x
         ORDER BY x.cuenta, x.orden, x.fecha, x.secuencia, x.linea
          INTO cuenta, id_cuenta, orden, idf_periodo_mensual, nombre_del_mes, fecha,
               id_documento_contable, documento, descripcion, debe, haber, secuencia, linea
    DO
    BEGIN
        IF (id_cuenta IS DISTINCT FROM actual) THEN
        BEGIN
            SELECT c.nombre_de_la_cuenta FROM cuentas_contables c
             WHERE c.id_cuenta_contable = :id_cuenta
              INTO nombre_de_la_cuenta;
            actual = id_cuenta;
            saldo = 0;
        END
        saldo = saldo + debe - haber;
        SUSPEND;
    END
END^

-- One flat row per journal line of a range of months for pivot tables: month by month, each
-- month's documents by date and key (read through the month's index), each document's lines
-- by account code. The parents' codes at levels 1 to 4 of the company's account format exist
-- only above the account's own level.
CREATE PROCEDURE sp_exportacion_contable (empresa d_llave, periodo_inicial d_llave,
    periodo_final d_llave)
RETURNS (id_documento_contable d_llave, ano INTEGER, mes INTEGER, periodo INTEGER,
         tipo VARCHAR(10), serie VARCHAR(20), numero VARCHAR(20), fecha DATE, nit d_nit,
         razon_social VARCHAR(250), descripcion_del_documento d_texto, cuenta VARCHAR(30),
         nombre_de_la_cuenta d_nombre, nivel_1 VARCHAR(30), nivel_2 VARCHAR(30),
         nivel_3 VARCHAR(30), nivel_4 VARCHAR(30), clasificacion INTEGER,
         debe NUMERIC(18,2), haber NUMERIC(18,2), neto NUMERIC(18,2))
AS
    DECLARE l1 SMALLINT;
    DECLARE l2 SMALLINT;
    DECLARE l3 SMALLINT;
    DECLARE l4 SMALLINT;
    DECLARE nivel INTEGER;
    DECLARE id_periodo d_llave;
BEGIN
    SELECT MAX(IIF(n.nivel = 1, n.longitud, NULL)), MAX(IIF(n.nivel = 2, n.longitud, NULL)),
           MAX(IIF(n.nivel = 3, n.longitud, NULL)), MAX(IIF(n.nivel = 4, n.longitud, NULL))
      FROM empresas e
     CROSS JOIN sp_niveles_de_formato(e.formato_cuenta) n
     WHERE e.id_empresa = :empresa
      INTO l1, l2, l3, l4;
    FOR SELECT p.id_periodo_mensual, p.numero_de_periodo, CAST(pa.ano AS INTEGER),
               pm.correlativo
          FROM sp_periodos_del_rango(:empresa, :periodo_inicial, :periodo_final) p
          JOIN periodos_mensuales pm ON pm.id_periodo_mensual = p.id_periodo_mensual
          JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
         ORDER BY p.numero_de_periodo
          INTO id_periodo, periodo, ano, mes
    DO
        FOR SELECT v.id_documento_contable, v.documentos_abreviatura, v.serie, v.numero,
                   v.fecha, v.nit, v.razon_social, v.descripcion
              FROM v_documentos_contables v
             WHERE v.idf_periodo_mensual = :id_periodo AND v.idf_empresa = :empresa
             ORDER BY v.fecha, v.id_documento_contable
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
END^

SET TERM ; ^
