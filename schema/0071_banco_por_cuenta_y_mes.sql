-- A bank account's statement and its balance read the ledger account's lines of each month
-- through the lines' index by account, month, state and date, with the line's own date and
-- state: only the lines dated in the range are read, and no document is looked up for a line.
-- The balance at a date takes each month wholly inside its span from the movement totals and
-- reads lines only to take out of them what the balance does not count (lines of voided
-- documents, lines dated outside the span) and for the months the span cuts, so it costs the
-- months of the company, not the lines since the account's opening.

SET TERM ^ ;

-- A bank account's balance at the end of the day: its initial balance plus the lines of its
-- ledger account of active documents dated from the initial balance's date to the day. Null for
-- an unknown account.
CREATE OR ALTER FUNCTION f_saldo_cuenta_bancaria (cuenta d_llave, fecha DATE) RETURNS NUMERIC(18,2)
AS
    DECLARE VARIABLE empresa d_llave;
    DECLARE VARIABLE contable d_llave;
    DECLARE VARIABLE saldo NUMERIC(18,2);
    DECLARE VARIABLE desde DATE;
    DECLARE VARIABLE mes d_llave;
    DECLARE VARIABLE inicio DATE;
    DECLARE VARIABLE fin DATE;
    DECLARE VARIABLE s NUMERIC(18,2);
BEGIN
    SELECT idf_empresa, idf_cuenta_contable, COALESCE(saldo_inicial, 0), fecha_saldo_inicial
      FROM cuentas_bancarias WHERE id_cuentabancaria = :cuenta
      INTO empresa, contable, saldo, desde;
    IF (ROW_COUNT = 0) THEN
        RETURN NULL;
    IF (fecha IS NULL) THEN
        RETURN saldo;
    desde = COALESCE(desde, CAST('0001-01-01' AS DATE));
    FOR SELECT p.id_periodo_mensual, p.inicio, p.fin FROM sp_periodos_de_empresa(:empresa) p
          INTO mes, inicio, fin
    DO
    BEGIN
        IF (inicio >= desde AND fin <= fecha) THEN
        BEGIN
            -- The whole month from its totals (every line of the month on the account), less
            -- its lines of voided documents and its active lines dated outside the span.
            SELECT COALESCE(SUM(m.debe - m.haber), 0) FROM movimientos_de_cuentas m
             WHERE m.idf_periodo_mensual = :mes AND m.idf_cuenta_contable = :contable
              INTO s;
            saldo = saldo + s;
            SELECT COALESCE(SUM(d.cantidad), 0) FROM detalles_de_diario d
             WHERE d.idf_cuenta_contable = :contable AND d.idf_periodo_mensual = :mes
               AND d.estado_del_documento = '2'
              INTO s;
            saldo = saldo - s;
            SELECT COALESCE(SUM(d.cantidad), 0) FROM detalles_de_diario d
             WHERE d.idf_cuenta_contable = :contable AND d.idf_periodo_mensual = :mes
               AND d.estado_del_documento = '1' AND d.fecha IS NULL
              INTO s;
            saldo = saldo - s;
            SELECT COALESCE(SUM(d.cantidad), 0) FROM detalles_de_diario d
             WHERE d.idf_cuenta_contable = :contable AND d.idf_periodo_mensual = :mes
               AND d.estado_del_documento = '1' AND d.fecha < :desde
              INTO s;
            saldo = saldo - s;
            SELECT COALESCE(SUM(d.cantidad), 0) FROM detalles_de_diario d
             WHERE d.idf_cuenta_contable = :contable AND d.idf_periodo_mensual = :mes
               AND d.estado_del_documento = '1' AND d.fecha > :fecha
              INTO s;
            saldo = saldo - s;
        END
        ELSE
        BEGIN
            -- A month the span cuts, or one outside it that may hold a document dated inside.
            SELECT COALESCE(SUM(d.cantidad), 0) FROM detalles_de_diario d
             WHERE d.idf_cuenta_contable = :contable AND d.idf_periodo_mensual = :mes
               AND d.estado_del_documento = '1' AND d.fecha BETWEEN :desde AND :fecha
              INTO s;
            saldo = saldo + s;
        END
    END
    RETURN saldo;
END^

CREATE OR ALTER PROCEDURE sp_estado_cuenta_bancaria (empresa d_llave, cuenta d_llave, inicio DATE,
    final DATE)
RETURNS (origen VARCHAR(60), documento VARCHAR(60), numero VARCHAR(45), descripcion VARCHAR(1024),
         librado VARCHAR(250), valor NUMERIC(18,2), signo INTEGER, fecha DATE, estado VARCHAR(20),
         cuentabancaria VARCHAR(30), cuentasbancarias_nombre VARCHAR(250),
         id_documento_contable d_llave, saldo NUMERIC(18,2))
AS
    DECLARE VARIABLE contable d_llave;
    DECLARE VARIABLE cantidad NUMERIC(18,2);
    DECLARE VARIABLE conciliacion d_llave;
BEGIN
    SELECT cuentabancaria, nombre, idf_cuenta_contable FROM cuentas_bancarias
     WHERE id_cuentabancaria = :cuenta AND idf_empresa = :empresa
      INTO cuentabancaria, cuentasbancarias_nombre, contable;
    IF (ROW_COUNT = 0 OR inicio IS NULL OR final IS NULL) THEN
        EXIT;
    saldo = f_saldo_cuenta_bancaria(:cuenta, DATEADD(-1 DAY TO :inicio));
    origen = NULL; documento = 'SALDO'; numero = NULL; descripcion = 'Saldo anterior';
    librado = NULL; valor = ABS(saldo); signo = IIF(saldo < 0, -1, 1); fecha = inicio;
    estado = NULL; id_documento_contable = NULL;
    SUSPEND;
    -- The account's active lines dated in the range, month by month of the company (a month
    -- may hold a document dated outside it), summed per document.
    FOR SELECT d.fecha, d.idf_documento_contable, SUM(d.cantidad)
          FROM sp_periodos_de_empresa(:empresa) p
          JOIN detalles_de_diario d
            ON d.idf_cuenta_contable = :contable AND d.idf_periodo_mensual = p.id_periodo_mensual
           AND d.estado_del_documento = '1' AND d.fecha BETWEEN :inicio AND :final
         GROUP BY d.fecha, d.idf_documento_contable
         ORDER BY d.fecha, d.idf_documento_contable
          INTO fecha, id_documento_contable, cantidad
    DO
    BEGIN
        SELECT t.nombre, TRIM(COALESCE(NULLIF(TRIM(dc.serie), '') || '-', '') || COALESCE(dc.numero, '')),
               dc.numero, dc.descripcion, dc.librado, dc.idf_periodo_conciliacion
          FROM documentos_contables dc JOIN documentos t ON t.id_documento = dc.idf_documento
         WHERE dc.id_documento_contable = :id_documento_contable
          INTO origen, documento, numero, descripcion, librado, conciliacion;
        valor = ABS(cantidad);
        signo = IIF(cantidad < 0, -1, 1);
        estado = IIF(conciliacion IS NULL, 'En tránsito', 'Conciliado');
        saldo = saldo + cantidad;
        SUSPEND;
    END
END^

SET TERM ; ^
