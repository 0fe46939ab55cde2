-- The movements of a range of accounts stream as the ledger does: account by account in code
-- order, its opening once from the reader of the books, then its lines month by month through
-- the lines' index by account and month, with the running balance. No sort over the range's
-- lines remains (each month of an account sorts its own few).

SET TERM ^ ;

-- The movements of a range of accounts from one month to another: per account its balance
-- before the first month ("Saldo anterior", debit balances in debe, credit balances in haber)
-- when not zero, then its lines with the running balance. An empty code leaves that end of the
-- range open, and a code as the end stands for the accounts under it.
CREATE OR ALTER PROCEDURE sp_movimiento_de_cuentas (empresa d_llave, cuenta_inicial VARCHAR(30),
    cuenta_final VARCHAR(30), periodo_inicial d_llave, periodo_final d_llave)
RETURNS (razon_social_de_la_empresa d_nombre, nit d_nit, cuenta VARCHAR(30),
         nombre_de_la_cuenta d_nombre, idf_periodo_mensual d_llave, nombre_del_mes d_nombre,
         fecha DATE, id_documento_contable d_llave, documento VARCHAR(41),
         descripcion d_texto, debe NUMERIC(18,2), haber NUMERIC(18,2), saldo NUMERIC(18,2))
AS
    DECLARE ci VARCHAR(30);
    DECLARE cf VARCHAR(30);
    DECLARE meses VARCHAR(32000) CHARACTER SET ASCII;
    DECLARE id_cuenta d_llave;
    DECLARE anterior NUMERIC(18,2);
    DECLARE mes_inicial d_nombre;
    DECLARE fecha_inicial DATE;
    DECLARE i INTEGER;
    DECLARE j INTEGER;
    DECLARE k INTEGER;
BEGIN
    ci = NULLIF(TRIM(cuenta_inicial), '');
    cf = NULLIF(TRIM(cuenta_final), '');
    SELECT m.meses FROM sp_meses_del_mayor(:empresa, :periodo_inicial, :periodo_final, NULL,
                                           NULL) m
      INTO meses;
    IF (meses = '') THEN
        EXIT;
    SELECT COALESCE(e.razon_social, e.nombre), e.nit FROM empresas e
     WHERE e.id_empresa = :empresa
      INTO razon_social_de_la_empresa, nit;
    SELECT pm.nombre, pm.mes FROM periodos_mensuales pm
     WHERE pm.id_periodo_mensual = :periodo_inicial
      INTO mes_inicial, fecha_inicial;
    FOR SELECT x.cuenta, x.id, SUM(x.anterior)
          FROM (SELECT c.cuenta, c.id_cuenta_contable id, CAST(0 AS NUMERIC(18,2)) anterior
                  FROM cuentas_contables c
                 WHERE c.idf_empresa = :empresa AND (:ci IS NULL OR c.cuenta >= :ci)
                   AND (:cf IS NULL OR c.cuenta <= :cf OR c.cuenta STARTING WITH :cf)
                UNION ALL
                SELECT c.cuenta, c.id_cuenta_contable, r.saldo_anterior
                  FROM sp_saldos_de_cuentas(:empresa, :periodo_inicial, :periodo_final, 'N') r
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
        saldo = 0;
        IF (anterior <> 0) THEN
        BEGIN
            idf_periodo_mensual = periodo_inicial;
            nombre_del_mes = mes_inicial;
            fecha = fecha_inicial;
            id_documento_contable = NULL;
            documento = NULL;
            descripcion = 'Saldo anterior';
            debe = IIF(anterior > 0, anterior, 0);
            haber = IIF(anterior > 0, 0, -anterior);
            saldo = debe - haber;
            SUSPEND;
        END
        -- Month by month as sp_lineas_de_la_cuenta walks them, written out here: a row passed
        -- on through a second procedure costs as much as reading its line.
        i = 1;
        WHILE (i < CHAR_LENGTH(meses)) DO
        BEGIN
            j = POSITION(':', meses, i);
            k = POSITION(':', meses, j + 1);
            idf_periodo_mensual = SUBSTRING(meses FROM j + 1 FOR k - j - 1);
            i = k + 3;
            SELECT pm.nombre FROM periodos_mensuales pm
             WHERE pm.id_periodo_mensual = :idf_periodo_mensual
              INTO nombre_del_mes;
            FOR SELECT dc.fecha, dc.id_documento_contable,
                       TRIM(COALESCE(dc.serie || '-', '') || COALESCE(dc.numero, '')),
                       COALESCE(dd.descripcion, dc.descripcion), COALESCE(dd.debe, 0),
                       COALESCE(dd.haber, 0)
                  FROM detalles_de_diario dd
                  JOIN documentos_contables dc
                    ON dc.id_documento_contable = dd.idf_documento_contable
                 WHERE dd.idf_cuenta_contable = :id_cuenta
                   AND dd.idf_periodo_mensual = :idf_periodo_mensual
                 ORDER BY dc.fecha, dc.secuencia, dd.id_detalle_de_diario
                  INTO fecha, id_documento_contable, documento, descripcion, debe, haber
            DO
            BEGIN
                saldo = saldo + debe - haber;
                SUSPEND;
            END
        END
    END
END^

SET TERM ; ^
