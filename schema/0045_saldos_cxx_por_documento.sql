-- Open base documents of customers or suppliers at the end of a day: each document's value,
-- what was applied to it up to that day and what is left, with the days since its date (no due
-- date is stored, so ageing counts from the document's own date). A null NIT gives every NIT.
-- The balances, the ageing and the matrices of balances read this one procedure, so their
-- totals agree by construction with each other and with v_movimientos_cxx.

SET TERM ^ ;

CREATE PROCEDURE sp_saldos_cxx_por_documento (empresa d_llave, tipo CHAR(1), cxx INTEGER,
    fecha DATE, nit VARCHAR(30))
RETURNS (id_documento_contable d_llave, nit_cxx VARCHAR(30), nombre VARCHAR(250),
    idf_moneda VARCHAR(3), fecha_documento DATE, abreviatura VARCHAR(10),
    tipo_de_documento VARCHAR(100), serie VARCHAR(20), numero VARCHAR(20),
    valor NUMERIC(18,2), aplicado NUMERIC(18,2), saldo NUMERIC(18,2), dias INTEGER)
AS
    DECLARE VARIABLE n VARCHAR(30);
BEGIN
    IF (fecha IS NULL) THEN
        EXIT;
    n = f_nit_para_comparar(:nit);
    FOR SELECT m.id_documento_contable, m.nit, m.idf_moneda, SUM(m.cargo), SUM(m.abono)
          FROM v_movimientos_cxx m
         WHERE m.idf_empresa = :empresa AND m.lado = UPPER(:tipo)
           AND m.cxx = CAST(:cxx AS CHAR(1)) AND m.fecha <= :fecha
           AND (:n IS NULL OR m.nit = :n)
         GROUP BY m.id_documento_contable, m.nit, m.idf_moneda
        HAVING SUM(m.cargo - m.abono) <> 0
          INTO id_documento_contable, nit_cxx, idf_moneda, valor, aplicado
    DO
    BEGIN
        saldo = valor - aplicado;
        SELECT dc.fecha, t.abreviatura, t.nombre, dc.serie, dc.numero
          FROM documentos_contables dc
          JOIN documentos t ON t.id_documento = dc.idf_documento
         WHERE dc.id_documento_contable = :id_documento_contable
          INTO fecha_documento, abreviatura, tipo_de_documento, serie, numero;
        dias = DATEDIFF(DAY FROM fecha_documento TO :fecha);
        nombre = NULL;
        SELECT COALESCE(razon_social, nombre) FROM nits WHERE nit = :nit_cxx INTO nombre;
        SUSPEND;
    END
END^

SET TERM ; ^
