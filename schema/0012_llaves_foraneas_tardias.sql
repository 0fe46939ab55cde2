-- Foreign keys whose target table comes later in the schema.
ALTER TABLE periodos_mensuales ADD CONSTRAINT fk_pm_documento
    FOREIGN KEY (idf_documento_contable) REFERENCES documentos_contables ON DELETE SET NULL;
ALTER TABLE empresas ADD CONSTRAINT fk_emp_cta_utilidad
    FOREIGN KEY (idf_cuenta_utilidad) REFERENCES cuentas_contables ON DELETE SET NULL;
