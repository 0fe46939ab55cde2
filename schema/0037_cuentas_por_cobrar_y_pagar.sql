-- Balances and statements of customers, suppliers and bank accounts, read from the charges and
-- payments of v_movimientos_cxx (a charge per base document, a payment per application) and from
-- the journal lines of a bank account's ledger account. Every opening counts the documents
-- strictly before the date or period it receives; the reports and the program's balance
-- functions read these same functions, so a statement's closing is the next day's opening.

-- The view filters the base documents on the counterpart's NIT: without these every statement
-- walks the company's documents.
CREATE INDEX ix_documentos_nit_cxx ON documentos_contables (idf_empresa, nit_cxx);
CREATE INDEX ix_documentos_nit2_cxx ON documentos_contables (idf_empresa, nit2_cxx);

SET TERM ^ ;

-- NITs are stored upper case without blanks; what the user types is read the same way.
CREATE FUNCTION f_nit_para_comparar (nit VARCHAR(30)) RETURNS VARCHAR(30)
AS
BEGIN
    RETURN UPPER(REPLACE(TRIM(nit), ' ', ''));
END^

-- Charges less payments before a date or a period number (year × 100 + month), whichever is
-- given; ledger 1 or 2 (null: both), currency (null: every one).
CREATE FUNCTION f_saldo_cxx_antes (empresa d_llave, tipo CHAR(1), cxx INTEGER, nit VARCHAR(30),
    moneda VARCHAR(3), fecha DATE, numero_de_periodo INTEGER) RETURNS NUMERIC(18,2)
AS
    DECLARE VARIABLE saldo NUMERIC(18,2);
    DECLARE VARIABLE n VARCHAR(30);
BEGIN
    -- Once, so that the NIT index serves the view's documents.
    n = f_nit_para_comparar(:nit);
    SELECT COALESCE(SUM(cargo - abono), 0) FROM v_movimientos_cxx
     WHERE idf_empresa = :empresa AND nit = :n AND lado = UPPER(:tipo)
       AND (:cxx IS NULL OR cxx = CAST(:cxx AS CHAR(1)))
       AND (:moneda IS NULL OR idf_moneda = :moneda)
       AND (:fecha IS NULL OR fecha < :fecha)
       AND (:numero_de_periodo IS NULL OR numero_de_periodo < :numero_de_periodo)
      INTO saldo;
    RETURN saldo;
END^

CREATE FUNCTION f_saldo_anterior_cxx (empresa d_llave, tipo CHAR(1), cxx INTEGER,
    nit VARCHAR(30), fecha DATE, moneda VARCHAR(3)) RETURNS NUMERIC(18,2)
AS
BEGIN
    IF (fecha IS NULL) THEN
        RETURN NULL;
    RETURN f_saldo_cxx_antes(:empresa, :tipo, :cxx, :nit, :moneda, :fecha, NULL);
END^

CREATE FUNCTION f_saldo_anterior_cxx_periodo (empresa d_llave, tipo CHAR(1), nit VARCHAR(30),
    numero_de_periodo INTEGER, moneda VARCHAR(3), cxx INTEGER) RETURNS NUMERIC(18,2)
AS
BEGIN
    IF (numero_de_periodo IS NULL) THEN
        RETURN NULL;
    RETURN f_saldo_cxx_antes(:empresa, :tipo, :cxx, :nit, :moneda, NULL, :numero_de_periodo);
END^

-- A bank account's balance at the end of the day: its initial balance plus the lines of its
-- ledger account from the initial balance's date on. Null for an unknown account.
CREATE FUNCTION f_saldo_cuenta_bancaria (cuenta d_llave, fecha DATE) RETURNS NUMERIC(18,2)
AS
    DECLARE VARIABLE empresa d_llave;
    DECLARE VARIABLE contable d_llave;
    DECLARE VARIABLE saldo NUMERIC(18,2);
    DECLARE VARIABLE desde DATE;
    DECLARE VARIABLE movimientos NUMERIC(18,2);
BEGIN
    SELECT idf_empresa, idf_cuenta_contable, COALESCE(saldo_inicial, 0), fecha_saldo_inicial
      FROM cuentas_bancarias WHERE id_cuentabancaria = :cuenta
      INTO empresa, contable, saldo, desde;
    IF (ROW_COUNT = 0) THEN
        RETURN NULL;
    SELECT COALESCE(SUM(d.cantidad), 0)
      FROM documentos_contables dc
      JOIN detalles_de_diario d ON d.idf_documento_contable = dc.id_documento_contable
     WHERE dc.idf_empresa = :empresa AND d.idf_cuenta_contable = :contable
       AND dc.estado_del_documento = '1'
       AND (:desde IS NULL OR dc.fecha >= :desde) AND dc.fecha <= :fecha
      INTO movimientos;
    RETURN saldo + movimientos;
END^

-- The ledger of customers ('C') or suppliers ('P') of one ledger number between two periods
-- (ids; the range as entered): per counterpart and currency its opening, charges, payments and
-- closing. ceros 'N' leaves out the counterparts whose closing is zero.
CREATE PROCEDURE sp_auxiliar_cxx (empresa d_llave, cxx INTEGER, tipo CHAR(1), inicio d_llave,
    fin d_llave, ceros CHAR(1))
RETURNS (nit VARCHAR(30), nombre VARCHAR(250), idf_moneda VARCHAR(3), saldo_anterior NUMERIC(18,2),
         cargos NUMERIC(18,2), abonos NUMERIC(18,2), saldo NUMERIC(18,2))
AS
    DECLARE VARIABLE desde INTEGER;
    DECLARE VARIABLE hasta INTEGER;
BEGIN
    SELECT numero_de_periodo FROM sp_periodos_de_empresa(:empresa)
     WHERE id_periodo_mensual = :inicio INTO desde;
    SELECT numero_de_periodo FROM sp_periodos_de_empresa(:empresa)
     WHERE id_periodo_mensual = :fin INTO hasta;
    IF (desde IS NULL OR hasta IS NULL) THEN
        EXIT;
    FOR SELECT m.nit, m.idf_moneda,
               SUM(IIF(m.numero_de_periodo < :desde, m.cargo - m.abono, 0)),
               SUM(IIF(m.numero_de_periodo BETWEEN :desde AND :hasta, m.cargo, 0)),
               SUM(IIF(m.numero_de_periodo BETWEEN :desde AND :hasta, m.abono, 0))
          FROM v_movimientos_cxx m
         WHERE m.idf_empresa = :empresa AND m.lado = UPPER(:tipo)
           AND m.cxx = CAST(:cxx AS CHAR(1)) AND m.numero_de_periodo <= MAXVALUE(:desde, :hasta)
         GROUP BY m.nit, m.idf_moneda
          INTO nit, idf_moneda, saldo_anterior, cargos, abonos
    DO
    BEGIN
        saldo = saldo_anterior + cargos - abonos;
        IF (COALESCE(ceros, 'S') <> 'N' OR saldo <> 0) THEN
        BEGIN
            nombre = NULL;
            SELECT COALESCE(razon_social, nombre) FROM nits WHERE nit = :nit INTO nombre;
            SUSPEND;
        END
    END
END^

-- One counterpart's operations between two periods, a run per currency: its first row carries
-- the currency's opening (the periods before the start), each row the running balance. A
-- currency with an opening and no operations keeps one row with its balance.
CREATE PROCEDURE sp_estado_cxx_periodo (empresa d_llave, tipo CHAR(1), inicio d_llave,
    fin d_llave, nit VARCHAR(30), cxx INTEGER)
RETURNS (monedas_id VARCHAR(3), saldo_anterior NUMERIC(18,2), id_documento_contable d_llave,
         fecha DATE, documento VARCHAR(120), descripcion VARCHAR(1024), cargos NUMERIC(18,2),
         abonos NUMERIC(18,2), saldo NUMERIC(18,2))
AS
    DECLARE VARIABLE desde INTEGER;
    DECLARE VARIABLE hasta INTEGER;
    DECLARE VARIABLE n VARCHAR(30);
    DECLARE VARIABLE hay INTEGER;
BEGIN
    SELECT numero_de_periodo FROM sp_periodos_de_empresa(:empresa)
     WHERE id_periodo_mensual = :inicio INTO desde;
    SELECT numero_de_periodo FROM sp_periodos_de_empresa(:empresa)
     WHERE id_periodo_mensual = :fin INTO hasta;
    IF (desde IS NULL OR hasta IS NULL) THEN
        EXIT;
    n = f_nit_para_comparar(:nit);
    FOR SELECT DISTINCT idf_moneda FROM v_movimientos_cxx
         WHERE idf_empresa = :empresa AND nit = :n AND lado = UPPER(:tipo)
           AND cxx = CAST(:cxx AS CHAR(1)) AND numero_de_periodo <= MAXVALUE(:desde, :hasta)
         ORDER BY 1
          INTO monedas_id
    DO
    BEGIN
        saldo_anterior = f_saldo_anterior_cxx_periodo(:empresa, :tipo, :n, :desde, :monedas_id, :cxx);
        saldo = saldo_anterior;
        hay = 0;
        FOR SELECT m.idf_documento_movimiento, m.fecha,
                   TRIM(t.nombre) || ' ' || TRIM(COALESCE(NULLIF(TRIM(d.serie), '') || '-', '') || COALESCE(d.numero, '')),
                   d.descripcion, m.cargo, m.abono
              FROM v_movimientos_cxx m
              JOIN documentos_contables d ON d.id_documento_contable = m.idf_documento_movimiento
              JOIN documentos t ON t.id_documento = d.idf_documento
             WHERE m.idf_empresa = :empresa AND m.nit = :n AND m.lado = UPPER(:tipo)
               AND m.cxx = CAST(:cxx AS CHAR(1)) AND m.idf_moneda IS NOT DISTINCT FROM :monedas_id
               AND m.numero_de_periodo BETWEEN :desde AND :hasta
             ORDER BY m.fecha, m.idf_documento_movimiento, m.cargo DESC
              INTO id_documento_contable, fecha, documento, descripcion, cargos, abonos
        DO
        BEGIN
            saldo = saldo + cargos - abonos;
            SUSPEND;
            hay = 1;
            saldo_anterior = 0;
        END
        IF (hay = 0 AND saldo_anterior <> 0) THEN
        BEGIN
            id_documento_contable = NULL; fecha = NULL; documento = NULL; descripcion = NULL;
            cargos = 0; abonos = 0;
            SUSPEND;
        END
    END
END^

-- A bank account's statement between two dates: a first row "Saldo anterior" with the balance
-- at the day before the start (valor unsigned, signo its sign), then the documents with lines on
-- the account's ledger account (valor ≥ 0, signo 1 a deposit, -1 a withdrawal), reconciled or
-- not, with the running balance. An account of another company gives no row.
CREATE PROCEDURE sp_estado_cuenta_bancaria (empresa d_llave, cuenta d_llave, inicio DATE,
    final DATE)
RETURNS (origen VARCHAR(60), documento VARCHAR(60), numero VARCHAR(45), descripcion VARCHAR(1024),
         librado VARCHAR(250), valor NUMERIC(18,2), signo INTEGER, fecha DATE, estado VARCHAR(20),
         cuentabancaria VARCHAR(30), cuentasbancarias_nombre VARCHAR(250),
         id_documento_contable d_llave, saldo NUMERIC(18,2))
AS
    DECLARE VARIABLE contable d_llave;
    DECLARE VARIABLE cantidad NUMERIC(18,2);
    DECLARE VARIABLE mes_inicio DATE;
    DECLARE VARIABLE mes d_llave;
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
    -- Month by month, then the documents of the month in the range, then their lines on the
    -- account: never through the account's lines of the whole file.
    FOR SELECT id_periodo_mensual, inicio FROM sp_periodos_de_empresa(:empresa)
         WHERE inicio <= :final AND fin >= :inicio
         ORDER BY inicio
          INTO mes, mes_inicio
    DO
        FOR SELECT t.nombre, TRIM(COALESCE(NULLIF(TRIM(dc.serie), '') || '-', '') || COALESCE(dc.numero, '')),
                   dc.numero, dc.descripcion, dc.librado, dc.fecha, dc.idf_periodo_conciliacion,
                   dc.id_documento_contable,
                   (SELECT SUM(d.cantidad) FROM detalles_de_diario d
                     WHERE d.idf_documento_contable = dc.id_documento_contable
                       AND d.idf_cuenta_contable = :contable)
              FROM documentos_contables dc
              JOIN documentos t ON t.id_documento = dc.idf_documento
             WHERE dc.idf_periodo_mensual = :mes AND dc.estado_del_documento = '1'
               AND dc.fecha BETWEEN :inicio AND :final
               AND EXISTS (SELECT 1 FROM detalles_de_diario d
                            WHERE d.idf_documento_contable = dc.id_documento_contable
                              AND d.idf_cuenta_contable = :contable)
             ORDER BY dc.fecha, dc.id_documento_contable
              INTO origen, documento, numero, descripcion, librado, fecha, conciliacion,
                   id_documento_contable, cantidad
        DO
        BEGIN
            valor = ABS(cantidad);
            signo = IIF(cantidad < 0, -1, 1);
            estado = IIF(conciliacion IS NULL, 'En tránsito', 'Conciliado');
            saldo = saldo + cantidad;
            SUSPEND;
        END
END^

SET TERM ; ^
