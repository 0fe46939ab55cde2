-- The documents already written, one count row per month.
INSERT INTO conteos_de_documentos (idf_periodo_mensual, conteo)
SELECT dc.idf_periodo_mensual, COUNT(*) FROM documentos_contables dc GROUP BY 1;
