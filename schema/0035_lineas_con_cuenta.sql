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

ALTER TABLE detalles_de_diario ALTER idf_cuenta_contable SET NOT NULL;
