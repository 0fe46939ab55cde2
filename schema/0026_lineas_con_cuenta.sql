-- Every journal line names its posting account.
ALTER TABLE detalles_de_diario ALTER idf_cuenta_contable SET NOT NULL;
