-- A month is read once per transaction: the first write into it finds it open and enters it in
-- periodos_escritos, whose months the commit locks and checks again; later writes into the
-- same month in that transaction find it there and pass without reading the month (an import
-- of 10,000 documents read it 40,000 times). The list is the transaction's own rows, undone
-- with whatever undoes the write that entered the month (a failed statement, a savepoint), so
-- the next write reads the month again. A close run in the same transaction takes its month off
-- the list, so a write after it reads the month closed; a month closed meanwhile by another
-- station, or by this transaction without taking it off, refuses the commit, as it refuses one
-- whose only write came before the close.

SET TERM ^ ;

ALTER PROCEDURE sp_escribir_en_periodo (periodo d_llave)
AS
    DECLARE entera VARCHAR(255);
BEGIN
    IF (periodo IS NULL) THEN
        EXIT;
    entera = RDB$GET_CONTEXT('USER_TRANSACTION', 'TVQ_EMPRESA_ENTERA');
    IF (entera = '*') THEN
        EXIT;
    IF (entera IS NOT NULL AND EXISTS (
            SELECT 1 FROM periodos_mensuales pm
              JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
             WHERE pm.id_periodo_mensual = :periodo AND pa.idf_empresa = :entera)) THEN
        EXIT;
    IF (EXISTS (SELECT 1 FROM periodos_escritos e WHERE e.idf_periodo_mensual = :periodo)) THEN
        EXIT;
    IF (EXISTS (SELECT 1 FROM periodos_mensuales pm
                 WHERE pm.id_periodo_mensual = :periodo AND pm.periodo_abierto = 'N')) THEN
        EXCEPTION ex_periodo_cerrado 'El período '
            || (SELECT nombre FROM sp_nombre_de_periodo(:periodo))
            || ' está cerrado. Ábralo para cambiar sus documentos.';
    INSERT INTO periodos_escritos (idf_periodo_mensual) VALUES (:periodo);
END^

SET TERM ; ^
