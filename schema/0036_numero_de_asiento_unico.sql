-- An entry number belongs to one document of its month, whatever path writes it. Books that
-- already hold a number twice keep the first document on it; each later one gets the next
-- number of its month's counter, as a new save would.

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

CREATE UNIQUE INDEX ux_dc_periodo_secuencia ON documentos_contables (idf_periodo_mensual, secuencia);
