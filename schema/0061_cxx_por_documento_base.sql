-- Balances at the end of a day, per base document: each of the side's base documents of the
-- list with its charge and what active documents dated up to that day applied to it, read in
-- one walk of the company's base documents (through the NIT's index for one counterpart). The
-- company-wide balances summed v_movimientos_cxx instead, whose rows of every document joined
-- the periods and were sorted by document again. The figures are the view's: a charge is the
-- value of an active base document dated up to the day; a payment an application of the list
-- by an active document dated up to the day, whatever its base document's date or state.
SET TERM ^ ;

CREATE PROCEDURE sp_cargos_y_abonos_cxx (empresa d_llave, tipo CHAR(1), cxx INTEGER, fecha DATE,
    nit VARCHAR(30))
RETURNS (id_documento_contable d_llave, nit_cxx VARCHAR(30), idf_moneda VARCHAR(3),
    fecha_documento DATE, abreviatura VARCHAR(10), tipo_de_documento VARCHAR(100),
    serie VARCHAR(20), numero VARCHAR(20), cargo NUMERIC(18,2), abono NUMERIC(18,2))
AS
    DECLARE VARIABLE n VARCHAR(30);
    DECLARE VARIABLE base CHAR(2);
    DECLARE VARIABLE lista CHAR(1);
    DECLARE VARIABLE activo SMALLINT;
BEGIN
    IF (fecha IS NULL) THEN
        EXIT;
    n = f_nit_para_comparar(:nit);
    base = UPPER(tipo) || 'B';
    lista = CAST(cxx AS CHAR(1));
    -- A null NIT is every counterpart; an empty one none.
    IF (n IS NULL) THEN
        FOR SELECT b.id_documento_contable, b.nit_cxx, b.idf_moneda, b.fecha, t.abreviatura,
                   t.nombre, b.serie, b.numero,
                   IIF(b.estado_del_documento = '1' AND b.fecha <= :fecha, 1, 0),
                   COALESCE(b.valor, 0),
                   (SELECT SUM(a.cantidad_aplicacion) FROM aplicaciones a
                      JOIN documentos_contables m
                        ON m.id_documento_contable = a.idf_documento_aplicacion
                     WHERE a.idf_documento_aplicado = b.id_documento_contable AND a.cxx = '1'
                       AND m.estado_del_documento = '1' AND m.fecha <= :fecha)
              FROM documentos t
              JOIN documentos_contables b ON b.idf_documento = t.id_documento
             WHERE :lista = '1' AND t.idf_empresa = :empresa AND t.base_cxx = :base
               AND b.idf_empresa = :empresa
            UNION ALL
            SELECT b.id_documento_contable, b.nit2_cxx, b.idf_moneda, b.fecha, t.abreviatura,
                   t.nombre, b.serie, b.numero,
                   IIF(b.estado_del_documento = '1' AND b.fecha <= :fecha, 1, 0),
                   COALESCE(b.valor, 0),
                   (SELECT SUM(a.cantidad_aplicacion) FROM aplicaciones a
                      JOIN documentos_contables m
                        ON m.id_documento_contable = a.idf_documento_aplicacion
                     WHERE a.idf_documento_aplicado = b.id_documento_contable AND a.cxx = '2'
                       AND m.estado_del_documento = '1' AND m.fecha <= :fecha)
              FROM documentos t
              JOIN documentos_contables b ON b.idf_documento = t.id_documento
             WHERE :lista = '2' AND t.idf_empresa = :empresa AND t.base_cx2 = :base
               AND b.idf_empresa = :empresa
              INTO id_documento_contable, nit_cxx, idf_moneda, fecha_documento, abreviatura,
                   tipo_de_documento, serie, numero, activo, cargo, abono
        DO
        BEGIN
            -- A document shows when it charges or something was applied to it by then.
            IF (activo = 1 OR abono IS NOT NULL) THEN
            BEGIN
                cargo = IIF(activo = 1, cargo, 0);
                abono = COALESCE(abono, 0);
                SUSPEND;
            END
        END
    ELSE
        FOR SELECT b.id_documento_contable, b.nit_cxx, b.idf_moneda, b.fecha, t.abreviatura,
                   t.nombre, b.serie, b.numero,
                   IIF(b.estado_del_documento = '1' AND b.fecha <= :fecha, 1, 0),
                   COALESCE(b.valor, 0),
                   (SELECT SUM(a.cantidad_aplicacion) FROM aplicaciones a
                      JOIN documentos_contables m
                        ON m.id_documento_contable = a.idf_documento_aplicacion
                     WHERE a.idf_documento_aplicado = b.id_documento_contable AND a.cxx = '1'
                       AND m.estado_del_documento = '1' AND m.fecha <= :fecha)
              FROM documentos_contables b
              JOIN documentos t ON t.id_documento = b.idf_documento
             WHERE :lista = '1' AND b.idf_empresa = :empresa AND b.nit_cxx = :n
               AND t.base_cxx = :base
            UNION ALL
            SELECT b.id_documento_contable, b.nit2_cxx, b.idf_moneda, b.fecha, t.abreviatura,
                   t.nombre, b.serie, b.numero,
                   IIF(b.estado_del_documento = '1' AND b.fecha <= :fecha, 1, 0),
                   COALESCE(b.valor, 0),
                   (SELECT SUM(a.cantidad_aplicacion) FROM aplicaciones a
                      JOIN documentos_contables m
                        ON m.id_documento_contable = a.idf_documento_aplicacion
                     WHERE a.idf_documento_aplicado = b.id_documento_contable AND a.cxx = '2'
                       AND m.estado_del_documento = '1' AND m.fecha <= :fecha)
              FROM documentos_contables b
              JOIN documentos t ON t.id_documento = b.idf_documento
             WHERE :lista = '2' AND b.idf_empresa = :empresa AND b.nit2_cxx = :n
               AND t.base_cx2 = :base
              INTO id_documento_contable, nit_cxx, idf_moneda, fecha_documento, abreviatura,
                   tipo_de_documento, serie, numero, activo, cargo, abono
        DO
        BEGIN
            IF (activo = 1 OR abono IS NOT NULL) THEN
            BEGIN
                cargo = IIF(activo = 1, cargo, 0);
                abono = COALESCE(abono, 0);
                SUSPEND;
            END
        END
END^

-- The open documents at the end of a day: those whose charge less what was applied is not zero,
-- with the days since their date and the counterpart's name.
CREATE OR ALTER PROCEDURE sp_saldos_cxx_por_documento (empresa d_llave, tipo CHAR(1),
    cxx INTEGER, fecha DATE, nit VARCHAR(30))
RETURNS (id_documento_contable d_llave, nit_cxx VARCHAR(30), nombre VARCHAR(250),
    idf_moneda VARCHAR(3), fecha_documento DATE, abreviatura VARCHAR(10),
    tipo_de_documento VARCHAR(100), serie VARCHAR(20), numero VARCHAR(20),
    valor NUMERIC(18,2), aplicado NUMERIC(18,2), saldo NUMERIC(18,2), dias INTEGER)
AS
    DECLARE VARIABLE anterior VARCHAR(30);
BEGIN
    FOR SELECT id_documento_contable, nit_cxx, idf_moneda, fecha_documento, abreviatura,
               tipo_de_documento, serie, numero, cargo, abono
          FROM sp_cargos_y_abonos_cxx(:empresa, :tipo, :cxx, :fecha, :nit)
          INTO id_documento_contable, nit_cxx, idf_moneda, fecha_documento, abreviatura,
               tipo_de_documento, serie, numero, valor, aplicado
    DO
    BEGIN
        saldo = valor - aplicado;
        IF (saldo <> 0) THEN
        BEGIN
            dias = DATEDIFF(DAY FROM fecha_documento TO :fecha);
            IF (nit_cxx IS DISTINCT FROM anterior OR anterior IS NULL) THEN
            BEGIN
                nombre = NULL;
                SELECT COALESCE(razon_social, nombre) FROM nits WHERE nit = :nit_cxx INTO nombre;
                anterior = nit_cxx;
            END
            SUSPEND;
        END
    END
END^

SET TERM ; ^
