-- The journal and the export for pivot tables read a year's lines faster: each month's
-- documents are sorted by their keys alone and read once afterwards by record key, instead of
-- sorting them with their texts (a sort keeps every text at its full declared length); the
-- export no longer reads each document through the documents view, which joined its month
-- and year once per document. Their outputs are declared by type, not by domain: the engine
-- checks a domain on every assignment, a hundred thousand rows times each column. Same rows,
-- same types, in the same order.
SET TERM ^ ;

CREATE OR ALTER PROCEDURE sp_libro_diario (empresa d_llave, inicio d_llave, fin d_llave,
    por_fecha CHAR(1))
RETURNS (numero_de_periodo INTEGER, periodo VARCHAR(150),
         id_documento_contable VARCHAR(20) CHARACTER SET ASCII, secuencia INTEGER, fecha DATE,
         tipo VARCHAR(150), documento VARCHAR(41), nit VARCHAR(20), nombre VARCHAR(150),
         descripcion VARCHAR(250), estado_del_documento CHAR(1), cuenta VARCHAR(30),
         nombre_de_la_cuenta VARCHAR(150), detalle VARCHAR(250), debe NUMERIC(18,2),
         haber NUMERIC(18,2), id_detalle_de_diario VARCHAR(20) CHARACTER SET ASCII)
AS
    DECLARE periodo_mensual VARCHAR(20) CHARACTER SET ASCII;
    DECLARE lineas INTEGER;
BEGIN
    FOR SELECT r.id_periodo_mensual, r.numero_de_periodo, pm.nombre
          FROM sp_periodos_del_rango(:empresa, :inicio, :fin) r
          JOIN periodos_mensuales pm ON pm.id_periodo_mensual = r.id_periodo_mensual
         ORDER BY r.numero_de_periodo
          INTO periodo_mensual, numero_de_periodo, periodo
    DO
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

CREATE OR ALTER PROCEDURE sp_exportacion_contable (empresa d_llave, periodo_inicial d_llave,
    periodo_final d_llave)
RETURNS (id_documento_contable VARCHAR(20) CHARACTER SET ASCII, ano INTEGER, mes INTEGER,
         periodo INTEGER, tipo VARCHAR(10), serie VARCHAR(20), numero VARCHAR(20), fecha DATE,
         nit VARCHAR(20), razon_social VARCHAR(250), descripcion_del_documento VARCHAR(250),
         cuenta VARCHAR(30), nombre_de_la_cuenta VARCHAR(150), nivel_1 VARCHAR(30),
         nivel_2 VARCHAR(30), nivel_3 VARCHAR(30), nivel_4 VARCHAR(30), clasificacion INTEGER,
         debe NUMERIC(18,2), haber NUMERIC(18,2), neto NUMERIC(18,2))
AS
    DECLARE l1 SMALLINT;
    DECLARE l2 SMALLINT;
    DECLARE l3 SMALLINT;
    DECLARE l4 SMALLINT;
    DECLARE nivel INTEGER;
    DECLARE id_periodo VARCHAR(20) CHARACTER SET ASCII;
BEGIN
    SELECT MAX(IIF(n.nivel = 1, n.longitud, NULL)), MAX(IIF(n.nivel = 2, n.longitud, NULL)),
           MAX(IIF(n.nivel = 3, n.longitud, NULL)), MAX(IIF(n.nivel = 4, n.longitud, NULL))
      FROM empresas e
     CROSS JOIN sp_niveles_de_formato(e.formato_cuenta) n
     WHERE e.id_empresa = :empresa
      INTO l1, l2, l3, l4;
    FOR SELECT p.id_periodo_mensual, p.numero_de_periodo, CAST(pa.ano AS INTEGER),
               pm.correlativo
          FROM sp_periodos_del_rango(:empresa, :periodo_inicial, :periodo_final) p
          JOIN periodos_mensuales pm ON pm.id_periodo_mensual = p.id_periodo_mensual
          JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
         ORDER BY p.numero_de_periodo
          INTO id_periodo, periodo, ano, mes
    DO
        -- The month's documents sorted by their keys alone, then read once by record key
        -- with their type and counterpart (outer joins keep that order; every document has
        -- its type); the month and year are the loop's own.
        FOR SELECT dc.id_documento_contable, t.abreviatura, dc.serie, dc.numero, dc.fecha,
                   dc.nit, COALESCE(n.razon_social, n.nombre, dc.nombre), dc.descripcion
              FROM (SELECT dc.rdb$db_key llave
                      FROM documentos_contables dc
                     WHERE dc.idf_periodo_mensual = :id_periodo AND dc.idf_empresa = :empresa
                     ORDER BY dc.fecha, dc.id_documento_contable) o
              LEFT JOIN documentos_contables dc ON dc.rdb$db_key = o.llave
              LEFT JOIN documentos t ON t.id_documento = dc.idf_documento
              LEFT JOIN nits n ON n.nit = dc.nit
              INTO id_documento_contable, tipo, serie, numero, fecha, nit, razon_social,
                   descripcion_del_documento
        DO
            FOR SELECT c.cuenta, c.nombre_de_la_cuenta, c.nivel_de_la_cuenta, c.clasificacion,
                       COALESCE(dd.debe, 0), COALESCE(dd.haber, 0)
                  FROM detalles_de_diario dd
                  LEFT JOIN cuentas_contables c ON c.id_cuenta_contable = dd.idf_cuenta_contable
                 WHERE dd.idf_documento_contable = :id_documento_contable
                 ORDER BY c.cuenta
                  INTO cuenta, nombre_de_la_cuenta, nivel, clasificacion, debe, haber
            DO
            BEGIN
                nivel_1 = IIF(nivel > 1, LEFT(cuenta, l1), NULL);
                nivel_2 = IIF(nivel > 2, LEFT(cuenta, l2), NULL);
                nivel_3 = IIF(nivel > 3, LEFT(cuenta, l3), NULL);
                nivel_4 = IIF(nivel > 4, LEFT(cuenta, l4), NULL);
                neto = debe - haber;
                SUSPEND;
            END
END^

SET TERM ; ^
