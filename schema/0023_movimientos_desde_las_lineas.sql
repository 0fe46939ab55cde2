-- The books already written: every line's amount is debit minus credit, the movement totals
-- start from the lines (one row per month and account), and the stored balances of closed
-- months get their month's debe and haber.
UPDATE detalles_de_diario SET cantidad = NULL
 WHERE cantidad IS DISTINCT FROM COALESCE(debe, 0) - COALESCE(haber, 0);

INSERT INTO movimientos_de_cuentas (idf_empresa, idf_periodo_mensual, idf_cuenta_contable,
    debe, haber)
SELECT dc.idf_empresa, dc.idf_periodo_mensual, dd.idf_cuenta_contable,
       SUM(COALESCE(dd.debe, 0)), SUM(COALESCE(dd.haber, 0))
  FROM documentos_contables dc
  JOIN detalles_de_diario dd ON dd.idf_documento_contable = dc.id_documento_contable
 WHERE dd.idf_cuenta_contable IS NOT NULL
 GROUP BY dc.idf_empresa, dc.idf_periodo_mensual, dd.idf_cuenta_contable;

UPDATE saldos_mensuales s
   SET debe = COALESCE((SELECT SUM(m.debe) FROM movimientos_de_cuentas m
                         WHERE m.idf_periodo_mensual = s.idf_periodo_mensual
                           AND m.idf_cuenta_contable = s.idf_cuenta_contable), 0),
       haber = COALESCE((SELECT SUM(m.haber) FROM movimientos_de_cuentas m
                          WHERE m.idf_periodo_mensual = s.idf_periodo_mensual
                            AND m.idf_cuenta_contable = s.idf_cuenta_contable), 0);
