-- The journals sorted every line of the range before handing out the first, so a year's book
-- showed nothing for seconds. This one reads the months in order, each month's documents in the
-- book's order (one month's documents sorted, never the range's lines), then each document's
-- lines, and hands out every line as it is read: the first page shows at once.
SET TERM ^ ;

-- The lines of a range of months for the journals: every document of each month with its lines
-- in entry order (a document without lines, a voided one, keeps one row at zero). By number:
-- entry number, date, key; by date ("S"): date, entry number, key.
CREATE PROCEDURE sp_libro_diario (empresa d_llave, inicio d_llave, fin d_llave,
    por_fecha CHAR(1))
RETURNS (numero_de_periodo INTEGER, periodo d_nombre, id_documento_contable d_llave,
         secuencia INTEGER, fecha DATE, tipo d_nombre, documento VARCHAR(41), nit d_nit,
         nombre d_nombre, descripcion d_texto, estado_del_documento CHAR(1),
         cuenta VARCHAR(30), nombre_de_la_cuenta d_nombre, detalle d_texto,
         debe NUMERIC(18,2), haber NUMERIC(18,2), id_detalle_de_diario d_llave)
AS
    DECLARE periodo_mensual d_llave;
    DECLARE lineas INTEGER;
BEGIN
    FOR SELECT r.id_periodo_mensual, r.numero_de_periodo, pm.nombre
          FROM sp_periodos_del_rango(:empresa, :inicio, :fin) r
          JOIN periodos_mensuales pm ON pm.id_periodo_mensual = r.id_periodo_mensual
         ORDER BY r.numero_de_periodo
          INTO periodo_mensual, numero_de_periodo, periodo
    DO
        -- The order is an expression, so the month's documents are sorted, never walked
        -- through an index over the whole table.
        FOR SELECT dc.id_documento_contable, dc.secuencia, dc.fecha, d.nombre,
                   TRIM(COALESCE(dc.serie, '') || ' ' || COALESCE(dc.numero, '')), dc.nit,
                   dc.nombre, dc.descripcion, dc.estado_del_documento
              FROM documentos_contables dc
              LEFT JOIN documentos d ON d.id_documento = dc.idf_documento
             WHERE dc.idf_periodo_mensual = :periodo_mensual
             ORDER BY IIF(:por_fecha = 'S', dc.fecha, NULL), dc.secuencia, dc.fecha,
                      dc.id_documento_contable
              INTO id_documento_contable, secuencia, fecha, tipo, documento, nit, nombre,
                   descripcion, estado_del_documento
        DO
        BEGIN
            lineas = 0;
            -- Sorted by an expression of the key: ordered by the key itself the engine walks
            -- the lines' primary index from the start for every document.
            FOR SELECT dd.id_detalle_de_diario, dd.descripcion, COALESCE(dd.debe, 0),
                       COALESCE(dd.haber, 0), c.cuenta, c.nombre_de_la_cuenta
                  FROM detalles_de_diario dd
                  LEFT JOIN cuentas_contables c ON c.id_cuenta_contable = dd.idf_cuenta_contable
                 WHERE dd.idf_documento_contable = :id_documento_contable
                 ORDER BY dd.id_detalle_de_diario || ''
                  INTO id_detalle_de_diario, detalle, debe, haber, cuenta, nombre_de_la_cuenta
            DO
            BEGIN
                lineas = lineas + 1;
                SUSPEND;
            END
            IF (lineas = 0) THEN
            BEGIN
                id_detalle_de_diario = NULL;
                detalle = NULL;
                cuenta = NULL;
                nombre_de_la_cuenta = NULL;
                debe = 0;
                haber = 0;
                SUSPEND;
            END
        END
END^

SET TERM ; ^
