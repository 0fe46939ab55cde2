-- The books made fit for the rules the next scripts declare (the engine will not change a
-- table's rules in the transaction that rewrote its rows).

-- Every journal line names its posting account: a line without one drops out of every ledger
-- while its amount still counts in the entry. Lines that move nothing are only noise and go;
-- a stored line with an amount and no account must be mended by hand before the upgrade.
CREATE EXCEPTION ex_linea_sin_cuenta
    'Hay líneas de diario con monto y sin cuenta contable';

SET TERM ^ ;

EXECUTE BLOCK AS
    DECLARE n INTEGER;
    DECLARE doc VARCHAR(20);
BEGIN
    DELETE FROM detalles_de_diario
     WHERE idf_cuenta_contable IS NULL
       AND COALESCE(debe, 0) = 0 AND COALESCE(haber, 0) = 0;
    SELECT COUNT(*), MIN(idf_documento_contable) FROM detalles_de_diario
     WHERE idf_cuenta_contable IS NULL
      INTO :n, :doc;
    IF (n > 0) THEN
        EXCEPTION ex_linea_sin_cuenta
            'Hay ' || n || ' líneas de diario con monto y sin cuenta contable (documento '
            || TRIM(doc) || '). Asígneles su cuenta antes de actualizar la base de datos.';
END^

SET TERM ; ^

-- An entry number belongs to one document of its month. Books that already hold a number twice
-- keep the first document on it; each later one gets the next number of its month's counter,
-- as a new save would.
SET TERM ^ ;

EXECUTE BLOCK AS
    DECLARE doc VARCHAR(20);
    DECLARE p VARCHAR(20);
    DECLARE n INTEGER;
BEGIN
    FOR SELECT dc.id_documento_contable, dc.idf_periodo_mensual
          FROM documentos_contables dc
         WHERE dc.secuencia IS NOT NULL
           AND EXISTS (SELECT 1 FROM documentos_contables o
                        WHERE o.idf_periodo_mensual = dc.idf_periodo_mensual
                          AND o.secuencia = dc.secuencia
                          AND o.id_documento_contable < dc.id_documento_contable)
         ORDER BY dc.idf_periodo_mensual, dc.secuencia, dc.id_documento_contable
          INTO :doc, :p
    DO
    BEGIN
        n = (SELECT MAXVALUE(COALESCE(pm.sq_doctos_en_periodo, 0),
                             COALESCE((SELECT MAX(secuencia) FROM documentos_contables
                                        WHERE idf_periodo_mensual = :p), 0)) + 1
               FROM periodos_mensuales pm WHERE pm.id_periodo_mensual = :p);
        UPDATE documentos_contables SET secuencia = :n WHERE id_documento_contable = :doc;
        UPDATE periodos_mensuales SET sq_doctos_en_periodo = :n WHERE id_periodo_mensual = :p;
    END
END^

SET TERM ; ^

-- An application names the document it applies to. A stored row that names none settles
-- nothing anyone can read, so it goes.
DELETE FROM aplicaciones WHERE idf_documento_aplicado IS NULL;
