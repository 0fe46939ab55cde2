-- A bank account's reconciliation at the end of a month: first the balance per books (the
-- account's opening plus its ledger account's lines up to the month's last day), then every
-- document up to that day not reconciled by that month (its reconciliation month, when any,
-- comes later): the cheques and withdrawals still in circulation (section 2, the amount added
-- back) and the deposits in transit (section 3, the amount taken off), each with the days it
-- has been outstanding. The balance per bank is the books' plus section 2 less section 3. An
-- account of another company, or a month that is not the company's, gives no row.
SET TERM ^ ;

CREATE OR ALTER PROCEDURE sp_conciliacion_bancaria (empresa d_llave, cuenta d_llave,
    periodo d_llave)
RETURNS (seccion INTEGER, nombre_seccion VARCHAR(40), fecha DATE, tipo VARCHAR(10),
         numero VARCHAR(45), descripcion VARCHAR(1024), librado VARCHAR(250),
         importe NUMERIC(18,2), dias INTEGER, id_documento_contable d_llave,
         cuentabancaria VARCHAR(30), cuentasbancarias_nombre VARCHAR(250), fin_del_mes DATE)
AS
    DECLARE VARIABLE contable d_llave;
    DECLARE VARIABLE desde DATE;
    DECLARE VARIABLE numero_mes INTEGER;
    DECLARE VARIABLE mes d_llave;
    DECLARE VARIABLE cantidad NUMERIC(18,2);
    DECLARE VARIABLE conciliado INTEGER;
BEGIN
    SELECT cuentabancaria, nombre, idf_cuenta_contable, fecha_saldo_inicial
      FROM cuentas_bancarias WHERE id_cuentabancaria = :cuenta AND idf_empresa = :empresa
      INTO cuentabancaria, cuentasbancarias_nombre, contable, desde;
    IF (ROW_COUNT = 0) THEN
        EXIT;
    SELECT numero_de_periodo, fin FROM sp_periodos_de_empresa(:empresa)
     WHERE id_periodo_mensual = :periodo
      INTO numero_mes, fin_del_mes;
    IF (ROW_COUNT = 0) THEN
        EXIT;
    seccion = 1; nombre_seccion = 'Saldo según libros'; fecha = fin_del_mes; tipo = NULL;
    numero = NULL; descripcion = 'Saldo según libros'; librado = NULL; dias = NULL;
    id_documento_contable = NULL;
    importe = f_saldo_cuenta_bancaria(:cuenta, :fin_del_mes);
    SUSPEND;
    FOR SELECT id_periodo_mensual FROM sp_periodos_de_empresa(:empresa)
         WHERE inicio <= :fin_del_mes AND (:desde IS NULL OR fin >= :desde)
         ORDER BY inicio
          INTO mes
    DO
        FOR SELECT t.abreviatura, dc.numero, dc.descripcion, dc.librado, dc.fecha,
                   dc.id_documento_contable,
                   IIF(dc.idf_periodo_conciliacion IS NOT NULL AND
                       (SELECT p.numero_de_periodo FROM v_periodos_mensuales p
                         WHERE p.id_periodo_mensual = dc.idf_periodo_conciliacion) <= :numero_mes,
                       1, 0),
                   (SELECT SUM(d.cantidad) FROM detalles_de_diario d
                     WHERE d.idf_documento_contable = dc.id_documento_contable
                       AND d.idf_cuenta_contable = :contable)
              FROM documentos_contables dc
              JOIN documentos t ON t.id_documento = dc.idf_documento
             WHERE dc.idf_periodo_mensual = :mes AND dc.estado_del_documento = '1'
               AND dc.fecha <= :fin_del_mes AND (:desde IS NULL OR dc.fecha >= :desde)
               AND EXISTS (SELECT 1 FROM detalles_de_diario d
                            WHERE d.idf_documento_contable = dc.id_documento_contable
                              AND d.idf_cuenta_contable = :contable)
             ORDER BY dc.fecha, dc.id_documento_contable
              INTO tipo, numero, descripcion, librado, fecha, id_documento_contable, conciliado,
                   cantidad
        DO
        BEGIN
            IF (conciliado = 0 AND cantidad <> 0) THEN
            BEGIN
                seccion = IIF(cantidad < 0, 2, 3);
                nombre_seccion = IIF(cantidad < 0, '(+) Cheques y retiros en circulación',
                                     '(-) Depósitos en tránsito');
                importe = ABS(cantidad);
                dias = DATEDIFF(DAY FROM fecha TO fin_del_mes);
                SUSPEND;
            END
        END
END^

SET TERM ; ^
