-- The listing of one account's documents between two dates hands out its rows a calendar month
-- of dates at a time, each month's lines sorted on their own: the listing shows its first page
-- while the later months are read, instead of after one sort of the whole range (the busiest
-- account's year, 24k wide rows). Dates split the range, not the company's months, so a
-- document dated outside its month still comes in date order.

SET TERM ^ ;

CREATE PROCEDURE sp_listado_de_cuenta_por_fechas (empresa d_llave, cuenta VARCHAR(30),
    fecha_inicial DATE, fecha_final DATE)
RETURNS (id_documento_contable d_llave, fecha DATE, tipo_de_documento d_nombre,
         documento VARCHAR(41), nit d_nit, nombre d_nombre, descripcion d_texto,
         debe NUMERIC(18,2), haber NUMERIC(18,2), neto NUMERIC(18,2),
         numero_de_periodo INTEGER, nombre_mes d_nombre)
AS
    DECLARE desde DATE;
    DECLARE hasta DATE;
BEGIN
    IF (fecha_inicial IS NULL OR fecha_final IS NULL) THEN
        EXIT;
    desde = fecha_inicial;
    WHILE (desde <= fecha_final) DO
    BEGIN
        hasta = DATEADD(-1 DAY TO DATEADD(1 MONTH TO DATEADD(1 - EXTRACT(DAY FROM desde) DAY
                                                             TO desde)));
        IF (hasta > fecha_final) THEN
            hasta = fecha_final;
        FOR SELECT dc.id_documento_contable, dc.fecha, t.nombre,
                   TRIM(COALESCE(dc.serie || '-', '') || COALESCE(dc.numero, '')), dc.nit,
                   COALESCE(n.razon_social, n.nombre, dc.nombre),
                   IIF(dc.estado_del_documento = '2', 'ANULADO', dc.descripcion),
                   IIF(dc.estado_del_documento = '2', 0, COALESCE(l.debe, 0)),
                   IIF(dc.estado_del_documento = '2', 0, COALESCE(l.haber, 0)),
                   IIF(dc.estado_del_documento = '2', 0,
                       COALESCE(l.debe, 0) - COALESCE(l.haber, 0)),
                   l.numero_de_periodo, l.nombre_del_periodo
              FROM sp_lineas_de_cuenta_por_fechas(:empresa, :cuenta, :desde, :hasta) l
              JOIN documentos_contables dc ON dc.id_documento_contable = l.idf_documento_contable
              JOIN documentos t ON t.id_documento = dc.idf_documento
              LEFT JOIN nits n ON n.nit = dc.nit
             ORDER BY dc.fecha, dc.secuencia, dc.id_documento_contable, l.id_detalle_de_diario
              INTO id_documento_contable, fecha, tipo_de_documento, documento, nit, nombre,
                   descripcion, debe, haber, neto, numero_de_periodo, nombre_mes
        DO
            SUSPEND;
        desde = hasta + 1;
    END
END^

SET TERM ; ^
