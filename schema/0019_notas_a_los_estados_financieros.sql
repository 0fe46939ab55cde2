-- The notes to the financial statements: numbered notes (title and text) of a company's fiscal
-- year, printed in their number's order. The "apuntes" stay in notas.
CREATE TABLE notas_estados_financieros (
    id_nota_estados_financieros d_llave NOT NULL PRIMARY KEY,
    idf_empresa                 d_llave NOT NULL REFERENCES empresas ON DELETE CASCADE,
    idf_periodo_anual           d_llave NOT NULL REFERENCES periodos_anuales ON DELETE CASCADE,
    numero                      SMALLINT NOT NULL CHECK (numero > 0),
    titulo                      d_texto NOT NULL,
    texto                       VARCHAR(8000),
    UNIQUE (idf_periodo_anual, numero)
);
