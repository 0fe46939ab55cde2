-- An application names the document it applies to.
ALTER TABLE aplicaciones ALTER idf_documento_aplicado SET NOT NULL;
