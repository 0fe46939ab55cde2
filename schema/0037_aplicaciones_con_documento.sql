-- An application names the document it applies to. A stored row that names none settles
-- nothing anyone can read (no balance, no statement shows it), so it goes.
DELETE FROM aplicaciones WHERE idf_documento_aplicado IS NULL;

ALTER TABLE aplicaciones ALTER idf_documento_aplicado SET NOT NULL;
