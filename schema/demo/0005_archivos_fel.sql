-- Electronic invoices received in July 2024 and not yet entered (a purchase from a registered
-- supplier, a purchase with its IVA only, one from an establishment the company does not have)
-- and one of June.

INSERT INTO archivos_fel (id_archivo_fel, idf_empresa, autorizacion, fecha, tipo_dte, serie,
                          numero, nit_emisor, nombre_emisor, iva, monto, establecimiento,
                          comentario, idf_moneda, tasa_de_cambio, descripcion)
SELECT LPAD(GEN_ID(gen_llaves, 1), 12, '0'), id_empresa, 'A1B2C3D4-0001-4E5F-8A9B-000000000001',
       DATE '2024-07-18', 'FACT', 'A1B2C3D4', 3812456790, '6047319-3',
       'Importadora Centroamericana', 240, 2240, '1', 'Factura electrónica recibida', 'GTQ', 1,
       'Compra de repuestos'
FROM empresas WHERE nit = '5829417-1';
INSERT INTO archivos_fel (id_archivo_fel, idf_empresa, autorizacion, fecha, tipo_dte, serie,
                          numero, nit_emisor, nombre_emisor, iva, monto, establecimiento,
                          comentario, idf_moneda, tasa_de_cambio, descripcion)
SELECT LPAD(GEN_ID(gen_llaves, 1), 12, '0'), id_empresa, 'A1B2C3D4-0002-4E5F-8A9B-000000000002',
       DATE '2024-07-22', 'CIVA', 'B7C8D9E0', 1022334455, '31705820',
       'Empresa Eléctrica de Guatemala', 96.43, 900, '2', NULL, 'GTQ', 1,
       'Energía eléctrica de junio'
FROM empresas WHERE nit = '5829417-1';
INSERT INTO archivos_fel (id_archivo_fel, idf_empresa, autorizacion, fecha, tipo_dte, serie,
                          numero, nit_emisor, nombre_emisor, iva, monto, establecimiento,
                          comentario, idf_moneda, tasa_de_cambio, descripcion)
SELECT LPAD(GEN_ID(gen_llaves, 1), 12, '0'), id_empresa, 'A1B2C3D4-0003-4E5F-8A9B-000000000003',
       DATE '2024-07-25', 'FACT', 'C4D5E6F7', 77001, '8923164-3',
       'Telecomunicaciones del Norte', 60, 560, '7', NULL, 'GTQ', 1, 'Servicio de internet'
FROM empresas WHERE nit = '5829417-1';
INSERT INTO archivos_fel (id_archivo_fel, idf_empresa, autorizacion, fecha, tipo_dte, serie,
                          numero, nit_emisor, nombre_emisor, iva, monto, establecimiento,
                          comentario, idf_moneda, tasa_de_cambio, descripcion)
SELECT LPAD(GEN_ID(gen_llaves, 1), 12, '0'), id_empresa, 'A1B2C3D4-0004-4E5F-8A9B-000000000004',
       DATE '2024-06-28', 'FACT', 'D1E2F3A4', 51234, '1049275-5', 'Inmobiliaria Los Pinos', 600,
       5600, '1', NULL, 'GTQ', 1, 'Arrendamiento de bodega'
FROM empresas WHERE nit = '5829417-1';
