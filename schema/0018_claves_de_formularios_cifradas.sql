-- The access passwords of the monthly tax forms are stored encrypted (a mark, the nonce and
-- the cipher text in base64): 60 typed characters take up to 379 stored ones.
ALTER TABLE periodos_mensuales
    ALTER COLUMN form_iva_pass TYPE VARCHAR(400),
    ALTER COLUMN form_isr1_pass TYPE VARCHAR(400),
    ALTER COLUMN form_isr2_pass TYPE VARCHAR(400),
    ALTER COLUMN form_isr3_pass TYPE VARCHAR(400),
    ALTER COLUMN form_idp_pass TYPE VARCHAR(400),
    ALTER COLUMN form_idl_pass TYPE VARCHAR(400),
    ALTER COLUMN form_iso_pass TYPE VARCHAR(400),
    ALTER COLUMN form_igss_pass TYPE VARCHAR(400);
