-- The company's months from one period to another, both included, in the reports' order. The
-- engine applies a condition on a procedure's outputs only after the joins that follow it, so a
-- report that joined every month and then kept the range read every line of the company; this
-- one hands the joins only the months asked.
SET TERM ^ ;

CREATE PROCEDURE sp_periodos_del_rango (empresa d_llave, inicio d_llave, fin d_llave)
RETURNS (id_periodo_mensual d_llave, numero_de_periodo INTEGER)
AS
    DECLARE VARIABLE desde INTEGER;
    DECLARE VARIABLE hasta INTEGER;
BEGIN
    SELECT numero_de_periodo FROM sp_periodos_de_empresa(:empresa)
     WHERE id_periodo_mensual = :inicio INTO desde;
    SELECT numero_de_periodo FROM sp_periodos_de_empresa(:empresa)
     WHERE id_periodo_mensual = :fin INTO hasta;
    FOR SELECT id_periodo_mensual, numero_de_periodo FROM sp_periodos_de_empresa(:empresa)
         WHERE numero_de_periodo BETWEEN :desde AND :hasta
          INTO id_periodo_mensual, numero_de_periodo
    DO
        SUSPEND;
END^

SET TERM ; ^
