-- Demo books: the company "Comercial Demostración" with its users, NITs, branches, chart of
-- accounts, bank accounts, fiscal year 2024 and document types. Every key comes from
-- gen_llaves, as f_nueva_llave makes them.

INSERT INTO empresas (id_empresa, nombre, razon_social, nombre_largo, nit, formato_cuenta, pais,
                      idf_moneda, numero_de_periodos, mes_inicial_del_ano_fiscal,
                      secuencia_inicial_del_mes, ajuste_listas_de_cuentas, direccion)
VALUES (LPAD(GEN_ID(gen_llaves, 1), 12, '0'), 'Comercial Demostración',
        'Comercial Demostración, Sociedad Anónima',
        'Comercial Demostración, Sociedad Anónima - Ciudad de Guatemala', '5829417-1',
        '#.#.##.##.###', 'GT', 'GTQ', 13, 1, 1, 0, '6a. Avenida 10-25, Zona 1, Guatemala');

-- Users other than the administrator: "demo" is their password (stored hashed only).
INSERT INTO usuarios (id_usuario, password, nombre, activo) VALUES ('contador',
    '$argon2id$v=19$m=65536,t=2,p=1$vu73wKzIAAEDnQBzFMcWAw$pfFsuoUwqXgWsMaldQ8hS85MCUil8uFD8dtRlhoucWY',
    'Contador general', 'S');
INSERT INTO usuarios (id_usuario, password, nombre, activo) VALUES ('auxiliar',
    '$argon2id$v=19$m=65536,t=2,p=1$vu73wKzIAAEDnQBzFMcWAw$pfFsuoUwqXgWsMaldQ8hS85MCUil8uFD8dtRlhoucWY',
    'Auxiliar de contabilidad', 'S');
INSERT INTO derechos_usuarios (idf_empresa, idf_usuario, nivel)
SELECT id_empresa, 'contador', '3' FROM empresas WHERE nit = '5829417-1';
INSERT INTO derechos_usuarios (idf_empresa, idf_usuario, nivel)
SELECT id_empresa, 'auxiliar', '5' FROM empresas WHERE nit = '5829417-1';

-- Customers, suppliers and small taxpayers; every NIT carries its mod-11 check digit.
INSERT INTO nits (nit, nombre, razon_social, es_cliente, es_proveedor, direccion)
VALUES ('7361205-7', 'Distribuidora El Quetzal', 'Distribuidora El Quetzal, S.A.', 'S', 'N', 'Zona 4, Guatemala');
INSERT INTO nits (nit, nombre, razon_social, es_cliente, es_proveedor, direccion)
VALUES ('4402981-0', 'Almacenes La Ceiba', 'Almacenes La Ceiba, S.A.', 'S', 'N', 'Zona 12, Guatemala');
INSERT INTO nits (nit, nombre, razon_social, es_cliente, es_proveedor, direccion)
VALUES ('9115736-6', 'Supermercados Atitlán', 'Supermercados Atitlán, S.A.', 'S', 'N', 'Mixco, Guatemala');
INSERT INTO nits (nit, nombre, razon_social, es_cliente, es_proveedor, direccion)
VALUES ('2638450-7', 'Ferretería San José', 'Ferretería San José, S.A.', 'S', 'N', 'Villa Nueva, Guatemala');
INSERT INTO nits (nit, nombre, razon_social, es_cliente, es_proveedor, regimen_isr, direccion)
VALUES ('6047319-3', 'Importadora Centroamericana', 'Importadora Centroamericana, S.A.', 'N', 'S', 'RET', 'Zona 9, Guatemala');
INSERT INTO nits (nit, nombre, razon_social, es_cliente, es_proveedor, regimen_isr, direccion)
VALUES ('3170582-0', 'Empresa Eléctrica de Guatemala', 'Empresa Eléctrica de Guatemala, S.A.', 'N', 'S', 'RET', 'Zona 1, Guatemala');
INSERT INTO nits (nit, nombre, razon_social, es_cliente, es_proveedor, regimen_isr, direccion)
VALUES ('8923164-3', 'Telecomunicaciones del Norte', 'Telecomunicaciones del Norte, S.A.', 'N', 'S', 'RET', 'Zona 10, Guatemala');
INSERT INTO nits (nit, nombre, razon_social, es_cliente, es_proveedor, regimen_isr, direccion)
VALUES ('1049275-5', 'Inmobiliaria Los Pinos', 'Inmobiliaria Los Pinos, S.A.', 'N', 'S', 'RET', 'Zona 15, Guatemala');
INSERT INTO nits (nit, nombre, razon_social, es_cliente, es_proveedor, regimen_isr, direccion)
VALUES ('27814536-1', 'Gasolinera La Reforma', 'Servicios Petroleros La Reforma, S.A.', 'N', 'S', 'RET', 'Zona 10, Guatemala');
INSERT INTO nits (nit, nombre, razon_social, pequeno_contribuyente, es_cliente, es_proveedor, direccion)
VALUES ('5512093-8', 'Taller Mecánico Hernández', 'Juan Carlos Hernández López', 'S', 'N', 'S', 'Zona 7, Guatemala');
INSERT INTO nits (nit, nombre, razon_social, pequeno_contribuyente, es_cliente, es_proveedor, direccion)
VALUES ('6630217-K', 'Librería y Papelería Sofía', 'Sofía Elizabeth Morales Pérez', 'S', 'N', 'S', 'Zona 5, Guatemala');

INSERT INTO sucursales (id_sucursal, idf_empresa, sucursal, nombre, establecimiento, direccion)
SELECT LPAD(GEN_ID(gen_llaves, 1), 12, '0'), id_empresa, '01', 'Central', 1,
       '6a. Avenida 10-25, Zona 1' FROM empresas WHERE nit = '5829417-1';
INSERT INTO sucursales (id_sucursal, idf_empresa, sucursal, nombre, establecimiento, direccion)
SELECT LPAD(GEN_ID(gen_llaves, 1), 12, '0'), id_empresa, '02', 'Zona 10', 2,
       'Avenida La Reforma 12-01, Zona 10' FROM empresas WHERE nit = '5829417-1';
INSERT INTO sucursales (id_sucursal, idf_empresa, sucursal, nombre, establecimiento, direccion)
SELECT LPAD(GEN_ID(gen_llaves, 1), 12, '0'), id_empresa, '03', 'Quetzaltenango', 3,
       '14 Avenida 3-50, Zona 1, Quetzaltenango' FROM empresas WHERE nit = '5829417-1';

-- A currency of the company's own, beside the shared quetzal and dollar.
INSERT INTO monedas (id_moneda, descripcion, plural, simbolo, activa, idf_empresa)
SELECT 'EUR', 'Euro', 'Euros', '€', 'S', id_empresa FROM empresas WHERE nit = '5829417-1';

-- Chart of accounts, levels 1/2/4/6/9 digits: levels 1-4 totalize, level 5 takes entries.
-- A detail account's class is its type's; a totalizing one's is its group's first digit.
SET TERM ^ ;
EXECUTE BLOCK AS
    DECLARE e VARCHAR(20);
    DECLARE PROCEDURE cta(e VARCHAR(20), c VARCHAR(30), n VARCHAR(150), t CHAR(4)) AS
        DECLARE nivel SMALLINT;
        DECLARE clase SMALLINT;
    BEGIN
        nivel = DECODE(CHAR_LENGTH(c), 1, 1, 2, 2, 4, 3, 6, 4, 5);
        clase = CAST(LEFT(c, 1) AS SMALLINT);
        IF (t IS NOT NULL) THEN
            clase = (SELECT clasificacion FROM tipos_de_cuenta WHERE id_tipo_de_cuenta = :t);
        INSERT INTO cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, nombre_de_la_cuenta,
                                       nivel_de_la_cuenta, uso_de_la_cuenta, clasificacion,
                                       idf_tipo_de_cuenta, activa)
        VALUES (LPAD(GEN_ID(gen_llaves, 1), 12, '0'), :e, :c, :n, :nivel,
                IIF(:nivel = 5, 'D', 'T'), :clase, :t, 'S');
    END
BEGIN
    e = (SELECT id_empresa FROM empresas WHERE nit = '5829417-1');
    EXECUTE PROCEDURE cta(e, '1', 'Activo', NULL);
    EXECUTE PROCEDURE cta(e, '11', 'Activo corriente', NULL);
    EXECUTE PROCEDURE cta(e, '1101', 'Efectivo y equivalentes', NULL);
    EXECUTE PROCEDURE cta(e, '110101', 'Caja', NULL);
    EXECUTE PROCEDURE cta(e, '110101001', 'Caja general', '0004');
    EXECUTE PROCEDURE cta(e, '110101002', 'Caja chica', '0004');
    EXECUTE PROCEDURE cta(e, '110102', 'Bancos', NULL);
    EXECUTE PROCEDURE cta(e, '110102001', 'Bancos cuenta monetaria GTQ', '0004');
    EXECUTE PROCEDURE cta(e, '110102002', 'Bancos cuenta en dólares USD', '0004');
    EXECUTE PROCEDURE cta(e, '1102', 'Cuentas por cobrar', NULL);
    EXECUTE PROCEDURE cta(e, '110201', 'Clientes', NULL);
    EXECUTE PROCEDURE cta(e, '110201001', 'Clientes', '0002');
    EXECUTE PROCEDURE cta(e, '110202', 'Anticipos', NULL);
    EXECUTE PROCEDURE cta(e, '110202001', 'Anticipos a proveedores', '0015');
    EXECUTE PROCEDURE cta(e, '1103', 'Impuestos por recuperar', NULL);
    EXECUTE PROCEDURE cta(e, '110301', 'IVA por recuperar', NULL);
    EXECUTE PROCEDURE cta(e, '110301001', 'IVA crédito fiscal', '0015');
    EXECUTE PROCEDURE cta(e, '110302', 'ISR por recuperar', NULL);
    EXECUTE PROCEDURE cta(e, '110302001', 'ISR retenido por clientes', '0015');
    EXECUTE PROCEDURE cta(e, '1104', 'Inventarios', NULL);
    EXECUTE PROCEDURE cta(e, '110401', 'Mercaderías', NULL);
    EXECUTE PROCEDURE cta(e, '110401001', 'Mercaderías', '0012');
    EXECUTE PROCEDURE cta(e, '12', 'Activo no corriente', NULL);
    EXECUTE PROCEDURE cta(e, '1201', 'Propiedad, planta y equipo', NULL);
    EXECUTE PROCEDURE cta(e, '120101', 'Activos fijos', NULL);
    EXECUTE PROCEDURE cta(e, '120101001', 'Mobiliario y equipo', '0010');
    EXECUTE PROCEDURE cta(e, '120101002', 'Equipo de cómputo', '0010');
    EXECUTE PROCEDURE cta(e, '120101003', 'Vehículos', '0010');
    EXECUTE PROCEDURE cta(e, '120102', 'Depreciación acumulada', NULL);
    EXECUTE PROCEDURE cta(e, '120102001', 'Depreciación acumulada mobiliario y equipo', '0003');
    EXECUTE PROCEDURE cta(e, '120102002', 'Depreciación acumulada equipo de cómputo', '0003');
    EXECUTE PROCEDURE cta(e, '120102003', 'Depreciación acumulada vehículos', '0003');
    EXECUTE PROCEDURE cta(e, '2', 'Pasivo', NULL);
    EXECUTE PROCEDURE cta(e, '21', 'Pasivo corriente', NULL);
    EXECUTE PROCEDURE cta(e, '2101', 'Cuentas por pagar', NULL);
    EXECUTE PROCEDURE cta(e, '210101', 'Proveedores', NULL);
    EXECUTE PROCEDURE cta(e, '210101001', 'Proveedores', '0001');
    EXECUTE PROCEDURE cta(e, '2102', 'Impuestos por pagar', NULL);
    EXECUTE PROCEDURE cta(e, '210201', 'IVA por pagar', NULL);
    EXECUTE PROCEDURE cta(e, '210201001', 'IVA débito fiscal', '0016');
    EXECUTE PROCEDURE cta(e, '210202', 'Retenciones por pagar', NULL);
    EXECUTE PROCEDURE cta(e, '210202001', 'ISR retenido a proveedores', '0016');
    EXECUTE PROCEDURE cta(e, '210202002', 'IVA retenido', '0016');
    EXECUTE PROCEDURE cta(e, '210203', 'ISR por pagar', NULL);
    EXECUTE PROCEDURE cta(e, '210203001', 'ISR por pagar', '0016');
    EXECUTE PROCEDURE cta(e, '2103', 'Prestaciones laborales', NULL);
    EXECUTE PROCEDURE cta(e, '210301', 'IGSS', NULL);
    EXECUTE PROCEDURE cta(e, '210301001', 'IGSS por pagar', '0016');
    EXECUTE PROCEDURE cta(e, '22', 'Pasivo no corriente', NULL);
    EXECUTE PROCEDURE cta(e, '2201', 'Préstamos a largo plazo', NULL);
    EXECUTE PROCEDURE cta(e, '220101', 'Préstamos bancarios', NULL);
    EXECUTE PROCEDURE cta(e, '220101001', 'Préstamo a largo plazo', '0013');
    EXECUTE PROCEDURE cta(e, '3', 'Patrimonio', NULL);
    EXECUTE PROCEDURE cta(e, '31', 'Capital', NULL);
    EXECUTE PROCEDURE cta(e, '3101', 'Capital social', NULL);
    EXECUTE PROCEDURE cta(e, '310101', 'Capital pagado', NULL);
    EXECUTE PROCEDURE cta(e, '310101001', 'Capital pagado', '0018');
    EXECUTE PROCEDURE cta(e, '32', 'Resultados', NULL);
    EXECUTE PROCEDURE cta(e, '3201', 'Utilidades', NULL);
    EXECUTE PROCEDURE cta(e, '320101', 'Utilidades retenidas', NULL);
    EXECUTE PROCEDURE cta(e, '320101001', 'Utilidades retenidas', '0008');
    EXECUTE PROCEDURE cta(e, '320102', 'Utilidad del período', NULL);
    EXECUTE PROCEDURE cta(e, '320102001', 'Utilidad del período', '0006');
    EXECUTE PROCEDURE cta(e, '4', 'Ingresos', NULL);
    EXECUTE PROCEDURE cta(e, '41', 'Ingresos de operación', NULL);
    EXECUTE PROCEDURE cta(e, '4101', 'Ventas', NULL);
    EXECUTE PROCEDURE cta(e, '410101', 'Ventas', NULL);
    EXECUTE PROCEDURE cta(e, '410101001', 'Ventas de bienes', '0011');
    EXECUTE PROCEDURE cta(e, '410101002', 'Ventas de servicios', '0011');
    EXECUTE PROCEDURE cta(e, '42', 'Otros ingresos', NULL);
    EXECUTE PROCEDURE cta(e, '4201', 'Productos financieros', NULL);
    EXECUTE PROCEDURE cta(e, '420101', 'Productos financieros', NULL);
    EXECUTE PROCEDURE cta(e, '420101001', 'Intereses ganados', '0011');
    EXECUTE PROCEDURE cta(e, '420101002', 'Diferencial cambiario a favor', '0011');
    EXECUTE PROCEDURE cta(e, '5', 'Costos', NULL);
    EXECUTE PROCEDURE cta(e, '51', 'Costo de ventas', NULL);
    EXECUTE PROCEDURE cta(e, '5101', 'Costo de ventas', NULL);
    EXECUTE PROCEDURE cta(e, '510101', 'Costo de ventas', NULL);
    EXECUTE PROCEDURE cta(e, '510101001', 'Costo de ventas', '0005');
    EXECUTE PROCEDURE cta(e, '6', 'Gastos', NULL);
    EXECUTE PROCEDURE cta(e, '61', 'Gastos de operación', NULL);
    EXECUTE PROCEDURE cta(e, '6101', 'Gastos de administración', NULL);
    EXECUTE PROCEDURE cta(e, '610101', 'Gastos de personal', NULL);
    EXECUTE PROCEDURE cta(e, '610101001', 'Sueldos', '0009');
    EXECUTE PROCEDURE cta(e, '610101002', 'IGSS patronal', '0009');
    EXECUTE PROCEDURE cta(e, '610102', 'Servicios', NULL);
    EXECUTE PROCEDURE cta(e, '610102001', 'Energía eléctrica', '0009');
    EXECUTE PROCEDURE cta(e, '610102002', 'Teléfono e internet', '0009');
    EXECUTE PROCEDURE cta(e, '610102003', 'Alquiler', '0009');
    EXECUTE PROCEDURE cta(e, '610102004', 'Combustibles', '0009');
    EXECUTE PROCEDURE cta(e, '610103', 'Depreciaciones', NULL);
    EXECUTE PROCEDURE cta(e, '610103001', 'Depreciación mobiliario y equipo', '0009');
    EXECUTE PROCEDURE cta(e, '610103002', 'Depreciación equipo de cómputo', '0009');
    EXECUTE PROCEDURE cta(e, '610103003', 'Depreciación vehículos', '0009');
    EXECUTE PROCEDURE cta(e, '6102', 'Gastos financieros', NULL);
    EXECUTE PROCEDURE cta(e, '610201', 'Gastos financieros', NULL);
    EXECUTE PROCEDURE cta(e, '610201001', 'Intereses bancarios', '0009');
    EXECUTE PROCEDURE cta(e, '610201002', 'Diferencial cambiario en contra', '0009');
END^
SET TERM ; ^

UPDATE empresas SET idf_cuenta_utilidad =
    (SELECT c.id_cuenta_contable FROM cuentas_contables c
     WHERE c.idf_empresa = empresas.id_empresa AND c.cuenta = '320102001')
WHERE nit = '5829417-1';

INSERT INTO cuentas_bancarias (id_cuentabancaria, idf_empresa, cuentabancaria, nombre, banco,
                               idf_moneda, idf_cuenta_contable, saldo_inicial, fecha_saldo_inicial)
SELECT LPAD(GEN_ID(gen_llaves, 1), 12, '0'), e.id_empresa, '012-0045873-6', 'Cuenta monetaria',
       'Banco Industrial', 'GTQ', c.id_cuenta_contable, 0, DATE '2024-01-01'
FROM empresas e JOIN cuentas_contables c ON c.idf_empresa = e.id_empresa AND c.cuenta = '110102001'
WHERE e.nit = '5829417-1';
INSERT INTO cuentas_bancarias (id_cuentabancaria, idf_empresa, cuentabancaria, nombre, banco,
                               idf_moneda, idf_cuenta_contable, saldo_inicial, fecha_saldo_inicial)
SELECT LPAD(GEN_ID(gen_llaves, 1), 12, '0'), e.id_empresa, '300-0012987-4', 'Cuenta en dólares',
       'Banco Industrial', 'USD', c.id_cuenta_contable, 0, DATE '2024-01-01'
FROM empresas e JOIN cuentas_contables c ON c.idf_empresa = e.id_empresa AND c.cuenta = '110102002'
WHERE e.nit = '5829417-1';

-- The 22 generic cash-flow accounts.
INSERT INTO cuentas_cuadraticas VALUES ('CCCL', '1010', 'Cuentas por cobrar clientes locales');
INSERT INTO cuentas_cuadraticas VALUES ('CCCE', '1020', 'Cuentas por cobrar clientes exterior');
INSERT INTO cuentas_cuadraticas VALUES ('CCRL', '2010', 'Cuentas por cobrar relacionadas locales');
INSERT INTO cuentas_cuadraticas VALUES ('CCRE', '2020', 'Cuentas por cobrar relacionadas exterior');
INSERT INTO cuentas_cuadraticas VALUES ('CXCS', '3010', 'Cuentas por cobrar socios');
INSERT INTO cuentas_cuadraticas VALUES ('CXCE', '3020', 'Cuentas por cobrar empleados');
INSERT INTO cuentas_cuadraticas VALUES ('ANTC', '3030', 'Anticipos clientes');
INSERT INTO cuentas_cuadraticas VALUES ('INTG', '4010', 'Intereses ganados');
INSERT INTO cuentas_cuadraticas VALUES ('ITRA', '5010', 'Ingresos por transferencia de fondos entre cuentas');
INSERT INTO cuentas_cuadraticas VALUES ('DPRE', '6100', 'Desembolso préstamos');
INSERT INTO cuentas_cuadraticas VALUES ('OTRI', '4999', 'Otros ingresos');
INSERT INTO cuentas_cuadraticas VALUES ('PROV', '6010', 'Proveedores');
INSERT INTO cuentas_cuadraticas VALUES ('GOPE', '6020', 'Gastos operativos');
INSERT INTO cuentas_cuadraticas VALUES ('PANT', '6030', 'Pagos anticipados');
INSERT INTO cuentas_cuadraticas VALUES ('PPRE', '6040', 'Pago a prestamos');
INSERT INTO cuentas_cuadraticas VALUES ('PINT', '6050', 'Pago intereses');
INSERT INTO cuentas_cuadraticas VALUES ('PDIV', '6060', 'Pago de dividendos');
INSERT INTO cuentas_cuadraticas VALUES ('CXPS', '6090', 'Cuentas por pagar socios');
INSERT INTO cuentas_cuadraticas VALUES ('CPRL', '6100', 'Cuentas por pagar relacionadas locales');
INSERT INTO cuentas_cuadraticas VALUES ('CPRE', '6110', 'Cuentas por pagar relacionadas exterior');
INSERT INTO cuentas_cuadraticas VALUES ('ETEC', '6120', 'Egresos por transferencia de fondos entre cuentas');
INSERT INTO cuentas_cuadraticas VALUES ('OTRE', '9099', 'Otros egresos');

-- Fiscal year 2024: twelve months and the closing period on 31/12/2024.
SET TERM ^ ;
EXECUTE BLOCK AS
    DECLARE e VARCHAR(20);
    DECLARE a VARCHAR(20);
    DECLARE m SMALLINT = 1;
    DECLARE nombre_mes VARCHAR(20);
BEGIN
    e = (SELECT id_empresa FROM empresas WHERE nit = '5829417-1');
    a = LPAD(GEN_ID(gen_llaves, 1), 12, '0');
    INSERT INTO periodos_anuales (id_periodo_anual, idf_empresa, ano, nombre, nombre_corto,
                                  ano_fiscal_legal, tasa_de_iva, formato_retencion,
                                  tasa_retencion_isr)
    VALUES (:a, :e, '2024', 'Año fiscal 2024', '2024', 2024, 12, 'TABLA', 5);
    WHILE (m <= 13) DO
    BEGIN
        nombre_mes = DECODE(m, 1, 'Enero', 2, 'Febrero', 3, 'Marzo', 4, 'Abril', 5, 'Mayo',
                            6, 'Junio', 7, 'Julio', 8, 'Agosto', 9, 'Septiembre', 10, 'Octubre',
                            11, 'Noviembre', 12, 'Diciembre', 'Cierre');
        INSERT INTO periodos_mensuales (id_periodo_mensual, idf_periodo_anual, correlativo,
                                        secuencia, mes, nombre_corto, nombre, periodo_abierto,
                                        sq_doctos_en_periodo, version_cxx)
        VALUES (LPAD(GEN_ID(gen_llaves, 1), 12, '0'), :a, :m, 1,
                IIF(:m = 13, DATE '2024-12-31',
                    CAST('2024-' || LPAD(:m, 2, '0') || '-01' AS DATE)),
                :nombre_mes, :nombre_mes || ' de 2024', 'S', 0, 1);
        m = m + 1;
    END
END^
SET TERM ; ^

-- ISR withholding, regime "RET": 5 % up to Q30,000.00, then Q1,500.00 plus 7 % of the excess.
INSERT INTO tablas_retencion_isr (id_tabla_retencion_isr, regimen_isr, vigente_desde,
                                  limite_inferior, limite_superior, importe_fijo, tasa, descripcion)
VALUES (LPAD(GEN_ID(gen_llaves, 1), 12, '0'), 'RET', DATE '2024-01-01', 0, 30000, 0, 5,
        'Hasta Q30,000.00');
INSERT INTO tablas_retencion_isr (id_tabla_retencion_isr, regimen_isr, vigente_desde,
                                  limite_inferior, limite_superior, importe_fijo, tasa, descripcion)
VALUES (LPAD(GEN_ID(gen_llaves, 1), 12, '0'), 'RET', DATE '2024-01-01', 30000, NULL, 1500, 7,
        'Excedente de Q30,000.00');

INSERT INTO origenes_de_documentos (id_origen_de_documento, idf_empresa, nombre_corto, nombre, sistema)
SELECT LPAD(GEN_ID(gen_llaves, 1), 12, '0'), id_empresa, 'MANUAL', 'Ingreso manual', 'CONTABILIDAD'
FROM empresas WHERE nit = '5829417-1';
INSERT INTO origenes_de_documentos (id_origen_de_documento, idf_empresa, nombre_corto, nombre, sistema)
SELECT LPAD(GEN_ID(gen_llaves, 1), 12, '0'), id_empresa, 'FEL', 'Importado de FEL', 'FEL'
FROM empresas WHERE nit = '5829417-1';

INSERT INTO grupos1 (id_grupo1, idf_empresa, nombre)
SELECT LPAD(GEN_ID(gen_llaves, 1), 12, '0'), id_empresa, 'Ventas' FROM empresas WHERE nit = '5829417-1';
INSERT INTO grupos1 (id_grupo1, idf_empresa, nombre)
SELECT LPAD(GEN_ID(gen_llaves, 1), 12, '0'), id_empresa, 'Compras' FROM empresas WHERE nit = '5829417-1';
INSERT INTO grupos1 (id_grupo1, idf_empresa, nombre)
SELECT LPAD(GEN_ID(gen_llaves, 1), 12, '0'), id_empresa, 'Bancos' FROM empresas WHERE nit = '5829417-1';
INSERT INTO grupos1 (id_grupo1, idf_empresa, nombre)
SELECT LPAD(GEN_ID(gen_llaves, 1), 12, '0'), id_empresa, 'Diario' FROM empresas WHERE nit = '5829417-1';

INSERT INTO grupos_de_empresas (id_grupo_de_empresas, nombre)
VALUES (LPAD(GEN_ID(gen_llaves, 1), 12, '0'), 'Grupo Demostración');
INSERT INTO grupos_de_empresas_miembros (idf_grupo_de_empresas, idf_empresa)
SELECT g.id_grupo_de_empresas, e.id_empresa FROM grupos_de_empresas g, empresas e
WHERE g.nombre = 'Grupo Demostración' AND e.nit = '5829417-1';

INSERT INTO notas (id_nota, idf_empresa, titulo, texto, fecha)
SELECT LPAD(GEN_ID(gen_llaves, 1), 12, '0'), id_empresa, 'Nota 1. Entidad que informa',
       'Comercial Demostración, Sociedad Anónima, se dedica a la compraventa de mercaderías '
       || 'en la Ciudad de Guatemala.', TIMESTAMP '2024-01-02 09:00:00'
FROM empresas WHERE nit = '5829417-1';
