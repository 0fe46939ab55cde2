-- Demo document types with their IVA forms, list modes and default accounts, and the fixed
-- assets the monthly depreciation entry reads.

SET TERM ^ ;
EXECUTE BLOCK AS
    DECLARE e VARCHAR(20);
    DECLARE banco VARCHAR(20);
    DECLARE PROCEDURE tipo(e VARCHAR(20), abr VARCHAR(10), nombre VARCHAR(150), forma CHAR(1),
                           corto VARCHAR(3), signo SMALLINT, base CHAR(2), docto VARCHAR(30),
                           iva VARCHAR(30), isr_credito VARCHAR(30), isr VARCHAR(30),
                           banco VARCHAR(20), fiscal VARCHAR(12), color INTEGER, grupo VARCHAR(20))
    AS
        DECLARE con_iva CHAR(1);
    BEGIN
        con_iva = IIF(forma = '0', 'N', 'S');
        INSERT INTO documentos (id_documento, idf_empresa, abreviatura, nombre, nombre_corto, titulo,
            sistema, color_rgb, forma_que_afecta_iva, clase_documento, signo_contable,
            signo_cxc, signo_cxp, signo_cxx, signo_cx2, signo_isr, signo_isr_credito,
            descontar_isr, base_cxx, base_cx2,
            idf_cuenta_contable_docto, idf_cuenta_contable_iva, idf_cuenta_contable_isr_credito,
            idf_cuenta_contable_isr, idf_cuentabancaria, idf_sucursal, idf_moneda,
            inicial_tipo_fiscal, serie_por_defecto, idf_grupo1, solo_cierre_y_apertura,
            poliza_resumida, bloqueo_sesiones_anteriores,
            usa_numero, requiere_numero, usa_referencia, requiere_referencia, usa_serie,
            requiere_serie, usa_nit, requiere_nit, usa_nombre, requiere_nombre, usa_librado,
            requiere_librado, usa_descripcion, requiere_descripcion, usa_comentario,
            requiere_comentario, usa_valor, requiere_valor, usa_tasa_de_cambio,
            requiere_tasa_de_cambio, usa_isr, requiere_isr, usa_sucursal, requiere_sucursal,
            usa_tipo_fiscal, requiere_tipo_fiscal, usa_fecha, requiere_fecha,
            usa_cuenta_cuadratica, requiere_cuenta_cuadratica, usa_retencion_iva,
            requiere_retencion_iva, usa_nit_cxx, requiere_nit_cxx, usa_nit2_cxx,
            requiere_nit2_cxx, usa_moneda)
        VALUES (LPAD(GEN_ID(gen_llaves, 1), 12, '0'), :e, :abr, :nombre, :corto, :nombre,
            'CONTABILIDAD', :color, :forma, IIF(:forma = '0', 4, 0), :signo,
            IIF(:base STARTING WITH 'C', IIF(:base = 'CB', 1, -1), 0),
            IIF(:base STARTING WITH 'P', IIF(:base = 'PB', 1, -1), 0),
            IIF(:base = 'XX', 0, IIF(RIGHT(:base, 1) = 'B', 1, -1)), 0,
            IIF(:isr IS NULL, 0, -1), IIF(:isr_credito IS NULL, 0, 1), IIF(:isr IS NULL, 0, 1), :base, 'XX',
            (SELECT id_cuenta_contable FROM cuentas_contables WHERE idf_empresa = :e AND cuenta = :docto), (SELECT id_cuenta_contable FROM cuentas_contables WHERE idf_empresa = :e AND cuenta = :iva),
            (SELECT id_cuenta_contable FROM cuentas_contables WHERE idf_empresa = :e AND cuenta = :isr_credito), (SELECT id_cuenta_contable FROM cuentas_contables WHERE idf_empresa = :e AND cuenta = :isr), :banco,
            (SELECT id_sucursal FROM sucursales WHERE idf_empresa = :e AND sucursal = '01'),
            'GTQ', :fiscal, NULL,
            (SELECT id_grupo1 FROM grupos1 WHERE idf_empresa = :e AND nombre = :grupo),
            IIF(:abr = 'PCA', 'S', 'N'), 'N', '2',
            '1', 'S', '1', 'N', IIF(:con_iva = 'S', '1', '0'), IIF(:con_iva = 'S', 'S', 'N'),
            IIF(:con_iva = 'S' OR :base <> 'XX', '2', '1'), IIF(:con_iva = 'S', 'S', 'N'),
            '2', IIF(:con_iva = 'S', 'S', 'N'),
            IIF(:abr = 'CH', '2', '0'), IIF(:abr = 'CH', 'S', 'N'), '1', 'S', '1', 'N',
            IIF(:con_iva = 'S', '2', '1'), IIF(:con_iva = 'S', 'S', 'N'), '0', 'N',
            IIF(:isr IS NULL AND :isr_credito IS NULL, '0', '1'), 'N',
            IIF(:con_iva = 'S', '2', '1'), 'N', IIF(:con_iva = 'S', '1', '0'),
            IIF(:con_iva = 'S', 'S', 'N'), '1', 'S', '1', 'N', '0', 'N',
            IIF(:base = 'XX', 'N', '1'), IIF(:base = 'XX', 'N', 'S'), 'N', 'N', '0');
    END
BEGIN
    e = (SELECT id_empresa FROM empresas WHERE nit = '5829417-1');
    banco = (SELECT id_cuentabancaria FROM cuentas_bancarias
             WHERE idf_empresa = :e AND idf_moneda = 'GTQ');
    EXECUTE PROCEDURE tipo(e, 'FV', 'Factura de venta', '1', 'FC', -1, 'CB', '110201001',
        '210201001', '110302001', NULL, NULL, 'DTE:FACT', 13434828, 'Ventas');
    EXECUTE PROCEDURE tipo(e, 'NCV', 'Nota de crédito sobre ventas', '2', 'NC', 1, 'CA',
        '110201001', '210201001', '110302001', NULL, NULL, 'DTE:NCRE', 13421823, 'Ventas');
    EXECUTE PROCEDURE tipo(e, 'NDV', 'Nota de débito sobre ventas', '3', 'ND', -1, 'CB',
        '110201001', '210201001', '110302001', NULL, NULL, 'DTE:NDEB', 14474460, 'Ventas');
    EXECUTE PROCEDURE tipo(e, 'FCO', 'Factura de compra', '6', 'FC', -1, 'PB', '210101001',
        '110301001', NULL, '210202001', NULL, 'DTE:FACT', 16768477, 'Compras');
    EXECUTE PROCEDURE tipo(e, 'NCC', 'Nota de crédito de proveedor', '7', 'NC', 1, 'PA',
        '210101001', '110301001', NULL, '210202001', NULL, 'DTE:NCRE', 15132415, 'Compras');
    EXECUTE PROCEDURE tipo(e, 'RC', 'Recibo de caja', '0', '', 1, 'CA', '110102001', NULL,
        NULL, NULL, banco, NULL, 14745568, 'Bancos');
    EXECUTE PROCEDURE tipo(e, 'CH', 'Cheque / pago', '0', '', -1, 'PA', '110102001', NULL,
        NULL, NULL, banco, NULL, 16764108, 'Bancos');
    EXECUTE PROCEDURE tipo(e, 'PD', 'Partida de diario', '0', '', 0, 'XX', NULL, NULL, NULL,
        NULL, NULL, NULL, 16777215, 'Diario');
    EXECUTE PROCEDURE tipo(e, 'DEP', 'Partida de depreciación', '0', '', 0, 'XX', NULL, NULL,
        NULL, NULL, NULL, NULL, 15790320, 'Diario');
    EXECUTE PROCEDURE tipo(e, 'PCA', 'Partida de cierre y apertura', '0', '', 0, 'XX', NULL,
        NULL, NULL, NULL, NULL, NULL, 14737632, 'Diario');
END^
SET TERM ; ^

-- IVA types: value, NIT and branch are used and editable while new; the NIT is required.
UPDATE documentos SET usa_valor = '2', usa_nit = '2', usa_sucursal = '2', requiere_nit = 'S'
WHERE forma_que_afecta_iva <> '0'
  AND idf_empresa = (SELECT id_empresa FROM empresas WHERE nit = '5829417-1');

-- Three assets acquired in December 2023, depreciated straight line from January 2024.
SET TERM ^ ;
EXECUTE BLOCK AS
    DECLARE e VARCHAR(20);
    DECLARE g VARCHAR(20);
    DECLARE PROCEDURE activo(e VARCHAR(20), grupo VARCHAR(150), vida SMALLINT, activo VARCHAR(30),
                             dep VARCHAR(30), gasto VARCHAR(30), codigo VARCHAR(20),
                             nombre VARCHAR(150), valor NUMERIC(18,2)) AS
        DECLARE g VARCHAR(20);
    BEGIN
        g = LPAD(GEN_ID(gen_llaves, 1), 12, '0');
        INSERT INTO grupos_de_activos_fijos (id_grupo_de_activo_fijo, idf_empresa, nombre,
            vida_util_meses, idf_cta_activo, idf_cta_depacumulada, idf_cta_gasto)
        VALUES (:g, :e, :grupo, :vida, (SELECT id_cuenta_contable FROM cuentas_contables WHERE idf_empresa = :e AND cuenta = :activo),
                (SELECT id_cuenta_contable FROM cuentas_contables WHERE idf_empresa = :e AND cuenta = :dep), (SELECT id_cuenta_contable FROM cuentas_contables WHERE idf_empresa = :e AND cuenta = :gasto));
        INSERT INTO activos_fijos (id_activo_fijo, idf_empresa, idf_grupo_de_activo_fijo,
            codigo_de_activo, nombre, fecha_de_adquisicion, inicio_depreciacion,
            valor_de_adquisicion, valor_residual, vida_util_meses, depreciacion_inicial,
            idf_cta_depacumulada, idf_cta_gasto)
        VALUES (LPAD(GEN_ID(gen_llaves, 1), 12, '0'), :e, :g, :codigo, :nombre,
                DATE '2023-12-15', DATE '2024-01-01', :valor, 0, :vida, 0,
                (SELECT id_cuenta_contable FROM cuentas_contables WHERE idf_empresa = :e AND cuenta = :dep), (SELECT id_cuenta_contable FROM cuentas_contables WHERE idf_empresa = :e AND cuenta = :gasto));
    END
BEGIN
    e = (SELECT id_empresa FROM empresas WHERE nit = '5829417-1');
    EXECUTE PROCEDURE activo(e, 'Mobiliario y equipo', 60, '120101001', '120102001',
        '610103001', 'MOB-001', 'Mobiliario de oficinas', 36000);
    EXECUTE PROCEDURE activo(e, 'Equipo de cómputo', 36, '120101002', '120102002',
        '610103002', 'COM-001', 'Servidores y computadoras', 18000);
    EXECUTE PROCEDURE activo(e, 'Vehículos', 60, '120101003', '120102003', '610103003',
        'VEH-001', 'Camión repartidor', 150000);
END^
SET TERM ; ^
