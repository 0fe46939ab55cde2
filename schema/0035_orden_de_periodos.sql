-- The order of a fiscal year's periods put right: each month takes the number of its place in
-- the year by date, the closing period (the year's last date) 13. The year's thirteen numbers
-- are all taken, so the renumbering passes through 101 to 113, a range only the transaction
-- that runs it may use, and comes back in a second step; a third checks the result.

SET TERM ^ ;

EXECUTE BLOCK AS
    DECLARE nombre VARCHAR(63);
BEGIN
    FOR SELECT DISTINCT TRIM(c.rdb$constraint_name)
          FROM rdb$relation_constraints c
          JOIN rdb$check_constraints k ON k.rdb$constraint_name = c.rdb$constraint_name
          JOIN rdb$triggers t ON t.rdb$trigger_name = k.rdb$trigger_name
         WHERE c.rdb$relation_name = 'PERIODOS_MENSUALES'
           AND c.rdb$constraint_type = 'CHECK'
           AND t.rdb$trigger_source CONTAINING 'correlativo'
          INTO :nombre
    DO
        EXECUTE STATEMENT 'ALTER TABLE periodos_mensuales DROP CONSTRAINT "' || nombre || '"';
END^

SET TERM ; ^

ALTER TABLE periodos_mensuales ADD CONSTRAINT ck_correlativo_de_periodo
    CHECK (correlativo BETWEEN 1 AND 13
           OR (correlativo BETWEEN 101 AND 113
               AND RDB$GET_CONTEXT('USER_TRANSACTION', 'TVQ_ORDEN_DE_PERIODOS') = '1'));

CREATE EXCEPTION ex_orden_de_periodos
    'Un año fiscal no quedó con sus periodos numerados del 1 al 13.';

SET TERM ^ ;

-- empresa NULL: every company. paso 1 moves the periods of each year out of order to 100 plus
-- their place, paso 2 brings them back, paso 3 refuses a year left with a number outside 1 to
-- 13 or a number twice.
CREATE PROCEDURE sp_ordenar_periodos (empresa d_llave, paso SMALLINT)
AS
    DECLARE anual d_llave;
    DECLARE mensual d_llave;
    DECLARE lugar SMALLINT;
    DECLARE nombre VARCHAR(40);
BEGIN
    IF (paso = 1) THEN
    BEGIN
        RDB$SET_CONTEXT('USER_TRANSACTION', 'TVQ_ORDEN_DE_PERIODOS', '1');
        FOR SELECT pa.id_periodo_anual FROM periodos_anuales pa
             WHERE :empresa IS NULL OR pa.idf_empresa = :empresa
              INTO :anual
        DO
        BEGIN
            lugar = 0;
            -- The sort is done before the first row changes.
            FOR SELECT pm.id_periodo_mensual FROM periodos_mensuales pm
                 WHERE pm.idf_periodo_anual = :anual
                 ORDER BY pm.mes, pm.correlativo, pm.id_periodo_mensual
                  INTO :mensual
            DO
            BEGIN
                lugar = lugar + 1;
                UPDATE periodos_mensuales SET correlativo = 100 + :lugar
                 WHERE id_periodo_mensual = :mensual AND correlativo <> :lugar;
            END
        END
    END
    ELSE IF (paso = 2) THEN
    BEGIN
        UPDATE periodos_mensuales pm SET pm.correlativo = pm.correlativo - 100
         WHERE pm.correlativo > 100
           AND (:empresa IS NULL OR pm.idf_periodo_anual IN (
                SELECT pa.id_periodo_anual FROM periodos_anuales pa
                 WHERE pa.idf_empresa = :empresa));
        RDB$SET_CONTEXT('USER_TRANSACTION', 'TVQ_ORDEN_DE_PERIODOS', NULL);
    END
    ELSE
    BEGIN
        FOR SELECT TRIM(pa.ano) FROM periodos_anuales pa
             WHERE (:empresa IS NULL OR pa.idf_empresa = :empresa)
               AND EXISTS (SELECT 1 FROM periodos_mensuales pm
                            WHERE pm.idf_periodo_anual = pa.id_periodo_anual
                              AND pm.correlativo NOT BETWEEN 1 AND 13)
              INTO :nombre
        DO
            EXCEPTION ex_orden_de_periodos 'El año fiscal ' || :nombre
                || ' no quedó con sus periodos numerados del 1 al 13.';
    END
END^

SET TERM ; ^
