-- Statements of customers or suppliers between two dates and their open documents by age. The
-- openings are the balance functions' (documents strictly before the start date).
SET TERM ^ ;

-- One counterpart (a NIT) or every one of the kind (an empty or null NIT), in one currency and
-- ledger when given (null: all): per counterpart an opening row (apertura 'S', dated on the
-- start, its balance in saldo_anterior), then its charges and payments of the range with the
-- running balance. A single NIT always gets its opening row, known or not.
CREATE PROCEDURE sp_estado_cxx_fechas (empresa d_llave, nit VARCHAR(30), tipo CHAR(1),
    desde DATE, hasta DATE, moneda VARCHAR(3), cxx INTEGER)
RETURNS (nit_cxx VARCHAR(30), razon_social VARCHAR(250), apertura CHAR(1),
         saldo_anterior NUMERIC(18,2), id_documento_contable d_llave, monedas_id VARCHAR(3),
         fecha DATE, documento VARCHAR(120), descripcion_del_documento VARCHAR(1024),
         cargos NUMERIC(18,2), abonos NUMERIC(18,2), retencion_isr NUMERIC(18,2),
         saldo NUMERIC(18,2))
AS
    DECLARE VARIABLE n VARCHAR(30);
BEGIN
    IF (desde IS NULL OR hasta IS NULL) THEN
        EXIT;
    n = NULLIF(f_nit_para_comparar(:nit), '');
    FOR SELECT DISTINCT m.nit FROM v_movimientos_cxx m
         WHERE :n IS NULL AND m.idf_empresa = :empresa AND m.lado = UPPER(:tipo)
           AND (:cxx IS NULL OR m.cxx = CAST(:cxx AS CHAR(1)))
           AND (:moneda IS NULL OR m.idf_moneda = :moneda) AND m.fecha <= :hasta
        UNION
        SELECT :n FROM rdb$database WHERE :n IS NOT NULL
          INTO nit_cxx
    DO
    BEGIN
        razon_social = NULL;
        SELECT COALESCE(razon_social, nombre) FROM nits WHERE nit = :nit_cxx INTO razon_social;
        saldo_anterior = f_saldo_cxx_antes(:empresa, :tipo, :cxx, :nit_cxx, :moneda, :desde, NULL);
        saldo = saldo_anterior;
        apertura = 'S'; id_documento_contable = NULL; monedas_id = moneda; fecha = desde;
        documento = NULL; descripcion_del_documento = 'Saldo anterior';
        cargos = 0; abonos = 0; retencion_isr = 0;
        -- A counterpart of every one with nothing before nor in the range is left out.
        IF (n IS NOT NULL OR saldo_anterior <> 0 OR EXISTS (
                SELECT 1 FROM v_movimientos_cxx m
                 WHERE m.idf_empresa = :empresa AND m.nit = :nit_cxx AND m.lado = UPPER(:tipo)
                   AND (:cxx IS NULL OR m.cxx = CAST(:cxx AS CHAR(1)))
                   AND (:moneda IS NULL OR m.idf_moneda = :moneda)
                   AND m.fecha BETWEEN :desde AND :hasta)) THEN
        BEGIN
            SUSPEND;
            apertura = 'N'; saldo_anterior = 0;
            FOR SELECT m.idf_documento_movimiento, m.idf_moneda, m.fecha,
                       TRIM(t.nombre) || ' ' ||
                           TRIM(COALESCE(NULLIF(TRIM(d.serie), '') || '-', '') || COALESCE(d.numero, '')),
                       d.descripcion, m.cargo, m.abono,
                       IIF(m.cargo <> 0, COALESCE(d.retencion_isr, 0), 0)
                  FROM v_movimientos_cxx m
                  JOIN documentos_contables d ON d.id_documento_contable = m.idf_documento_movimiento
                  JOIN documentos t ON t.id_documento = d.idf_documento
                 WHERE m.idf_empresa = :empresa AND m.nit = :nit_cxx AND m.lado = UPPER(:tipo)
                   AND (:cxx IS NULL OR m.cxx = CAST(:cxx AS CHAR(1)))
                   AND (:moneda IS NULL OR m.idf_moneda = :moneda)
                   AND m.fecha BETWEEN :desde AND :hasta
                 ORDER BY m.fecha, m.idf_documento_movimiento, m.cargo DESC
                  INTO id_documento_contable, monedas_id, fecha, documento,
                       descripcion_del_documento, cargos, abonos, retencion_isr
            DO
            BEGIN
                saldo = saldo + cargos - abonos;
                SUSPEND;
            END
        END
    END
END^

-- The base documents of the kind still open at the end period's last day, with their age in
-- days at that day: 0-30, 31-60, 61-90 and over 90. The schema keeps no due date nor credit
-- term, so a document's age runs from its own date. Every open document up to the end counts,
-- so the balances are the ledger's closing; the start period only names the range.
CREATE PROCEDURE sp_antiguedad_cxx (empresa d_llave, tipo CHAR(1), inicio d_llave, fin d_llave)
RETURNS (nit VARCHAR(30), nombre VARCHAR(250), idf_moneda VARCHAR(3),
         id_documento_contable d_llave, fecha DATE, documento VARCHAR(120), dias INTEGER,
         saldo NUMERIC(18,2), a_30 NUMERIC(18,2), a_60 NUMERIC(18,2), a_90 NUMERIC(18,2),
         mas_de_90 NUMERIC(18,2))
AS
    DECLARE VARIABLE hasta INTEGER;
    DECLARE VARIABLE corte DATE;
BEGIN
    SELECT numero_de_periodo, fin FROM sp_periodos_de_empresa(:empresa)
     WHERE id_periodo_mensual = :fin INTO hasta, corte;
    IF (hasta IS NULL) THEN
        EXIT;
    FOR SELECT m.nit, m.idf_moneda, m.id_documento_contable, SUM(m.cargo - m.abono)
          FROM v_movimientos_cxx m
         WHERE m.idf_empresa = :empresa AND m.lado = UPPER(:tipo)
           AND m.numero_de_periodo <= :hasta
         GROUP BY m.nit, m.idf_moneda, m.id_documento_contable
        HAVING SUM(m.cargo - m.abono) <> 0
          INTO nit, idf_moneda, id_documento_contable, saldo
    DO
    BEGIN
        SELECT d.fecha, TRIM(t.nombre) || ' ' ||
                   TRIM(COALESCE(NULLIF(TRIM(d.serie), '') || '-', '') || COALESCE(d.numero, ''))
          FROM documentos_contables d JOIN documentos t ON t.id_documento = d.idf_documento
         WHERE d.id_documento_contable = :id_documento_contable
          INTO fecha, documento;
        nombre = NULL;
        SELECT COALESCE(razon_social, nombre) FROM nits WHERE nit = :nit INTO nombre;
        dias = DATEDIFF(DAY FROM fecha TO corte);
        a_30 = IIF(dias <= 30, saldo, 0);
        a_60 = IIF(dias BETWEEN 31 AND 60, saldo, 0);
        a_90 = IIF(dias BETWEEN 61 AND 90, saldo, 0);
        mas_de_90 = IIF(dias > 90, saldo, 0);
        SUSPEND;
    END
END^

SET TERM ; ^

SET TERM ^ ;

-- The documents of one counterpart (its NIT on the document or as the customer or supplier of
-- either ledger) between two dates, or between two periods (ids) when no date is given, read
-- month by month. Voided documents are listed with their state.
CREATE PROCEDURE sp_documentos_de_nit (empresa d_llave, nit VARCHAR(30), desde DATE, hasta DATE,
    inicio d_llave, fin d_llave)
RETURNS (tipo_de_documento VARCHAR(120), id_documento_contable d_llave, fecha DATE,
         documento VARCHAR(60), descripcion VARCHAR(1024), valor NUMERIC(18,2),
         estado VARCHAR(10))
AS
    DECLARE VARIABLE n VARCHAR(30);
    DECLARE VARIABLE mes d_llave;
    DECLARE VARIABLE primero INTEGER;
    DECLARE VARIABLE ultimo INTEGER;
BEGIN
    n = f_nit_para_comparar(:nit);
    IF (n IS NULL OR n = '') THEN
        EXIT;
    IF (desde IS NULL) THEN
    BEGIN
        SELECT numero_de_periodo FROM sp_periodos_de_empresa(:empresa)
         WHERE id_periodo_mensual = :inicio INTO primero;
        SELECT numero_de_periodo FROM sp_periodos_de_empresa(:empresa)
         WHERE id_periodo_mensual = :fin INTO ultimo;
        IF (primero IS NULL OR ultimo IS NULL) THEN
            EXIT;
    END
    ELSE IF (hasta IS NULL) THEN
        EXIT;
    FOR SELECT id_periodo_mensual FROM sp_periodos_de_empresa(:empresa)
         WHERE (:desde IS NOT NULL AND inicio <= :hasta AND fin >= :desde)
            OR (:desde IS NULL AND numero_de_periodo BETWEEN :primero AND :ultimo)
          INTO mes
    DO
        FOR SELECT t.nombre, dc.id_documento_contable, dc.fecha,
                   TRIM(COALESCE(NULLIF(TRIM(dc.serie), '') || '-', '') || COALESCE(dc.numero, '')),
                   dc.descripcion, dc.valor,
                   IIF(dc.estado_del_documento = '2', 'Anulado', 'Activo')
              FROM documentos_contables dc
              JOIN documentos t ON t.id_documento = dc.idf_documento
             WHERE dc.idf_periodo_mensual = :mes
               AND (dc.nit = :n OR dc.nit_cxx = :n OR dc.nit2_cxx = :n)
               AND (:desde IS NULL OR dc.fecha BETWEEN :desde AND :hasta)
              INTO tipo_de_documento, id_documento_contable, fecha, documento, descripcion, valor,
                   estado
        DO
            SUSPEND;
END^

SET TERM ; ^
