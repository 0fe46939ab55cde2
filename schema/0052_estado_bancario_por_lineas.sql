-- A bank account's statement reads the lines of the account's ledger account, each with its
-- document: month by month it read every document of the range and every line of each to find
-- the few that move the account.
SET TERM ^ ;

CREATE OR ALTER PROCEDURE sp_estado_cuenta_bancaria (empresa d_llave, cuenta d_llave, inicio DATE,
    final DATE)
RETURNS (origen VARCHAR(60), documento VARCHAR(60), numero VARCHAR(45), descripcion VARCHAR(1024),
         librado VARCHAR(250), valor NUMERIC(18,2), signo INTEGER, fecha DATE, estado VARCHAR(20),
         cuentabancaria VARCHAR(30), cuentasbancarias_nombre VARCHAR(250),
         id_documento_contable d_llave, saldo NUMERIC(18,2))
AS
    DECLARE VARIABLE contable d_llave;
    DECLARE VARIABLE cantidad NUMERIC(18,2);
    DECLARE VARIABLE conciliacion d_llave;
BEGIN
    SELECT cuentabancaria, nombre, idf_cuenta_contable FROM cuentas_bancarias
     WHERE id_cuentabancaria = :cuenta AND idf_empresa = :empresa
      INTO cuentabancaria, cuentasbancarias_nombre, contable;
    IF (ROW_COUNT = 0 OR inicio IS NULL OR final IS NULL) THEN
        EXIT;
    saldo = f_saldo_cuenta_bancaria(:cuenta, DATEADD(-1 DAY TO :inicio));
    origen = NULL; documento = 'SALDO'; numero = NULL; descripcion = 'Saldo anterior';
    librado = NULL; valor = ABS(saldo); signo = IIF(saldo < 0, -1, 1); fecha = inicio;
    estado = NULL; id_documento_contable = NULL;
    SUSPEND;
    -- From the account's lines (the company and dates are kept off the indexes, which would
    -- start from the range's documents again).
    FOR SELECT dc.fecha, dc.id_documento_contable, MAX(dc.idf_periodo_conciliacion),
               SUM(d.cantidad)
          FROM detalles_de_diario d
          JOIN documentos_contables dc ON dc.id_documento_contable = d.idf_documento_contable
         WHERE d.idf_cuenta_contable = :contable AND dc.idf_empresa || '' = :empresa
           AND dc.estado_del_documento = '1' AND dc.fecha + 0 BETWEEN :inicio AND :final
         GROUP BY dc.fecha, dc.id_documento_contable
         ORDER BY dc.fecha, dc.id_documento_contable
          INTO fecha, id_documento_contable, conciliacion, cantidad
    DO
    BEGIN
        SELECT t.nombre, TRIM(COALESCE(NULLIF(TRIM(dc.serie), '') || '-', '') || COALESCE(dc.numero, '')),
               dc.numero, dc.descripcion, dc.librado
          FROM documentos_contables dc JOIN documentos t ON t.id_documento = dc.idf_documento
         WHERE dc.id_documento_contable = :id_documento_contable
          INTO origen, documento, numero, descripcion, librado;
        valor = ABS(cantidad);
        signo = IIF(cantidad < 0, -1, 1);
        estado = IIF(conciliacion IS NULL, 'En tránsito', 'Conciliado');
        saldo = saldo + cantidad;
        SUSPEND;
    END
END^

SET TERM ; ^
