-- The journal's account codes and names can be left to the report: with nombres_de_cuentas 'N'
-- each line gives its account's key in id_cuenta_contable and no code or name, so the chart is
-- not looked up once per line. Left out, the rows and their order are those of before; the key
-- comes before orden, which stays last.

SET TERM ^ ;

CREATE OR ALTER PROCEDURE sp_libro_diario (empresa d_llave, inicio d_llave, fin d_llave,
    por_fecha CHAR(1), parte INTEGER = 1, partes INTEGER = 1,
    nombres_de_cuentas CHAR(1) = 'S')
RETURNS (numero_de_periodo INTEGER, periodo VARCHAR(150),
         id_documento_contable VARCHAR(20) CHARACTER SET ASCII, secuencia INTEGER, fecha DATE,
         tipo VARCHAR(150), documento VARCHAR(41), nit VARCHAR(20), nombre VARCHAR(150),
         descripcion VARCHAR(250), estado_del_documento CHAR(1), cuenta VARCHAR(30),
         nombre_de_la_cuenta VARCHAR(150), detalle VARCHAR(250), debe NUMERIC(18,2),
         haber NUMERIC(18,2), id_detalle_de_diario VARCHAR(20) CHARACTER SET ASCII,
         id_cuenta_contable VARCHAR(20) CHARACTER SET ASCII, orden INTEGER)
AS
    DECLARE periodo_mensual VARCHAR(20) CHARACTER SET ASCII;
    DECLARE lineas INTEGER;
    DECLARE esta_parte INTEGER;
    DECLARE de_partes INTEGER;
BEGIN
    esta_parte = COALESCE(parte, 1);
    de_partes = COALESCE(partes, 1);
    IF (esta_parte < 1 OR esta_parte > de_partes) THEN
        EXIT;
    orden = 0;
    FOR SELECT r.id_periodo_mensual, r.numero_de_periodo, pm.nombre
          FROM sp_periodos_del_rango(:empresa, :inicio, :fin) r
          JOIN periodos_mensuales pm ON pm.id_periodo_mensual = r.id_periodo_mensual
         ORDER BY r.numero_de_periodo
          INTO periodo_mensual, numero_de_periodo, periodo
    DO
    BEGIN
        -- Part p of n takes every n-th month from the p-th on; the others are not read.
        orden = orden + 1;
        IF (MOD(orden - 1, de_partes) = esta_parte - 1) THEN
            -- The month's documents are sorted by their keys alone (the order is an expression,
            -- so never walked through an index over the whole table) and each is read once by
            -- its record key after the sort: sorting the documents with their texts wrote every
            -- text at its full declared length into the sort. Outer joins keep that order; every
            -- document has its type.
            FOR SELECT dc.id_documento_contable, dc.secuencia, dc.fecha, d.nombre,
                       TRIM(COALESCE(dc.serie, '') || ' ' || COALESCE(dc.numero, '')), dc.nit,
                       dc.nombre, dc.descripcion, dc.estado_del_documento
                  FROM (SELECT dc.rdb$db_key llave
                          FROM documentos_contables dc
                         WHERE dc.idf_periodo_mensual = :periodo_mensual
                         ORDER BY IIF(:por_fecha = 'S', dc.fecha, NULL), dc.secuencia, dc.fecha,
                                  dc.id_documento_contable) o
                  LEFT JOIN documentos_contables dc ON dc.rdb$db_key = o.llave
                  LEFT JOIN documentos d ON d.id_documento = dc.idf_documento
                  INTO id_documento_contable, secuencia, fecha, tipo, documento, nit, nombre,
                       descripcion, estado_del_documento
            DO
            BEGIN
                lineas = 0;
                -- Sorted by an expression of the key: ordered by the key itself the engine walks
                -- the lines' primary index from the start for every document.
                FOR SELECT dd.id_detalle_de_diario, dd.descripcion, COALESCE(dd.debe, 0),
                           COALESCE(dd.haber, 0), c.cuenta, c.nombre_de_la_cuenta,
                           dd.idf_cuenta_contable
                      FROM detalles_de_diario dd
                      LEFT JOIN cuentas_contables c ON :nombres_de_cuentas IS DISTINCT FROM 'N'
                                                 AND c.id_cuenta_contable = dd.idf_cuenta_contable
                     WHERE dd.idf_documento_contable = :id_documento_contable
                     ORDER BY dd.id_detalle_de_diario || ''
                      INTO id_detalle_de_diario, detalle, debe, haber, cuenta, nombre_de_la_cuenta,
                           id_cuenta_contable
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
                    id_cuenta_contable = NULL;
                    debe = 0;
                    haber = 0;
                    SUSPEND;
                END
            END
    END
END^

SET TERM ; ^
