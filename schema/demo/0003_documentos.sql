-- Demo documents of 2024: per month eight sales invoices, a credit note on the first, five
-- receipts and four cheques paying earlier invoices, six purchases (one of fuel, one from a
-- small taxpayer), a supplier's credit note, the payroll, the cost of sales and the
-- depreciation; an opening entry in January, a voided invoice in March, a reversal pair in
-- May and the closing entry in period 13. Amounts come from a fixed-seed generator, so every
-- load gives the same books. Sales: base = ROUND(valor / 1.12, 2), IVA = valor - base.

SET TERM ^ ;
EXECUTE BLOCK AS
    DECLARE e VARCHAR(20);
    DECLARE pm VARCHAR(20);
    DECLARE pm_ant VARCHAR(20);
    DECLARE mes DATE;
    DECLARE fin_de_mes DATE;
    DECLARE fecha DATE;
    DECLARE m SMALLINT;
    DECLARE k SMALLINT;
    DECLARE n INTEGER;
    DECLARE semilla BIGINT = 20240101;
    DECLARE doc VARCHAR(20);
    DECLARE doc2 VARCHAR(20);
    DECLARE base_doc VARCHAR(20);
    DECLARE valor NUMERIC(18,2);
    DECLARE base NUMERIC(18,2);
    DECLARE iva NUMERIC(18,2);
    DECLARE otros NUMERIC(18,2);
    DECLARE galones NUMERIC(18,3);
    DECLARE sueldos NUMERIC(18,2);
    DECLARE igss_laboral NUMERIC(18,2);
    DECLARE igss_patronal NUMERIC(18,2);
    DECLARE costo NUMERIC(18,2);
    DECLARE saldo NUMERIC(18,2);
    DECLARE total NUMERIC(18,2);
    DECLARE nit VARCHAR(20);
    DECLARE nombre VARCHAR(150);
    DECLARE cuenta VARCHAR(30);
    DECLARE id_cuenta VARCHAR(20);
    DECLARE usuario VARCHAR(31);
    DECLARE serie VARCHAR(8);
    DECLARE numero VARCHAR(20);
    DECLARE t_fv VARCHAR(20);
    DECLARE t_ncv VARCHAR(20);
    DECLARE t_fco VARCHAR(20);
    DECLARE t_ncc VARCHAR(20);
    DECLARE t_rc VARCHAR(20);
    DECLARE t_ch VARCHAR(20);
    DECLARE t_pd VARCHAR(20);
    DECLARE t_dep VARCHAR(20);
    DECLARE t_pca VARCHAR(20);
    DECLARE suc1 VARCHAR(20);
    DECLARE suc2 VARCHAR(20);

    -- A header; the type gives the company (trigger).
    DECLARE PROCEDURE cab(tipo VARCHAR(20), pm VARCHAR(20), fecha DATE, sec INTEGER,
                          serie VARCHAR(20), numero VARCHAR(20), nit VARCHAR(20),
                          nombre VARCHAR(150), tipo_fiscal VARCHAR(12), clase VARCHAR(3),
                          descr VARCHAR(250), valor NUMERIC(18,2), suc VARCHAR(20),
                          forma CHAR(1), bienes NUMERIC(18,2), servicios NUMERIC(18,2),
                          combustibles NUMERIC(18,2), otros NUMERIC(18,2),
                          galones NUMERIC(18,3), usuario VARCHAR(31), librado VARCHAR(150),
                          estado CHAR(1))
        RETURNS (id VARCHAR(20)) AS
    BEGIN
        id = LPAD(GEN_ID(gen_llaves, 1), 12, '0');
        INSERT INTO documentos_contables (id_documento_contable, idf_documento,
            idf_periodo_mensual, fecha, fecha_de_operacion, usuario, estado_del_documento,
            serie, numero, secuencia, nit, nombre, tipo_fiscal, clase_fiscal, librado,
            descripcion, idf_moneda, tasa_de_cambio, valor, idf_sucursal, forma_que_afecta_iva,
            bienes, servicios, combustibles, otros_impuestos, galonesr, idpr, nit_cxx,
            version_cxx)
        VALUES (:id, :tipo, :pm, :fecha,
            DATEADD(MINUTE, 480 + MOD(:sec * 37, 540), CAST(:fecha AS TIMESTAMP)), :usuario,
            :estado, :serie, :numero, :sec, :nit, :nombre, :tipo_fiscal, :clase, :librado,
            :descr, 'GTQ', 1, :valor, :suc, :forma, :bienes, :servicios, :combustibles, :otros,
            :galones, IIF(:galones > 0, 4.60, NULL), IIF(:nit IS NULL, NULL, :nit), 1);
    END

    DECLARE PROCEDURE lin(doc VARCHAR(20), e VARCHAR(20), cuenta VARCHAR(30),
                          debe NUMERIC(18,2), haber NUMERIC(18,2), descr VARCHAR(250),
                          fecha DATE, orden INTEGER) AS
    BEGIN
        INSERT INTO detalles_de_diario (id_detalle_de_diario, idf_documento_contable,
            idf_cuenta_contable, descripcion, debe, haber, cantidad, marca_de_tiempo)
        VALUES (LPAD(GEN_ID(gen_llaves, 1), 12, '0'), :doc,
            (SELECT id_cuenta_contable FROM cuentas_contables
             WHERE idf_empresa = :e AND cuenta = :cuenta),
            :descr, :debe, :haber, :debe - :haber,
            SUBSTRING(REPLACE(CAST(:fecha AS VARCHAR(10)), '-', '') FROM 3 FOR 6)
                || '0930000.' || LPAD(MOD(:orden, 1000), 3, '0'));
    END

    DECLARE PROCEDURE apl(aplicacion VARCHAR(20), aplicado VARCHAR(20), cantidad NUMERIC(18,2),
                          descr VARCHAR(250), usuario VARCHAR(31), fecha DATE) AS
    BEGIN
        INSERT INTO aplicaciones (id_aplicacion, idf_documento_aplicacion,
            idf_documento_aplicado, cxx, descripcion, cantidad_aplicacion, tasa_de_cambio, valor,
            usuario, fecha_de_operacion)
        VALUES (LPAD(GEN_ID(gen_llaves, 1), 12, '0'), :aplicacion, :aplicado, '1', :descr,
                :cantidad, 1, :cantidad, :usuario,
                DATEADD(HOUR, 11, CAST(:fecha AS TIMESTAMP)));
    END

    DECLARE PROCEDURE hex8(x BIGINT) RETURNS (s VARCHAR(8)) AS
        DECLARE i SMALLINT = 0;
    BEGIN
        s = '';
        WHILE (i < 8) DO
        BEGIN
            s = s || SUBSTRING('0123456789ABCDEF' FROM MOD(x, 16) + 1 FOR 1);
            x = x / 16;
            i = i + 1;
        END
    END
BEGIN
    e = (SELECT id_empresa FROM empresas WHERE nit = '5829417-1');
    t_fv = (SELECT id_documento FROM documentos WHERE idf_empresa = :e AND abreviatura = 'FV');
    t_ncv = (SELECT id_documento FROM documentos WHERE idf_empresa = :e AND abreviatura = 'NCV');
    t_fco = (SELECT id_documento FROM documentos WHERE idf_empresa = :e AND abreviatura = 'FCO');
    t_ncc = (SELECT id_documento FROM documentos WHERE idf_empresa = :e AND abreviatura = 'NCC');
    t_rc = (SELECT id_documento FROM documentos WHERE idf_empresa = :e AND abreviatura = 'RC');
    t_ch = (SELECT id_documento FROM documentos WHERE idf_empresa = :e AND abreviatura = 'CH');
    t_pd = (SELECT id_documento FROM documentos WHERE idf_empresa = :e AND abreviatura = 'PD');
    t_dep = (SELECT id_documento FROM documentos WHERE idf_empresa = :e AND abreviatura = 'DEP');
    t_pca = (SELECT id_documento FROM documentos WHERE idf_empresa = :e AND abreviatura = 'PCA');
    suc1 = (SELECT id_sucursal FROM sucursales WHERE idf_empresa = :e AND sucursal = '01');
    suc2 = (SELECT id_sucursal FROM sucursales WHERE idf_empresa = :e AND sucursal = '02');

    m = 1;
    pm_ant = NULL;
    WHILE (m <= 12) DO
    BEGIN
        SELECT pm.id_periodo_mensual, pm.mes FROM periodos_mensuales pm
        JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
        WHERE pa.idf_empresa = :e AND pa.ano = '2024' AND pm.correlativo = :m
        INTO pm, mes;
        fin_de_mes = DATEADD(DAY, -1, DATEADD(MONTH, 1, mes));
        n = 0;

        IF (m = 1) THEN
        BEGIN
            n = n + 1;
            EXECUTE PROCEDURE cab(t_pd, pm, mes, n, NULL, NULL, NULL, NULL, NULL, NULL,
                'Partida de apertura 2024', 629000, NULL, '0', 0, 0, 0, 0, 0, 'admin', NULL, '1')
                RETURNING_VALUES doc;
            EXECUTE PROCEDURE lin(doc, e, '110101001', 5000, 0, 'Apertura', mes, 1);
            EXECUTE PROCEDURE lin(doc, e, '110102001', 250000, 0, 'Apertura', mes, 2);
            EXECUTE PROCEDURE lin(doc, e, '110102002', 50000, 0, 'Apertura', mes, 3);
            EXECUTE PROCEDURE lin(doc, e, '110401001', 120000, 0, 'Apertura', mes, 4);
            EXECUTE PROCEDURE lin(doc, e, '120101001', 36000, 0, 'Apertura', mes, 5);
            EXECUTE PROCEDURE lin(doc, e, '120101002', 18000, 0, 'Apertura', mes, 6);
            EXECUTE PROCEDURE lin(doc, e, '120101003', 150000, 0, 'Apertura', mes, 7);
            EXECUTE PROCEDURE lin(doc, e, '220101001', 0, 100000, 'Apertura', mes, 8);
            EXECUTE PROCEDURE lin(doc, e, '310101001', 0, 400000, 'Apertura', mes, 9);
            EXECUTE PROCEDURE lin(doc, e, '320101001', 0, 129000, 'Apertura', mes, 10);
        END

        -- Sales invoices.
        costo = 0;
        k = 0;
        WHILE (k < 8) DO
        BEGIN
            semilla = MOD(semilla * 1103515245 + 12345, 2147483648);
            valor = CAST(100000 + MOD(semilla, 1900000) AS NUMERIC(18,2)) / 100;
            base = ROUND(valor / 1.12, 2);
            iva = valor - base;
            fecha = DATEADD(DAY, 3 * k, mes);
            SELECT nit, nombre FROM nits
            WHERE nit = DECODE(MOD(:k + :m, 4), 0, '7361205-7', 1, '4402981-0', 2, '9115736-6',
                               '2638450-7')
            INTO nit, nombre;
            usuario = DECODE(MOD(k, 3), 0, 'admin', 1, 'contador', 'auxiliar');
            EXECUTE PROCEDURE hex8(semilla * 2654435761) RETURNING_VALUES serie;
            numero = CAST(1000000000 + MOD(semilla * 7919, 3000000000) AS VARCHAR(20));
            n = n + 1;
            IF (m = 3 AND k = 7) THEN
            BEGIN
                -- Voided by reduction to zero: no amounts, no lines.
                EXECUTE PROCEDURE cab(t_fv, pm, fecha, n, serie, numero, nit, nombre,
                    'DTE:FACT', 'FC', 'Factura anulada', 0, suc1, '1', 0, 0, 0, 0, 0,
                    usuario, NULL, '2') RETURNING_VALUES doc;
            END
            ELSE
            BEGIN
                EXECUTE PROCEDURE cab(t_fv, pm, fecha, n, serie, numero, nit, nombre,
                    'DTE:FACT', 'FC', IIF(MOD(k, 3) = 2, 'Servicios de instalación',
                    'Venta de mercaderías'), valor, IIF(MOD(k, 2) = 0, suc1, suc2), '1',
                    IIF(MOD(k, 3) = 2, 0, valor), IIF(MOD(k, 3) = 2, valor, 0), 0, 0, 0,
                    usuario, NULL, '1') RETURNING_VALUES doc;
                EXECUTE PROCEDURE lin(doc, e, '110201001', valor, 0, nombre, fecha, 1);
                EXECUTE PROCEDURE lin(doc, e, IIF(MOD(k, 3) = 2, '410101002', '410101001'),
                    0, base, nombre, fecha, 2);
                EXECUTE PROCEDURE lin(doc, e, '210201001', 0, iva, 'IVA débito fiscal', fecha, 3);
                IF (MOD(k, 3) <> 2) THEN
                    costo = costo + ROUND(base * 0.55, 2);
            END
            IF (k = 0) THEN
                base_doc = doc;
            k = k + 1;
        END

        -- Credit note on the month's first invoice: 10 % returned.
        SELECT valor, nit, nombre FROM documentos_contables WHERE id_documento_contable = :base_doc
        INTO valor, nit, nombre;
        valor = ROUND(valor * 0.10, 2);
        base = ROUND(valor / 1.12, 2);
        iva = valor - base;
        fecha = DATEADD(DAY, 23, mes);
        semilla = MOD(semilla * 1103515245 + 12345, 2147483648);
        EXECUTE PROCEDURE hex8(semilla * 2654435761) RETURNING_VALUES serie;
        n = n + 1;
        EXECUTE PROCEDURE cab(t_ncv, pm, fecha, n, serie,
            CAST(1000000000 + MOD(semilla * 7919, 3000000000) AS VARCHAR(20)), nit, nombre,
            'DTE:NCRE', 'NC', 'Devolución de mercaderías', valor, suc1, '2', valor, 0, 0, 0, 0,
            'contador', NULL, '1') RETURNING_VALUES doc;
        EXECUTE PROCEDURE lin(doc, e, '410101001', base, 0, nombre, fecha, 1);
        EXECUTE PROCEDURE lin(doc, e, '210201001', iva, 0, 'IVA débito fiscal', fecha, 2);
        EXECUTE PROCEDURE lin(doc, e, '110201001', 0, valor, nombre, fecha, 3);
        EXECUTE PROCEDURE apl(doc, base_doc, valor, 'Devolución', 'contador', fecha);

        -- Receipts paying in full the first five open invoices of the month before
        -- (January: of January itself). Invoices already paid are not paid again, so
        -- February pays the three January left open.
        k = 0;
        FOR SELECT dc.id_documento_contable, dc.nit, dc.nombre,
                   dc.valor - COALESCE((SELECT SUM(a.cantidad_aplicacion) FROM aplicaciones a
                                        WHERE a.idf_documento_aplicado = dc.id_documento_contable), 0)
            FROM documentos_contables dc
            WHERE dc.idf_documento = :t_fv AND dc.estado_del_documento = '1'
              AND dc.idf_periodo_mensual = COALESCE(:pm_ant, :pm)
              AND dc.valor > COALESCE((SELECT SUM(a.cantidad_aplicacion) FROM aplicaciones a
                                       WHERE a.idf_documento_aplicado = dc.id_documento_contable), 0)
            ORDER BY dc.secuencia
            ROWS 5
            INTO base_doc, nit, nombre, saldo
        DO
        BEGIN
            fecha = DATEADD(DAY, 24 + k, mes);
            n = n + 1;
            EXECUTE PROCEDURE cab(t_rc, pm, fecha, n, NULL, CAST(m * 100 + k + 1 AS VARCHAR(20)),
                nit, nombre, NULL, NULL, 'Cobro de factura', saldo, suc1, '0', 0, 0, 0, 0, 0,
                'auxiliar', NULL, '1') RETURNING_VALUES doc;
            EXECUTE PROCEDURE lin(doc, e, '110102001', saldo, 0, nombre, fecha, 1);
            EXECUTE PROCEDURE lin(doc, e, '110201001', 0, saldo, nombre, fecha, 2);
            EXECUTE PROCEDURE apl(doc, base_doc, saldo, 'Cobro', 'auxiliar', fecha);
            k = k + 1;
        END

        -- Purchases: two of goods, power, phone or rent, fuel and a small taxpayer's bill.
        k = 0;
        WHILE (k < 6) DO
        BEGIN
            semilla = MOD(semilla * 1103515245 + 12345, 2147483648);
            valor = CAST(DECODE(k, 0, 500000 + MOD(semilla, 2000000), 1, 500000 + MOD(semilla, 2000000),
                                5, 15000 + MOD(semilla, 235000), 80000 + MOD(semilla, 520000))
                         AS NUMERIC(18,2)) / 100;
            otros = 0;
            galones = 0;
            fecha = DATEADD(DAY, 1 + 4 * k, mes);
            nit = DECODE(k, 0, '6047319-3', 1, '6047319-3', 2, '3170582-0',
                         3, IIF(MOD(m, 2) = 0, '1049275-5', '8923164-3'), 4, '27814536-1',
                         IIF(MOD(m, 2) = 0, '5512093-8', '6630217-K'));
            cuenta = DECODE(k, 0, '110401001', 1, '110401001', 2, '610102001',
                            3, IIF(MOD(m, 2) = 0, '610102003', '610102002'), 4, '610102004',
                            IIF(MOD(m, 2) = 0, '610102004', '610102002'));
            nombre = (SELECT nombre FROM nits WHERE nit = :nit);
            IF (k = 4) THEN
            BEGIN
                galones = 40 + MOD(semilla, 60);
                valor = ROUND(galones * 32.50, 2);
                otros = ROUND(galones * 4.60, 2);
            END
            IF (k = 5) THEN
            BEGIN
                base = valor;
                iva = 0;
            END
            ELSE
            BEGIN
                base = ROUND((valor - otros) / 1.12, 2);
                iva = valor - otros - base;
            END
            EXECUTE PROCEDURE hex8(semilla * 2654435761) RETURNING_VALUES serie;
            n = n + 1;
            EXECUTE PROCEDURE cab(t_fco, pm, fecha, n, serie,
                CAST(1000000000 + MOD(semilla * 7919, 3000000000) AS VARCHAR(20)), nit, nombre,
                IIF(k = 5, 'DTE:FPEQ', 'DTE:FACT'), IIF(k = 5, 'FPC', 'FC'),
                DECODE(k, 0, 'Compra de mercaderías', 1, 'Compra de mercaderías',
                       2, 'Energía eléctrica', 3, 'Servicio mensual', 4, 'Combustible',
                       'Servicios varios'),
                valor, suc1, '6', IIF(k < 2, valor, 0), IIF(k IN (2, 3, 5), valor, 0),
                IIF(k = 4, valor, 0), otros, galones, 'contador', NULL, '1')
                RETURNING_VALUES doc;
            EXECUTE PROCEDURE lin(doc, e, cuenta, base + otros, 0, nombre, fecha, 1);
            IF (iva <> 0) THEN
                EXECUTE PROCEDURE lin(doc, e, '110301001', iva, 0, 'IVA crédito fiscal', fecha, 2);
            EXECUTE PROCEDURE lin(doc, e, '210101001', 0, valor, nombre, fecha, 3);
            IF (k = 0) THEN
                base_doc = doc;
            k = k + 1;
        END

        -- Supplier's credit note on the month's first purchase: 10 %.
        SELECT valor, nit, nombre FROM documentos_contables WHERE id_documento_contable = :base_doc
        INTO valor, nit, nombre;
        valor = ROUND(valor * 0.10, 2);
        base = ROUND(valor / 1.12, 2);
        iva = valor - base;
        fecha = DATEADD(DAY, 22, mes);
        semilla = MOD(semilla * 1103515245 + 12345, 2147483648);
        EXECUTE PROCEDURE hex8(semilla * 2654435761) RETURNING_VALUES serie;
        n = n + 1;
        EXECUTE PROCEDURE cab(t_ncc, pm, fecha, n, serie,
            CAST(1000000000 + MOD(semilla * 7919, 3000000000) AS VARCHAR(20)), nit, nombre,
            'DTE:NCRE', 'NC', 'Descuento sobre compra', valor, suc1, '7', valor, 0, 0, 0, 0,
            'contador', NULL, '1') RETURNING_VALUES doc;
        EXECUTE PROCEDURE lin(doc, e, '210101001', valor, 0, nombre, fecha, 1);
        EXECUTE PROCEDURE lin(doc, e, '110401001', 0, base, nombre, fecha, 2);
        EXECUTE PROCEDURE lin(doc, e, '110301001', 0, iva, 'IVA crédito fiscal', fecha, 3);
        EXECUTE PROCEDURE apl(doc, base_doc, valor, 'Descuento', 'contador', fecha);

        -- Cheques paying the first four open purchases of the month before (February: the
        -- two January left open).
        k = 0;
        FOR SELECT dc.id_documento_contable, dc.nit, dc.nombre,
                   dc.valor - COALESCE((SELECT SUM(a.cantidad_aplicacion) FROM aplicaciones a
                                        WHERE a.idf_documento_aplicado = dc.id_documento_contable), 0)
            FROM documentos_contables dc
            WHERE dc.idf_documento = :t_fco AND dc.estado_del_documento = '1'
              AND dc.idf_periodo_mensual = COALESCE(:pm_ant, :pm)
              AND dc.valor > COALESCE((SELECT SUM(a.cantidad_aplicacion) FROM aplicaciones a
                                       WHERE a.idf_documento_aplicado = dc.id_documento_contable), 0)
            ORDER BY dc.secuencia
            ROWS 4
            INTO base_doc, nit, nombre, saldo
        DO
        BEGIN
            fecha = DATEADD(DAY, 23 + k, mes);
            n = n + 1;
            EXECUTE PROCEDURE cab(t_ch, pm, fecha, n, NULL, CAST(m * 100 + k + 1 AS VARCHAR(20)),
                nit, nombre, NULL, NULL, 'Pago a proveedor', saldo, suc1, '0', 0, 0, 0, 0, 0,
                'contador', nombre, '1') RETURNING_VALUES doc;
            EXECUTE PROCEDURE lin(doc, e, '210101001', saldo, 0, nombre, fecha, 1);
            EXECUTE PROCEDURE lin(doc, e, '110102001', 0, saldo, nombre, fecha, 2);
            EXECUTE PROCEDURE apl(doc, base_doc, saldo, 'Pago', 'contador', fecha);
            k = k + 1;
        END

        -- Payroll: IGSS 4.83 % from the employees, 12.67 % from the company.
        semilla = MOD(semilla * 1103515245 + 12345, 2147483648);
        sueldos = 18000 + CAST(MOD(semilla, 200000) AS NUMERIC(18,2)) / 100;
        igss_laboral = ROUND(sueldos * 0.0483, 2);
        igss_patronal = ROUND(sueldos * 0.1267, 2);
        n = n + 1;
        EXECUTE PROCEDURE cab(t_pd, pm, fin_de_mes, n, NULL, NULL, NULL, NULL, NULL, NULL,
            'Planilla del mes', sueldos + igss_patronal, NULL, '0', 0, 0, 0, 0, 0, 'contador',
            NULL, '1') RETURNING_VALUES doc;
        EXECUTE PROCEDURE lin(doc, e, '610101001', sueldos, 0, 'Sueldos', fin_de_mes, 1);
        EXECUTE PROCEDURE lin(doc, e, '610101002', igss_patronal, 0, 'Cuota patronal', fin_de_mes, 2);
        EXECUTE PROCEDURE lin(doc, e, '210301001', 0, igss_laboral + igss_patronal, 'IGSS',
            fin_de_mes, 3);
        EXECUTE PROCEDURE lin(doc, e, '110102001', 0, sueldos - igss_laboral, 'Pago de planilla',
            fin_de_mes, 4);

        n = n + 1;
        EXECUTE PROCEDURE cab(t_pd, pm, fin_de_mes, n, NULL, NULL, NULL, NULL, NULL, NULL,
            'Costo de ventas del mes', costo, NULL, '0', 0, 0, 0, 0, 0, 'contador', NULL, '1')
            RETURNING_VALUES doc;
        EXECUTE PROCEDURE lin(doc, e, '510101001', costo, 0, 'Costo de ventas', fin_de_mes, 1);
        EXECUTE PROCEDURE lin(doc, e, '110401001', 0, costo, 'Salida de mercaderías', fin_de_mes, 2);

        -- Straight-line depreciation of the three assets.
        n = n + 1;
        EXECUTE PROCEDURE cab(t_dep, pm, fin_de_mes, n, NULL, NULL, NULL, NULL, NULL, NULL,
            'Depreciación del mes', 3600, NULL, '0', 0, 0, 0, 0, 0, 'contador', NULL, '1')
            RETURNING_VALUES doc;
        EXECUTE PROCEDURE lin(doc, e, '610103001', 600, 0, 'Depr MOB-001', fin_de_mes, 1);
        EXECUTE PROCEDURE lin(doc, e, '120102001', 0, 600, 'Depr MOB-001', fin_de_mes, 2);
        EXECUTE PROCEDURE lin(doc, e, '610103002', 500, 0, 'Depr COM-001', fin_de_mes, 3);
        EXECUTE PROCEDURE lin(doc, e, '120102002', 0, 500, 'Depr COM-001', fin_de_mes, 4);
        EXECUTE PROCEDURE lin(doc, e, '610103003', 2500, 0, 'Depr VEH-001', fin_de_mes, 5);
        EXECUTE PROCEDURE lin(doc, e, '120102003', 0, 2500, 'Depr VEH-001', fin_de_mes, 6);

        IF (m = 5) THEN
        BEGIN
            -- An entry booked by mistake and its reversal.
            fecha = DATEADD(DAY, 14, mes);
            n = n + 1;
            EXECUTE PROCEDURE cab(t_pd, pm, fecha, n, NULL, NULL, NULL, NULL, NULL, NULL,
                'Reclasificación de alquiler', 1000, NULL, '0', 0, 0, 0, 0, 0, 'auxiliar', NULL,
                '1') RETURNING_VALUES doc;
            EXECUTE PROCEDURE lin(doc, e, '610102003', 1000, 0, 'Alquiler', fecha, 1);
            EXECUTE PROCEDURE lin(doc, e, '110101002', 0, 1000, 'Caja chica', fecha, 2);
            n = n + 1;
            EXECUTE PROCEDURE cab(t_pd, pm, DATEADD(DAY, 1, fecha), n, NULL, NULL, NULL, NULL,
                NULL, NULL, 'Reversión de reclasificación de alquiler', 1000, NULL, '0', 0, 0,
                0, 0, 0, 'contador', NULL, '1') RETURNING_VALUES doc2;
            EXECUTE PROCEDURE lin(doc2, e, '110101002', 1000, 0, 'Caja chica', fecha, 1);
            EXECUTE PROCEDURE lin(doc2, e, '610102003', 0, 1000, 'Alquiler', fecha, 2);
            UPDATE documentos_contables SET idf_documento_anulacion = :doc2
            WHERE id_documento_contable = :doc;
        END

        UPDATE periodos_mensuales SET sq_doctos_en_periodo = :n WHERE id_periodo_mensual = :pm;
        pm_ant = pm;
        m = m + 1;
    END

    -- Closing entry: income, costs and expenses of the year into the year's profit.
    SELECT pm.id_periodo_mensual, pm.mes FROM periodos_mensuales pm
    JOIN periodos_anuales pa ON pa.id_periodo_anual = pm.idf_periodo_anual
    WHERE pa.idf_empresa = :e AND pa.ano = '2024' AND pm.correlativo = 13
    INTO pm, mes;
    EXECUTE PROCEDURE cab(t_pca, pm, mes, 1, NULL, NULL, NULL, NULL, NULL, NULL,
        'Cierre del ejercicio 2024', 0, NULL, '0', 0, 0, 0, 0, 0, 'contador', NULL, '1')
        RETURNING_VALUES doc;
    total = 0;
    k = 0;
    FOR SELECT c.cuenta, SUM(dd.cantidad)
        FROM detalles_de_diario dd
        JOIN documentos_contables dc ON dc.id_documento_contable = dd.idf_documento_contable
        JOIN cuentas_contables c ON c.id_cuenta_contable = dd.idf_cuenta_contable
        WHERE dc.idf_empresa = :e AND c.clasificacion IN (4, 5, 6)
        GROUP BY c.cuenta
        HAVING SUM(dd.cantidad) <> 0
        ORDER BY c.cuenta
        INTO cuenta, saldo
    DO
    BEGIN
        k = k + 1;
        EXECUTE PROCEDURE lin(doc, e, cuenta, IIF(saldo < 0, -saldo, 0), IIF(saldo > 0, saldo, 0),
            'Cierre', mes, k);
        total = total + saldo;
    END
    EXECUTE PROCEDURE lin(doc, e, '320102001', IIF(total > 0, total, 0), IIF(total < 0, -total, 0),
        'Resultado del ejercicio', mes, k + 1);
    UPDATE documentos_contables SET valor = ABS(:total) WHERE id_documento_contable = :doc;
    UPDATE periodos_mensuales SET sq_doctos_en_periodo = 1 WHERE id_periodo_mensual = :pm;
END^
SET TERM ; ^
