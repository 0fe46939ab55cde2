-- An account's lines of one month in the ledger's order (date, entry number, line): the ledger
-- walks them through this index as they stand instead of sorting each month of each account.
-- The index by account, month, state and date stays for the readers that ask for one state.
CREATE INDEX ix_dd_orden_del_mayor ON detalles_de_diario
    (idf_cuenta_contable, idf_periodo_mensual, fecha, secuencia_del_documento,
     id_detalle_de_diario);
