-- Statements place each account in the section of the top account above it, looked up per row
-- among the company's top accounts: without the index each lookup read the whole chart.
CREATE INDEX ix_cc_empresa_nivel ON cuentas_contables (idf_empresa, nivel_de_la_cuenta);
