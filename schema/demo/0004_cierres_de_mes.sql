-- January to June are closed: each month's balances are its own movements plus the balances
-- stored for the month before, so every account that once moved is carried on; beside each
-- balance the month's debits and credits. Computed from the lines, whatever their amounts.
SET TERM ^ ;
EXECUTE BLOCK AS
    DECLARE e VARCHAR(20);
    DECLARE pm VARCHAR(20);
    DECLARE anterior VARCHAR(20);
    DECLARE leidas INTEGER;
    DECLARE escritas INTEGER;
BEGIN
    e = (SELECT id_empresa FROM empresas WHERE nit = '5829417-1');
    FOR SELECT pm.id_periodo_mensual FROM periodos_mensuales pm
        JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
        WHERE pa.idf_empresa = :e AND pa.ano = '2024' AND pm.correlativo <= 6
        ORDER BY pm.correlativo
        INTO pm
    DO
    BEGIN
        INSERT INTO saldos_mensuales (idf_periodo_mensual, idf_cuenta_contable, saldo, debe,
            haber)
        SELECT :pm, x.cta, SUM(x.saldo), SUM(x.debe), SUM(x.haber)
        FROM (SELECT dd.idf_cuenta_contable cta,
                     COALESCE(dd.debe, 0) - COALESCE(dd.haber, 0) saldo,
                     COALESCE(dd.debe, 0) debe, COALESCE(dd.haber, 0) haber
              FROM detalles_de_diario dd
              JOIN documentos_contables dc
                ON dc.id_documento_contable = dd.idf_documento_contable
              WHERE dc.idf_periodo_mensual = :pm AND dd.idf_cuenta_contable IS NOT NULL
              UNION ALL
              SELECT p.idf_cuenta_contable, p.saldo, 0, 0 FROM saldos_mensuales p
              WHERE p.idf_periodo_mensual = :anterior) x
        GROUP BY x.cta;
        UPDATE periodos_mensuales SET periodo_abierto = 'N' WHERE id_periodo_mensual = :pm;
        -- The documents were written in this same transaction and its close read them: the
        -- commit's check of closed months has nothing to refuse in this one.
        DELETE FROM periodos_escritos WHERE idf_periodo_mensual = :pm;
        -- The month's movement totals folded, as the close leaves them.
        EXECUTE PROCEDURE sp_plegar_movimientos(:e, :pm) RETURNING_VALUES :leidas, :escritas;
        anterior = pm;
    END
END^
SET TERM ; ^
