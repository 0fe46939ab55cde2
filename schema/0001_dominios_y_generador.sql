-- Domains shared by every table and the one generator behind every text key.
-- Keys are VARCHAR: f_nueva_llave returns LPAD(GEN_ID(gen_llaves, 1), 12, '0'), so string order
-- is creation order; natural codes (currency, account type, user, NIT) keep their own keys.

CREATE DOMAIN d_llave AS VARCHAR(20) CHARACTER SET ASCII;
CREATE DOMAIN d_nit AS VARCHAR(20);
CREATE DOMAIN d_nombre AS VARCHAR(150);
CREATE DOMAIN d_texto AS VARCHAR(250);
CREATE DOMAIN d_dinero AS NUMERIC(18,2);
CREATE DOMAIN d_tasa AS NUMERIC(18,6);
CREATE DOMAIN d_sn AS CHAR(1) CHECK (VALUE IS NULL OR VALUE IN ('S','N'));
-- Use codes "0"/"1"/"2"; no CHECK because the document window also uses "N" as "no mode".
CREATE DOMAIN d_uso AS CHAR(1);
CREATE DOMAIN d_signo AS SMALLINT;

CREATE SEQUENCE gen_llaves;
