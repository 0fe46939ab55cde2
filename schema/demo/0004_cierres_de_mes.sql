-- January to June are closed: each month's balances are its own movements plus the balances
-- stored for the month before, so every account that once moved is carried on.
SET TERM ^ ;
EXECUTE BLOCK AS
    DECLARE e VARCHAR(20);
    DECLARE pm VARCHAR(20);
    DECLARE anterior VARCHAR(20);
BEGIN
    e = (SELECT id_empresa FROM empresas WHERE nit = '5829417-1');
    FOR SELECT pm.id_periodo_mensual FROM periodos_mensuales pm
        JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
        WHERE pa.idf_empresa = :e AND pa.ano = '2024' AND pm.correlativo <= 6
        ORDER BY pm.correlativo
        INTO pm
    DO
    BEGIN
        INSERT INTO saldos_mensuales (idf_periodo_mensual, idf_cuenta_contable, saldo)
        SELECT :pm, dd.idf_cuenta_contable, SUM(COALESCE(dd.cantidad, 0))
        FROM detalles_de_diario dd
        JOIN documentos_contables dc ON dc.id_documento_contable = dd.idf_documento_contable
        WHERE dc.idf_periodo_mensual = :pm
        GROUP BY dd.idf_cuenta_contable;
        IF (anterior IS NOT NULL) THEN
        BEGIN
            UPDATE saldos_mensuales s
            SET saldo = s.saldo + (SELECT p.saldo FROM saldos_mensuales p
                                   WHERE p.idf_periodo_mensual = :anterior
                                     AND p.idf_cuenta_contable = s.idf_cuenta_contable)
            WHERE s.idf_periodo_mensual = :pm
              AND EXISTS (SELECT 1 FROM saldos_mensuales p
                          WHERE p.idf_periodo_mensual = :anterior
                            AND p.idf_cuenta_contable = s.idf_cuenta_contable);
            INSERT INTO saldos_mensuales (idf_periodo_mensual, idf_cuenta_contable, saldo)
            SELECT :pm, p.idf_cuenta_contable, p.saldo FROM saldos_mensuales p
            WHERE p.idf_periodo_mensual = :anterior
              AND NOT EXISTS (SELECT 1 FROM saldos_mensuales s
                              WHERE s.idf_periodo_mensual = :pm
                                AND s.idf_cuenta_contable = p.idf_cuenta_contable);
        END
        UPDATE periodos_mensuales SET periodo_abierto = 'N' WHERE id_periodo_mensual = :pm;
        anterior = pm;
    END
END^
SET TERM ; ^
