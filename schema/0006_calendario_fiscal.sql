-- Fiscal calendar: fiscal years, their monthly periods (with the filing data of the eight
-- monthly tax forms) and the month-end balances stored when a month is closed.

CREATE TABLE periodos_anuales (
    id_periodo_anual   d_llave NOT NULL PRIMARY KEY,
    idf_empresa        d_llave NOT NULL REFERENCES empresas ON DELETE CASCADE,
    ano                CHAR(4) NOT NULL,
    nombre             d_nombre,
    nombre_corto       VARCHAR(10),
    ano_fiscal_legal   SMALLINT,
    tasa_de_iva        d_tasa DEFAULT 12,
    -- 'FIJO' withholds tasa_retencion_isr; 'TABLA' uses tablas_retencion_isr.
    formato_retencion  VARCHAR(10) DEFAULT 'FIJO',
    tasa_retencion_isr d_tasa DEFAULT 5,
    UNIQUE (idf_empresa, ano)
);

-- correlativo 1..12 are the months, 13 the closing period (mes = last day of month 12).
-- secuencia is the month's first entry number; never order by it.
CREATE TABLE periodos_mensuales (
    id_periodo_mensual     d_llave NOT NULL PRIMARY KEY,
    idf_periodo_anual      d_llave NOT NULL REFERENCES periodos_anuales ON DELETE CASCADE,
    correlativo            SMALLINT NOT NULL CHECK (correlativo BETWEEN 1 AND 13),
    secuencia              INTEGER,
    mes                    DATE NOT NULL,
    nombre_corto           VARCHAR(20),
    nombre                 d_nombre,
    periodo_abierto        d_sn DEFAULT 'S',
    sq_doctos_en_periodo   INTEGER DEFAULT 0,
    idf_documento_contable d_llave,
    version_cxx            SMALLINT,
    form_iva_fecha DATE, form_iva_numero VARCHAR(30), form_iva_valor d_dinero,
    form_iva_descr d_texto, form_iva_acc VARCHAR(60), form_iva_pass VARCHAR(60),
    form_iva_codigo VARCHAR(30),
    form_isr1_fecha DATE, form_isr1_numero VARCHAR(30), form_isr1_valor d_dinero,
    form_isr1_descr d_texto, form_isr1_acc VARCHAR(60), form_isr1_pass VARCHAR(60),
    form_isr1_codigo VARCHAR(30),
    form_isr2_fecha DATE, form_isr2_numero VARCHAR(30), form_isr2_valor d_dinero,
    form_isr2_descr d_texto, form_isr2_acc VARCHAR(60), form_isr2_pass VARCHAR(60),
    form_isr2_codigo VARCHAR(30),
    form_isr3_fecha DATE, form_isr3_numero VARCHAR(30), form_isr3_valor d_dinero,
    form_isr3_descr d_texto, form_isr3_acc VARCHAR(60), form_isr3_pass VARCHAR(60),
    form_isr3_codigo VARCHAR(30),
    form_idp_fecha DATE, form_idp_numero VARCHAR(30), form_idp_valor d_dinero,
    form_idp_descr d_texto, form_idp_acc VARCHAR(60), form_idp_pass VARCHAR(60),
    form_idp_codigo VARCHAR(30),
    form_idl_fecha DATE, form_idl_numero VARCHAR(30), form_idl_valor d_dinero,
    form_idl_descr d_texto, form_idl_acc VARCHAR(60), form_idl_pass VARCHAR(60),
    form_idl_codigo VARCHAR(30),
    form_iso_fecha DATE, form_iso_numero VARCHAR(30), form_iso_valor d_dinero,
    form_iso_descr d_texto, form_iso_acc VARCHAR(60), form_iso_pass VARCHAR(60),
    form_iso_codigo VARCHAR(30),
    form_igss_fecha DATE, form_igss_numero VARCHAR(30), form_igss_valor d_dinero,
    form_igss_descr d_texto, form_igss_acc VARCHAR(60), form_igss_pass VARCHAR(60),
    form_igss_codigo VARCHAR(30),
    UNIQUE (idf_periodo_anual, correlativo)
);

-- Running balance (debit minus credit) of each account at the end of a closed month.
CREATE TABLE saldos_mensuales (
    idf_periodo_mensual d_llave NOT NULL REFERENCES periodos_mensuales ON DELETE CASCADE,
    idf_cuenta_contable d_llave NOT NULL REFERENCES cuentas_contables,
    saldo               d_dinero NOT NULL,
    PRIMARY KEY (idf_periodo_mensual, idf_cuenta_contable)
);
