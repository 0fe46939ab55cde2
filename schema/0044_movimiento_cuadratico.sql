-- The bank movement of a month by cash-flow account: each active document of the month with
-- lines on a ledger account of one of the company's bank accounts, its net amount on those
-- accounts (positive inflow, negative outflow) and its cash-flow account, or "Sin cuenta
-- cuadrática" when it has none. The cash-flow reconciliation reports read it.
SET TERM ^ ;

CREATE OR ALTER PROCEDURE sp_movimiento_cuadratico (empresa d_llave, periodo d_llave)
RETURNS (id_documento_contable d_llave, fecha DATE, tipo VARCHAR(10), nombre_del_tipo VARCHAR(150),
         numero VARCHAR(45), descripcion VARCHAR(1024), librado VARCHAR(250),
         idf_cuenta_cuadratica VARCHAR(4), cuenta_cuadratica VARCHAR(250), banco NUMERIC(18,2))
AS
BEGIN
    FOR SELECT dc.id_documento_contable, dc.fecha, t.abreviatura, t.nombre, dc.numero,
               dc.descripcion, dc.librado, dc.idf_cuenta_cuadratica,
               COALESCE(q.nombre, 'Sin cuenta cuadrática'),
               (SELECT SUM(d.cantidad) FROM detalles_de_diario d
                 WHERE d.idf_documento_contable = dc.id_documento_contable
                   AND d.idf_cuenta_contable IN (SELECT b.idf_cuenta_contable
                                                   FROM cuentas_bancarias b
                                                  WHERE b.idf_empresa = :empresa))
          FROM documentos_contables dc
          JOIN documentos t ON t.id_documento = dc.idf_documento
          LEFT JOIN cuentas_cuadraticas q ON q.id_cuenta_cuadratica = dc.idf_cuenta_cuadratica
         WHERE dc.idf_periodo_mensual = :periodo AND dc.idf_empresa = :empresa
           AND dc.estado_del_documento = '1'
           AND EXISTS (SELECT 1 FROM detalles_de_diario d
                        JOIN cuentas_bancarias b ON b.idf_cuenta_contable = d.idf_cuenta_contable
                       WHERE d.idf_documento_contable = dc.id_documento_contable
                         AND b.idf_empresa = :empresa)
         ORDER BY dc.fecha, dc.id_documento_contable
          INTO id_documento_contable, fecha, tipo, nombre_del_tipo, numero, descripcion, librado,
               idf_cuenta_cuadratica, cuenta_cuadratica, banco
    DO
        SUSPEND;
END^

SET TERM ; ^
