-- A counterpart's documents are found through the company's NIT indexes (on the document, as
-- the customer or supplier of either list), then kept by their month and date. Read month by
-- month, every document of the range was looked at for the few of one NIT.
SET TERM ^ ;

CREATE OR ALTER PROCEDURE sp_documentos_de_nit (empresa d_llave, nit VARCHAR(30), desde DATE,
    hasta DATE, inicio d_llave, fin d_llave)
RETURNS (tipo_de_documento VARCHAR(120), id_documento_contable d_llave, fecha DATE,
         documento VARCHAR(60), descripcion VARCHAR(1024), valor NUMERIC(18,2),
         estado VARCHAR(10))
AS
    DECLARE VARIABLE n VARCHAR(30);
    DECLARE VARIABLE primero INTEGER;
    DECLARE VARIABLE ultimo INTEGER;
BEGIN
    n = f_nit_para_comparar(:nit);
    IF (n IS NULL OR n = '') THEN
        EXIT;
    IF (desde IS NULL) THEN
    BEGIN
        SELECT numero_de_periodo FROM sp_periodos_de_empresa(:empresa)
         WHERE id_periodo_mensual = :inicio INTO primero;
        SELECT numero_de_periodo FROM sp_periodos_de_empresa(:empresa)
         WHERE id_periodo_mensual = :fin INTO ultimo;
        IF (primero IS NULL OR ultimo IS NULL) THEN
            EXIT;
    END
    ELSE IF (hasta IS NULL) THEN
        EXIT;
    -- Each document once: the second and third branches leave out what an earlier one found.
    FOR SELECT t.nombre, dc.id_documento_contable, dc.fecha,
               TRIM(COALESCE(NULLIF(TRIM(dc.serie), '') || '-', '') || COALESCE(dc.numero, '')),
               dc.descripcion, dc.valor,
               IIF(dc.estado_del_documento = '2', 'Anulado', 'Activo')
          FROM (SELECT d.id_documento_contable, d.idf_documento, d.idf_periodo_mensual, d.fecha,
                       d.serie, d.numero, d.descripcion, d.valor, d.estado_del_documento
                  FROM documentos_contables d
                 WHERE d.idf_empresa = :empresa AND d.nit = :n
                UNION ALL
                SELECT d.id_documento_contable, d.idf_documento, d.idf_periodo_mensual, d.fecha,
                       d.serie, d.numero, d.descripcion, d.valor, d.estado_del_documento
                  FROM documentos_contables d
                 WHERE d.idf_empresa = :empresa AND d.nit_cxx = :n
                   AND d.nit IS DISTINCT FROM :n
                UNION ALL
                SELECT d.id_documento_contable, d.idf_documento, d.idf_periodo_mensual, d.fecha,
                       d.serie, d.numero, d.descripcion, d.valor, d.estado_del_documento
                  FROM documentos_contables d
                 WHERE d.idf_empresa = :empresa AND d.nit2_cxx = :n
                   AND d.nit IS DISTINCT FROM :n AND d.nit_cxx IS DISTINCT FROM :n) dc
          JOIN documentos t ON t.id_documento = dc.idf_documento
          JOIN sp_periodos_de_empresa(:empresa) p
            ON p.id_periodo_mensual || '' = dc.idf_periodo_mensual || ''
         WHERE (:desde IS NOT NULL AND p.inicio <= :hasta AND p.fin >= :desde
                AND dc.fecha BETWEEN :desde AND :hasta)
            OR (:desde IS NULL AND p.numero_de_periodo BETWEEN :primero AND :ultimo)
          INTO tipo_de_documento, id_documento_contable, fecha, documento, descripcion, valor,
               estado
    DO
        SUSPEND;
END^

SET TERM ; ^
