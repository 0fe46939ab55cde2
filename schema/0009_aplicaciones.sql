-- Applications of documents to receivables ('1') and payables ('2').
-- Deleting the applying document deletes its rows; a document that others apply to cannot be
-- deleted while they do.
CREATE TABLE aplicaciones (
    id_aplicacion            d_llave NOT NULL PRIMARY KEY,
    idf_documento_aplicacion d_llave NOT NULL REFERENCES documentos_contables ON DELETE CASCADE,
    idf_documento_aplicado   d_llave REFERENCES documentos_contables,
    cxx                      CHAR(1) NOT NULL CHECK (cxx IN ('1','2')),
    descripcion              d_texto,
    cantidad_aplicacion      d_dinero DEFAULT 0,
    tasa_de_cambio           d_tasa DEFAULT 1,
    -- cantidad_aplicacion * tasa_de_cambio
    valor                    d_dinero DEFAULT 0,
    usuario                  VARCHAR(31),
    fecha_de_operacion       TIMESTAMP
);
