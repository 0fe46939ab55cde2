-- The statements of every counterpart read the company's movements once, by NIT and date, and
-- carry each opening along: asked per counterpart (its balance, whether it moved, its rows), the
-- statements of 500 customers ran three statements each. One NIT is read as before.
SET TERM ^ ;

CREATE OR ALTER PROCEDURE sp_estado_cxx_fechas (empresa d_llave, nit VARCHAR(30), tipo CHAR(1),
    desde DATE, hasta DATE, moneda VARCHAR(3), cxx INTEGER)
RETURNS (nit_cxx VARCHAR(30), razon_social VARCHAR(250), apertura CHAR(1),
         saldo_anterior NUMERIC(18,2), id_documento_contable d_llave, monedas_id VARCHAR(3),
         fecha DATE, documento VARCHAR(120), descripcion_del_documento VARCHAR(1024),
         cargos NUMERIC(18,2), abonos NUMERIC(18,2), retencion_isr NUMERIC(18,2),
         saldo NUMERIC(18,2))
AS
    DECLARE VARIABLE n VARCHAR(30);
    DECLARE VARIABLE m_nit VARCHAR(30);
    DECLARE VARIABLE m_fecha DATE;
    DECLARE VARIABLE m_cargo NUMERIC(18,2);
    DECLARE VARIABLE m_abono NUMERIC(18,2);
    DECLARE VARIABLE m_documento d_llave;
    DECLARE VARIABLE m_moneda VARCHAR(3);
    DECLARE VARIABLE pendiente SMALLINT;
BEGIN
    IF (desde IS NULL OR hasta IS NULL) THEN
        EXIT;
    n = NULLIF(f_nit_para_comparar(:nit), '');
    IF (n IS NOT NULL) THEN
    BEGIN
        -- One NIT always gets its opening row, known or not.
        nit_cxx = n;
        razon_social = NULL;
        SELECT COALESCE(razon_social, nombre) FROM nits WHERE nit = :nit_cxx INTO razon_social;
        saldo_anterior = f_saldo_cxx_antes(:empresa, :tipo, :cxx, :nit_cxx, :moneda, :desde, NULL);
        saldo = saldo_anterior;
        apertura = 'S'; id_documento_contable = NULL; monedas_id = moneda; fecha = desde;
        documento = NULL; descripcion_del_documento = 'Saldo anterior';
        cargos = 0; abonos = 0; retencion_isr = 0;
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
        EXIT;
    END
    -- Every counterpart of the kind: the movements before the start add up to its opening; its
    -- opening row goes out before its first movement of the range, or alone after its last
    -- movement when it has none in the range and the opening is not zero. A counterpart with
    -- nothing before nor in the range is left out.
    nit_cxx = NULL;
    pendiente = 0;
    FOR SELECT m.nit, m.idf_documento_movimiento, m.idf_moneda, m.fecha, m.cargo, m.abono
          FROM v_movimientos_cxx m
         WHERE m.idf_empresa = :empresa AND m.lado = UPPER(:tipo) AND m.nit IS NOT NULL
           AND (:cxx IS NULL OR m.cxx = CAST(:cxx AS CHAR(1)))
           AND (:moneda IS NULL OR m.idf_moneda = :moneda) AND m.fecha <= :hasta
         ORDER BY m.nit, m.fecha, m.idf_documento_movimiento, m.cargo DESC
          INTO m_nit, m_documento, m_moneda, m_fecha, m_cargo, m_abono
    DO
    BEGIN
        IF (m_nit IS DISTINCT FROM nit_cxx) THEN
        BEGIN
            IF (pendiente = 1 AND saldo_anterior <> 0) THEN
            BEGIN
                apertura = 'S'; id_documento_contable = NULL; monedas_id = moneda; fecha = desde;
                documento = NULL; descripcion_del_documento = 'Saldo anterior';
                cargos = 0; abonos = 0; retencion_isr = 0; saldo = saldo_anterior;
                SUSPEND;
            END
            nit_cxx = m_nit;
            razon_social = NULL;
            SELECT COALESCE(razon_social, nombre) FROM nits WHERE nit = :nit_cxx INTO razon_social;
            saldo_anterior = 0;
            pendiente = 1;
        END
        IF (m_fecha < desde) THEN
            saldo_anterior = saldo_anterior + m_cargo - m_abono;
        ELSE
        BEGIN
            IF (pendiente = 1) THEN
            BEGIN
                apertura = 'S'; id_documento_contable = NULL; monedas_id = moneda; fecha = desde;
                documento = NULL; descripcion_del_documento = 'Saldo anterior';
                cargos = 0; abonos = 0; retencion_isr = 0; saldo = saldo_anterior;
                SUSPEND;
                pendiente = 0;
                saldo_anterior = 0;
            END
            apertura = 'N'; id_documento_contable = m_documento; monedas_id = m_moneda;
            fecha = m_fecha; cargos = m_cargo; abonos = m_abono;
            SELECT TRIM(t.nombre) || ' ' ||
                       TRIM(COALESCE(NULLIF(TRIM(d.serie), '') || '-', '') || COALESCE(d.numero, '')),
                   d.descripcion, IIF(:m_cargo <> 0, COALESCE(d.retencion_isr, 0), 0)
              FROM documentos_contables d JOIN documentos t ON t.id_documento = d.idf_documento
             WHERE d.id_documento_contable = :m_documento
              INTO documento, descripcion_del_documento, retencion_isr;
            saldo = saldo + cargos - abonos;
            SUSPEND;
        END
    END
    IF (pendiente = 1 AND saldo_anterior <> 0) THEN
    BEGIN
        apertura = 'S'; id_documento_contable = NULL; monedas_id = moneda; fecha = desde;
        documento = NULL; descripcion_del_documento = 'Saldo anterior';
        cargos = 0; abonos = 0; retencion_isr = 0; saldo = saldo_anterior;
        SUSPEND;
    END
END^

SET TERM ; ^

-- The ages come by counterpart: its name is looked up once, not for each open document.
SET TERM ^ ;

CREATE OR ALTER PROCEDURE sp_antiguedad_cxx (empresa d_llave, tipo CHAR(1), inicio d_llave, fin d_llave)
RETURNS (nit VARCHAR(30), nombre VARCHAR(250), idf_moneda VARCHAR(3),
         id_documento_contable d_llave, fecha DATE, documento VARCHAR(120), dias INTEGER,
         saldo NUMERIC(18,2), a_30 NUMERIC(18,2), a_60 NUMERIC(18,2), a_90 NUMERIC(18,2),
         mas_de_90 NUMERIC(18,2))
AS
    DECLARE VARIABLE hasta INTEGER;
    DECLARE VARIABLE corte DATE;
    DECLARE VARIABLE anterior VARCHAR(30);
    DECLARE VARIABLE primero SMALLINT;
BEGIN
    SELECT numero_de_periodo, fin FROM sp_periodos_de_empresa(:empresa)
     WHERE id_periodo_mensual = :fin INTO hasta, corte;
    IF (hasta IS NULL) THEN
        EXIT;
    primero = 1;
    FOR SELECT m.nit, m.idf_moneda, m.id_documento_contable, SUM(m.cargo - m.abono)
          FROM v_movimientos_cxx m
         WHERE m.idf_empresa = :empresa AND m.lado = UPPER(:tipo)
           AND m.numero_de_periodo <= :hasta
         GROUP BY m.nit, m.idf_moneda, m.id_documento_contable
        HAVING SUM(m.cargo - m.abono) <> 0
         ORDER BY 1, 2, 3
          INTO nit, idf_moneda, id_documento_contable, saldo
    DO
    BEGIN
        SELECT d.fecha, TRIM(t.nombre) || ' ' ||
                   TRIM(COALESCE(NULLIF(TRIM(d.serie), '') || '-', '') || COALESCE(d.numero, ''))
          FROM documentos_contables d JOIN documentos t ON t.id_documento = d.idf_documento
         WHERE d.id_documento_contable = :id_documento_contable
          INTO fecha, documento;
        IF (primero = 1 OR nit IS DISTINCT FROM anterior) THEN
        BEGIN
            nombre = NULL;
            SELECT COALESCE(razon_social, nombre) FROM nits WHERE nit = :nit INTO nombre;
            anterior = nit;
            primero = 0;
        END
        dias = DATEDIFF(DAY FROM fecha TO corte);
        a_30 = IIF(dias <= 30, saldo, 0);
        a_60 = IIF(dias BETWEEN 31 AND 60, saldo, 0);
        a_90 = IIF(dias BETWEEN 61 AND 90, saldo, 0);
        mas_de_90 = IIF(dias > 90, saldo, 0);
        SUSPEND;
    END
END^

SET TERM ; ^
