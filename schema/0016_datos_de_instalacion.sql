-- What every installation starts with: the parameters row, the built-in administrator
-- (blank password until one is set), the NITs that stand for final consumers and for several
-- parties, the eighteen generic account types and the two usual currencies.

INSERT INTO parametros_sistema (id_parametro, version_esquema) VALUES (1, 1);

INSERT INTO usuarios (id_usuario, password, nombre, activo)
VALUES ('admin', '', 'Administrador', 'S');

INSERT INTO nits (nit, nombre, razon_social, es_cliente, es_proveedor)
VALUES ('CF', 'Consumidor final', 'Consumidor final', 'S', 'N');
INSERT INTO nits (nit, nombre, razon_social, es_cliente, es_proveedor)
VALUES ('VARIOS', 'Varios', 'Varios', 'S', 'S');

INSERT INTO tipos_de_cuenta VALUES ('0001', 'Cuentas por pagar', 2);
INSERT INTO tipos_de_cuenta VALUES ('0002', 'Cuentas por cobrar', 1);
INSERT INTO tipos_de_cuenta VALUES ('0003', 'Depreciación acumulada', 2);
INSERT INTO tipos_de_cuenta VALUES ('0004', 'Caja', 1);
INSERT INTO tipos_de_cuenta VALUES ('0005', 'Costo de ventas', 5);
INSERT INTO tipos_de_cuenta VALUES ('0006', 'Utilidades del período', 3);
INSERT INTO tipos_de_cuenta VALUES ('0007', 'Utilidades', 3);
INSERT INTO tipos_de_cuenta VALUES ('0008', 'Utilidades retenidas', 3);
INSERT INTO tipos_de_cuenta VALUES ('0009', 'Gastos', 6);
INSERT INTO tipos_de_cuenta VALUES ('0010', 'Activos fijos', 1);
INSERT INTO tipos_de_cuenta VALUES ('0011', 'Ingresos', 4);
INSERT INTO tipos_de_cuenta VALUES ('0012', 'Inventario', 1);
INSERT INTO tipos_de_cuenta VALUES ('0013', 'Deudas a largo plazo', 2);
INSERT INTO tipos_de_cuenta VALUES ('0014', 'Otros activos', 1);
INSERT INTO tipos_de_cuenta VALUES ('0015', 'Otros activos corrientes', 1);
INSERT INTO tipos_de_cuenta VALUES ('0016', 'Deudas a corto plazo', 2);
INSERT INTO tipos_de_cuenta VALUES ('0017', 'Otras deudores corrientes', 2);
INSERT INTO tipos_de_cuenta VALUES ('0018', 'Patrimonio', 3);

INSERT INTO monedas (id_moneda, descripcion, plural, simbolo, activa)
VALUES ('GTQ', 'Quetzal', 'Quetzales', 'Q', 'S');
INSERT INTO monedas (id_moneda, descripcion, plural, simbolo, activa)
VALUES ('USD', 'Dólar', 'Dólares', 'US$', 'S');
