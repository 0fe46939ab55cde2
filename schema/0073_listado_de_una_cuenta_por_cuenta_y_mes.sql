-- The listing of one account's documents between two dates reads only that account's lines
-- dated in the range: month by month of the company (a document may be dated outside its
-- month) through the lines' index by account, month, state and date. A procedure hands the
-- lines to the listing's joins, so the engine cannot start from every line of the account.

SET TERM ^ ;

-- The lines of the company's account of a code dated from one day to another, of active and
-- voided documents, each with its month (number and name).
CREATE PROCEDURE sp_lineas_de_cuenta_por_fechas (empresa d_llave, cuenta VARCHAR(30),
    fecha_inicial DATE, fecha_final DATE)
RETURNS (id_detalle_de_diario d_llave, idf_documento_contable d_llave,
         idf_periodo_mensual d_llave, numero_de_periodo INTEGER, nombre_del_periodo d_nombre,
         debe NUMERIC(18,2), haber NUMERIC(18,2))
AS
    DECLARE id_cuenta d_llave;
BEGIN
    SELECT c.id_cuenta_contable FROM cuentas_contables c
     WHERE c.idf_empresa = :empresa AND c.cuenta = :cuenta
      INTO id_cuenta;
    IF (id_cuenta IS NULL OR fecha_inicial IS NULL OR fecha_final IS NULL) THEN
        EXIT;
    FOR SELECT p.id_periodo_mensual, p.numero_de_periodo, pm.nombre
          FROM sp_periodos_de_empresa(:empresa) p
          JOIN periodos_mensuales pm ON pm.id_periodo_mensual = p.id_periodo_mensual
          INTO idf_periodo_mensual, numero_de_periodo, nombre_del_periodo
    DO
        FOR SELECT d.id_detalle_de_diario, d.idf_documento_contable, d.debe, d.haber
              FROM detalles_de_diario d
             WHERE d.idf_cuenta_contable = :id_cuenta
               AND d.idf_periodo_mensual = :idf_periodo_mensual
               AND d.estado_del_documento IN ('1', '2')
               AND d.fecha BETWEEN :fecha_inicial AND :fecha_final
              INTO id_detalle_de_diario, idf_documento_contable, debe, haber
        DO
            SUSPEND;
END^

SET TERM ; ^
