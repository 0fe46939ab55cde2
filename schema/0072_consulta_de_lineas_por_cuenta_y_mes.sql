-- The journal-line query with an account range reads only those accounts' lines: account by
-- account, month by month of the company, through the lines' index by account, month, state
-- and date (every month, since a document may be dated outside its month). Without accounts it
-- reads as before, by the filters the engine can start from. The window sorts what comes back.

SET TERM ^ ;

-- Journal lines of the company by the query's filters, each null when not given: an account
-- range by stored code (the last account with the accounts under it), a period, dates, a text
-- in the line's or the document's description, an amount on either side and the document's
-- NIT; with what orders them (the period's number in its year, the line's time mark).
CREATE PROCEDURE sp_consulta_de_detalles (empresa d_llave, cuenta_inicial VARCHAR(30),
    cuenta_final VARCHAR(30), mes d_llave, fecha_desde DATE, fecha_hasta DATE,
    texto VARCHAR(250), monto NUMERIC(18,2), nit_del_documento VARCHAR(20))
RETURNS (id_documento_contable d_llave, fecha DATE, abreviatura VARCHAR(10), serie VARCHAR(20),
         numero VARCHAR(20), nit VARCHAR(20), secuencia INTEGER, periodo VARCHAR(12),
         cuenta VARCHAR(30), nombre_de_la_cuenta d_nombre, descripcion d_texto,
         debe NUMERIC(18,2), haber NUMERIC(18,2), correlativo SMALLINT, marca_de_tiempo CHAR(17),
         id_detalle_de_diario d_llave)
AS
    DECLARE id_cuenta d_llave;
    DECLARE id_mes d_llave;
    DECLARE desde DATE;
    DECLARE hasta DATE;
BEGIN
    IF (cuenta_inicial IS NULL) THEN
    BEGIN
        FOR SELECT dc.id_documento_contable, dc.fecha, t.abreviatura, dc.serie, dc.numero,
                   dc.nit, dc.secuencia, LPAD(pm.correlativo, 2, '0') || '/' || TRIM(pa.ano),
                   c.cuenta, c.nombre_de_la_cuenta, COALESCE(dd.descripcion, ''),
                   COALESCE(dd.debe, 0), COALESCE(dd.haber, 0), pm.correlativo,
                   dd.marca_de_tiempo, dd.id_detalle_de_diario
              FROM detalles_de_diario dd
              JOIN documentos_contables dc ON dc.id_documento_contable = dd.idf_documento_contable
              JOIN cuentas_contables c ON c.id_cuenta_contable = dd.idf_cuenta_contable
              JOIN documentos t ON t.id_documento = dc.idf_documento
              JOIN periodos_mensuales pm ON pm.id_periodo_mensual = dc.idf_periodo_mensual
              JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
             WHERE dc.idf_empresa = :empresa
               AND (:mes IS NULL OR dc.idf_periodo_mensual = :mes)
               AND (:fecha_desde IS NULL OR dc.fecha >= :fecha_desde)
               AND (:fecha_hasta IS NULL OR dc.fecha <= :fecha_hasta)
               AND (:texto IS NULL OR dd.descripcion CONTAINING :texto
                    OR dc.descripcion CONTAINING :texto)
               AND (:monto IS NULL OR dd.debe = :monto OR dd.haber = :monto)
               AND (:nit_del_documento IS NULL OR dc.nit = :nit_del_documento)
              INTO id_documento_contable, fecha, abreviatura, serie, numero, nit, secuencia,
                   periodo, cuenta, nombre_de_la_cuenta, descripcion, debe, haber, correlativo,
                   marca_de_tiempo, id_detalle_de_diario
        DO
            SUSPEND;
        EXIT;
    END
    -- A date given on one side only leaves the other open; either keeps undated documents out.
    desde = COALESCE(fecha_desde, CAST('0001-01-01' AS DATE));
    hasta = COALESCE(fecha_hasta, CAST('9999-12-31' AS DATE));
    FOR SELECT c.id_cuenta_contable, c.cuenta, c.nombre_de_la_cuenta
          FROM cuentas_contables c
         WHERE c.idf_empresa = :empresa AND c.cuenta >= :cuenta_inicial
           AND (c.cuenta <= :cuenta_final OR c.cuenta STARTING WITH :cuenta_final)
          INTO id_cuenta, cuenta, nombre_de_la_cuenta
    DO
        FOR SELECT pm.id_periodo_mensual, pm.correlativo,
                   LPAD(pm.correlativo, 2, '0') || '/' || TRIM(pa.ano)
              FROM periodos_anuales pa
              JOIN periodos_mensuales pm ON pm.idf_periodo_anual = pa.id_periodo_anual
             WHERE pa.idf_empresa = :empresa
               AND (:mes IS NULL OR pm.id_periodo_mensual = :mes)
              INTO id_mes, correlativo, periodo
        DO
        BEGIN
            IF (fecha_desde IS NULL AND fecha_hasta IS NULL) THEN
                FOR SELECT dc.id_documento_contable, dc.fecha, t.abreviatura, dc.serie,
                           dc.numero, dc.nit, dc.secuencia, COALESCE(dd.descripcion, ''),
                           COALESCE(dd.debe, 0), COALESCE(dd.haber, 0), dd.marca_de_tiempo,
                           dd.id_detalle_de_diario
                      FROM detalles_de_diario dd
                      JOIN documentos_contables dc
                        ON dc.id_documento_contable = dd.idf_documento_contable
                      JOIN documentos t ON t.id_documento = dc.idf_documento
                     WHERE dd.idf_cuenta_contable = :id_cuenta AND dd.idf_periodo_mensual = :id_mes
                       AND (:texto IS NULL OR dd.descripcion CONTAINING :texto
                            OR dc.descripcion CONTAINING :texto)
                       AND (:monto IS NULL OR dd.debe = :monto OR dd.haber = :monto)
                       AND (:nit_del_documento IS NULL OR dc.nit = :nit_del_documento)
                      INTO id_documento_contable, fecha, abreviatura, serie, numero, nit,
                           secuencia, descripcion, debe, haber, marca_de_tiempo,
                           id_detalle_de_diario
                DO
                    SUSPEND;
            ELSE
                -- Both states, so the dates bound the index.
                FOR SELECT dc.id_documento_contable, dc.fecha, t.abreviatura, dc.serie,
                           dc.numero, dc.nit, dc.secuencia, COALESCE(dd.descripcion, ''),
                           COALESCE(dd.debe, 0), COALESCE(dd.haber, 0), dd.marca_de_tiempo,
                           dd.id_detalle_de_diario
                      FROM detalles_de_diario dd
                      JOIN documentos_contables dc
                        ON dc.id_documento_contable = dd.idf_documento_contable
                      JOIN documentos t ON t.id_documento = dc.idf_documento
                     WHERE dd.idf_cuenta_contable = :id_cuenta AND dd.idf_periodo_mensual = :id_mes
                       AND dd.estado_del_documento IN ('1', '2')
                       AND dd.fecha BETWEEN :desde AND :hasta
                       AND (:texto IS NULL OR dd.descripcion CONTAINING :texto
                            OR dc.descripcion CONTAINING :texto)
                       AND (:monto IS NULL OR dd.debe = :monto OR dd.haber = :monto)
                       AND (:nit_del_documento IS NULL OR dc.nit = :nit_del_documento)
                      INTO id_documento_contable, fecha, abreviatura, serie, numero, nit,
                           secuencia, descripcion, debe, haber, marca_de_tiempo,
                           id_detalle_de_diario
                DO
                    SUSPEND;
        END
END^

SET TERM ; ^
