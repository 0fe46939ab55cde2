/*
 * Builds the Reportes menu, a tree of submenus whose leaves open report windows by class name. The
 * whole tree is made in the constructor, and items are appended as they are created, so statement
 * order is menu order and a submenu has to exist before anything is hung from it. Leaves reach
 * their window through the local `abre`, through `abreReporte`, or, for the purchase book by
 * branch, through `f_abrir_segun_sucursales`. Some blocks come from functions that receive this
 * menu or one of its submenus and append to it at that point.
 */
#include "menu/m_resultados.h"

#include "companion/core/globals.h"
#include "menu/abrir_segun_sucursales.h"
#include "menu/cuentas_por_pagar_y_cobrar.h"
#include "menu/elemento_de_menu.h"
#include "menu/entrada_de_reporte.h"
#include "menu/m_bancos_reportes.h"
#include "menu/m_conciliacion_cuadratica.h"
#include "menu/m_iva_ventas.h"
#include "menu/m_libros_legales.h"
#include "menu/m_listado_carta_de_cuenta.h"
#include "menu/monitoreo_del_administrador.h"
#include "runtime/ui/message.h"
#include "shell/w_torvenalpc_frame.h"

using namespace menu_tv;

// The base class is constructed first with the parent and the item name, so `this` is already a
// menu item when it is passed below as the parent of the submenus.
m_resultados::m_resultados(rt::MenuItem* padre)
    : rt::MenuItem(padre, QStringLiteral("m_resultados")) {
    // The top entry gets its picture and toolbar order by direct calls instead of `boton`, and no
    // button text is set for it here.
    setText(QStringLiteral("Repor&tes"));
    setMicroHelp(QStringLiteral("Reportes"));
    setToolbarItemName(QStringLiteral("report!"));
    setToolbarItemOrder(800);
    // Report entries hand their class to the frame, which opens it as a sheet.
    auto abre = [](rt::MenuItem* item, const char* clase) {
        // The class names are plain ASCII literals. The lambda stores the converted QString by
        // value because it runs on a later click, when `clase` and this constructor's locals are
        // gone.
        const QString c = QString::fromLatin1(clase);
        item->onClicked([c] {
            // The frame is asked for on each click, not when the menu is built, so the menu can be
            // constructed before a frame exists. Without one the click does nothing.
            if (w_torvenalpc_frame* f = f_frame())
                f->wf_abrir_ventana(c);
        });
        // Returning the item lets a caller store it in a member or chain one more setting on it,
        // as the disabled listing and the summarised ledger do.
        return item;
    };
    // The usual tag for a report leaf. Submenus are mostly tagged with `Empresa=S` alone, so use
    // this text for a new report that works on the selected company.
    const QString rep = QStringLiteral("Empresa=S;SMPREFIJO=Reportes");
    // The quick guide needs no company.
    m_guiarapidadetorvenal =
        abre(nuevo(this, "m_guíarápidadetorvenal", "Guía rápida de Torvenal", "SMPREFIJO=Reportes"),
             "wr_tpc_cheatsheet");
    boton(m_guiarapidadetorvenal, QStringLiteral("uncomment!"), QStringLiteral("Guía"), 999);
    separador(this, "m_1109262157");
    // The returned submenu is dropped because the function has already appended it to this menu.
    m_listado_carta_de_cuenta(this);
    m_listadodedocumentos =
        nuevo(this, "m_listadodedocumentos", "Listados de documentos", "Empresa=S");
    // A third level: the listings by document date take this submenu as their parent, not
    // `m_listadodedocumentos`. Passing the outer one instead would move an entry up a level.
    m_listadosdedocumentosporfechadeldocumento =
        nuevo(m_listadodedocumentos, "m_listadosdedocumentosporfechadeldocumento",
              "Listados de documentos por fecha del documento", "");
    // Kept in a member because the toolbar button is attached to it next. The 0 says there is no
    // shortcut and allows the shorter last text to be given.
    m_listadocondescripcion = abre(nuevo(m_listadosdedocumentosporfechadeldocumento,
                                         "m_listadocondescripción",
                                         "Listado de documentos entre dos fechas con descripción",
                                         rep, 0, "Listado de documentos"),
                                   "wr_listado_de_documentos");
    boton(m_listadocondescripcion, QStringLiteral("custom070!"), QStringLiteral("Documentos"));
    abre(nuevo(m_listadosdedocumentosporfechadeldocumento, "m_listadoconlibrador",
               "Listado de documentos entre dos fechas con librado", rep),
         "wr_listado_de_documentos_librado");
    abre(nuevo(m_listadosdedocumentosporfechadeldocumento, "m_listadodedocumentosagrupadosportipo",
               "Listado de documentos entre dos fechas agrupados por tipo", rep),
         "wr_documentos_agrupados_tipo");
    separador(m_listadosdedocumentosporfechadeldocumento, "m_130222_1712");
    // Starts the group that narrows the listing to one bank account, one document type, one
    // supplier or customer, or one ledger account. The nearby listings differ by a word or two in
    // the caption, so check the class name before changing one.
    abre(nuevo(m_listadosdedocumentosporfechadeldocumento,
               "m_detallecontablededocumentosdeunacuentabancaria",
               "Listado de documentos entre dos fechas de una cuenta bancaria con detalle contable",
               rep),
         "wr_detalle_contable_de_un_banco");
    abre(nuevo(m_listadosdedocumentosporfechadeldocumento,
               "m_listadodedocumentosdeunacuentabancariaagrupadosportipo",
               "Listado de documentos de una cuenta bancaria agrupados por tipo", rep),
         "wr_listado_docs_ctabancaria_por_tipo");
    // The previous listing plus the `librado`. The two class names shorten the bank account
    // differently (`ctabancaria`, `ctabanc`), so one cannot be derived from the other.
    abre(nuevo(m_listadosdedocumentosporfechadeldocumento,
               "m_listadodedocumentosdeunacuentabancariaagrupadosportipoconlibrado",
               "Listado de documentos de una cuenta bancaria agrupados por tipo con librado", rep),
         "wr_listado_docs_ctabanc_tipo_librado");
    abre(nuevo(m_listadosdedocumentosporfechadeldocumento,
               "m_listadodeuntipodedocumentocondetallecontable",
               "Listado de documentos entre dos fechas de un tipo con detalle contable", rep),
         "wr_detalle_contable_de_un_tipo_de_documento");
    abre(nuevo(m_listadosdedocumentosporfechadeldocumento, "m_listadodedocumentosdeunproveedor",
               "Listado de documentos de un proveedor/cliente entre dos fechas agrupados por tipo",
               rep),
         "wr_documentos_un_proveedor");
    abre(nuevo(m_listadosdedocumentosporfechadeldocumento,
               "m_listadodedocumentosdeunacuentacontable",
               "Listado de documentos entre dos fechas de una cuenta contable", rep),
         "wr_listado_doctos_cuenta_contable");
    separador(m_listadosdedocumentosporfechadeldocumento, "m_130624_2241");
    abre(nuevo(m_listadosdedocumentosporfechadeldocumento,
               "m_listadodedocumentosdepequeñocontribuyente",
               "Listado de documentos entre dos fechas de pequeño contribuyente ", rep),
         "wr_documentos_de_peq_contribuyentes");
    separador(m_listadosdedocumentosporfechadeldocumento, "m_1503081045");
    // First of three sales invoice listings: with ISR, with ISR and the customer's name, and with
    // IVA withholding and the customer's name. Separators on both sides keep them together.
    abre(nuevo(m_listadosdedocumentosporfechadeldocumento, "m_listadodedocumentosdeventasconisr",
               "Listado de facturas de ventas con ISR entre dos fechas", rep),
         "wr_listado_facturas_por_isr");
    abre(nuevo(m_listadosdedocumentosporfechadeldocumento,
               "m_listadodefacturasdeventasconisrynombredelcliente",
               "Listado de facturas de ventas con ISR y nombre del cliente entre dos fechas", rep),
         "wr_listado_facturas_por_isr_con_nombre");
    abre(nuevo(m_listadosdedocumentosporfechadeldocumento,
               "m_listadodefacturasdeventasconretenciondeivaynombredelcliente",
               "Listado de facturas de ventas con Retencion de IVA y nombre del cliente", rep),
         "wr_listado_facturas_reteniva_nombre");
    separador(m_listadosdedocumentosporfechadeldocumento, "m_201609291705");
    abre(nuevo(m_listadosdedocumentosporfechadeldocumento,
               "m_listadodefacturasconanotacionesdecombustible",
               "Listado de facturas de combustibles", rep),
         "wr_listado_de_documentos_combustibles");
    separador(m_listadosdedocumentosporfechadeldocumento, "m_1610140851");
    // The listing of one document type without accounting detail; the entry with detail is further
    // up and opens `wr_detalle_contable_de_un_tipo_de_documento`.
    abre(nuevo(m_listadosdedocumentosporfechadeldocumento,
               "m_listadodedocumentosentredosfechasdeuntipo",
               "Listado de documentos entre dos fechas de un tipo", rep),
         "wr_listado_de_documentos_un_tipo");
    abre(nuevo(m_listadosdedocumentosporfechadeldocumento,
               "m_listadodedocumentosfaltantesencorrelativo",
               "Listado de documentos faltantes en correlativo", rep),
         "wr_doctos_un_tipo_fallas_correlativo");
    // A local is enough here: the submenu is needed just as the parent of the entries below, and
    // this menu already holds it. Its item name ends in `operaci` and has to be matched as
    // written.
    rt::MenuItem* variosPeriodos = nuevo(m_listadodedocumentos,
                                         "m_listadosdedocumentosporperiododeoperaci",
                                         "Listados de documentos. Varios periodos");
    abre(nuevo(variosPeriodos, "m_listadodedocumentosdeuntipoenunperiodo",
               "Listado de documentos de un tipo", "EMPRESA=S;SMPREFIJO=Reportes"),
         "wr_listado_doc_un_tipo_fechaop");
    // The click handler is installed and the entry is then disabled, so it keeps its place in the
    // menu but cannot be chosen. Code that enables it later needs no further wiring.
    abre(nuevo(variosPeriodos, "m_listadodetodoslosdocumentosdeunperiodo",
               "Listado de documentos de una cuenta bancaria con detalle contable", rep),
         "wr_listado_un_periodo")
        ->setEnabled(false);
    separador(variosPeriodos, "m_1601251016");
    // This and the next entry have purely numeric names, like the separators, but they are real
    // reports. Tell them apart by the call that creates them, not by the name.
    abre(nuevo(variosPeriodos, "m_1510091512",
               "Listado de documentos de un proveedor/cliente agrupados por tipo por periodo "
               "contable",
               rep),
         "wr_documentos_un_proveedor_periodo");
    abre(nuevo(variosPeriodos, "m_1510091513",
               "Listado de documentos de una cuenta contable por periodo contable", rep),
         "wr_listado_x_cuenta_contable_periodo");
    // Hangs from the outer documents submenu, beside the two groups of listings, because it starts
    // from one CxP or CxC document and not from a range of dates or periods.
    abre(nuevo(m_listadodedocumentos, "m_listadodedocumentosrelacionadosaundocumentodecxpocxc",
               "Listado de documentos relacionados a un documento de CxP o CxC", ""),
         "wr_documentos_contables_relacionados");
    separador(m_listadodedocumentos, "m_1702251324");
    abre(nuevo(m_listadodedocumentos, "m_todoslosasientoscontablesdelperiodo",
               "Todos los asientos contables del periodo", rep),
         "wr_asientos_periodo_formato2");
    separador(this, "m_200410141229");
    // Places 6 to 13: account movements, trial balances, statements, cash flow and equity.
    m_movimientosdecuenta =
        nuevo(this, "m_movimientosdecuenta", "Movimientos de cuenta", "Empresa=S");
    // Entries from here on use `abreReporte`, which takes the item and the class and returns the
    // item, as the local `abre` does. The shortcut is 512 for Alt plus the letter code: 512 + 77
    // ('M') = 589. The text after the tab is what the user reads and the number is what is
    // registered, so the two must change together.
    m_movimientodeunacuenta = abreReporte(
        nuevo(m_movimientosdecuenta, "m_movimientodeunacuenta",
              "Movimiento de cuenta por periodos contables\tAlt+M", rep, 512 + 'M'),
        QStringLiteral("wr_movimiento_una_sola_cuenta"));
    // The number after the button text may be left out, as here; the Mayor button passes one.
    boton(m_movimientodeunacuenta, QStringLiteral("custom003!"), QStringLiteral("Movimiento"));
    abreReporte(nuevo(m_movimientosdecuenta, "m_movimientodeunacuentaentredosfechas",
                      "Movimiento de una cuenta entre dos fechas", rep),
                QStringLiteral("wr_movimiento_cuenta_contable_fechas"));
    separador(m_movimientosdecuenta, "m_2101291033");
    // 512 + 75 ('K') = 587. This report groups by month; the next one covers a range of accounts
    // too, but without that grouping.
    m_movimientoderangodecuentasporperiodoscontables = abreReporte(
        nuevo(m_movimientosdecuenta, "m_movimientoderangodecuentasporperiodoscontables",
              "Movimiento de rango de cuentas por periodos contables\tAlt+K", rep, 512 + 'K'),
        QStringLiteral("wr_movimiento_rango_cuentas"));
    // Shift adds 1024, so this is 512 + 1024 + 72 = 1608. Alt+H without Shift is 584 and belongs
    // to the bank account statement, so dropping the 1024 would make the two entries collide.
    m_movimientorango = abreReporte(
        nuevo(m_movimientosdecuenta, "m_movimientorango",
              "Movimiento de rango de cuentas por periodos sin agrupar meses\tAlt+Shift+H", rep,
              512 + 1024 + 'H'),
        QStringLiteral("wr_movimiento_rango_cuentas2"));
    separador(m_movimientosdecuenta, "m_2101291032");
    // Three forms of one account's movement in ledger format: portrait, landscape, and with the
    // date added. The landscape class ends in `entre_dos_fechas`, although its caption names just
    // the layout.
    abreReporte(nuevo(m_movimientosdecuenta, "m_movimientodeunacuentaenformatodellibromayorretrato",
                      "Movimiento de una cuenta en formato del Libro Mayor (Retrato)", rep),
                QStringLiteral("wr_libro_mayor_de_una_cuenta_portrait"));
    abreReporte(nuevo(m_movimientosdecuenta, "m_movimientodeunacuentaenformatodellibromayor",
                      "Movimiento de una cuenta en formato del Libro Mayor (Paisaje)", rep),
                QStringLiteral("wr_libro_mayor_de_una_cuenta_entre_dos_fechas"));
    abreReporte(nuevo(m_movimientosdecuenta, "m_movimientodeunacuentaenformatodellibromayorfecha",
                      "Movimiento de una cuenta en formato del Libro Mayor + Fecha", rep),
                QStringLiteral("wr_mov_cuenta_formato_mayor_con_fechas"));
    separador(m_movimientosdecuenta, "m_1304182232");
    abreReporte(nuevo(m_movimientosdecuenta, "m_aplicaciónnetadecuentasenunaño",
                      "Efecto neto mensual por cuenta", rep),
                QStringLiteral("wr_neto_mensual_de_cuentas_por_ano"));
    // The first two matrices set accounts against months, one with balances and the other with
    // debits and credits. The third sets documents against accounts.
    abreReporte(nuevo(m_movimientosdecuenta, "m_saldosdefindemes",
                      "Matriz de saldos. Cuentas vrs meses", rep),
                QStringLiteral("wr_saldos_mensuales_de_cuentas"));
    abreReporte(nuevo(m_movimientosdecuenta, "m_matrizdecargosyabonoscuentasvrsmeses",
                      "Matriz de cargos y abonos. Cuentas vrs meses", rep),
                QStringLiteral("wr_cargos_y_abonos_mensuales"));
    abreReporte(nuevo(m_movimientosdecuenta, "m_matrizdecontabilizacióndocumentosvrscuentas",
                      "Matriz de contabilización. Documentos vrs cuentas", rep),
                QStringLiteral("wr_doctos_vrs_cuentas_contables"));
    m_balancesdesaldos = nuevo(this, "m_balancesdesaldos", "Balances de saldos", "Empresa=S");
    // 578 is 512 + 66 ('B'), the same Alt+B as in the caption, written as one number instead of a
    // sum.
    m_balancedesaldos = abreReporte(
        nuevo(m_balancesdesaldos, "m_balancedesaldos", "Balance de saldos\tAlt+B", rep, 578),
        QStringLiteral("wr_balance_de_saldos"));
    boton(m_balancedesaldos, QStringLiteral("selectreturn!"), QStringLiteral("Balance"));
    separador(m_balancesdesaldos, "m_1912231549");
    // Three PUC balances with close captions. The class tells them apart: `_presentacion` is the
    // plain one, `wr_balance_de_saldos_puc` the validation one, and `_exportacion` the one meant
    // for copying into the SAT workbook.
    abreReporte(nuevo(m_balancesdesaldos, "m_balancedesaldospuc", "Balance de saldos PUC", rep),
                QStringLiteral("wr_bal_saldos_puc_presentacion"));
    abreReporte(nuevo(m_balancesdesaldos, "m_balancedesaldosacordealpuc",
                      "Balance de saldos PUC de validación", rep),
                QStringLiteral("wr_balance_de_saldos_puc"));
    abreReporte(nuevo(m_balancesdesaldos, "m_balancedesaldospucdeexportación",
                      "Balance de saldos PUC para copiar y pegar al Excel de la SAT", rep),
                QStringLiteral("wr_bal_saldos_puc_exportacion"));
    separador(this, "m_200410141230");
    m_estadosderesultados =
        nuevo(this, "m_estadosderesultados", "Estados de Resultados", "Empresa=S");
    // 512 + 82 ('R') = 594. The member holds this single report, while the plural
    // `m_estadosderesultados` is the submenu around it.
    m_estadoderesultados = abreReporte(
        nuevo(m_estadosderesultados, "m_estadoderesultados", "Estado de resultados\tAlt+R", rep,
              512 + 'R'),
        QStringLiteral("wr_estado_de_resultados"));
    abreReporte(nuevo(m_estadosderesultados, "m_estadoderesultadosresumen",
                      "Estado de resultados. Resumen", rep),
                QStringLiteral("wr_estado_de_resultados_ytd"));
    // Goes through `abreReporte` like its neighbours; the choice by branch count used for IVA
    // compras por sucursal is not made here.
    abreReporte(nuevo(m_estadosderesultados, "m_edrporsucursal",
                      "Estado de resultados por sucursal", rep),
                QStringLiteral("wr_estado_de_resultados_sucursal"));
    separador(m_estadosderesultados, "m_1506151038");
    // The monthly breakdown exists as two half years and a full year. The classes share one stem,
    // with `_1semes` and `_2semes` for the halves and no suffix for the year.
    abreReporte(nuevo(m_estadosderesultados, "m_edr_detallado_1sem",
                      "Estado de resultados detallado por mes. Primer semestre", rep),
                QStringLiteral("wr_estado_de_resultados_acumulado_1semes"));
    abreReporte(nuevo(m_estadosderesultados, "m_estadoderesultadosdetalladopormessegundosemestre",
                      "Estado de resultados detallado por mes. Segundo semestre", rep),
                QStringLiteral("wr_estado_de_resultados_acumulado_2semes"));
    abreReporte(nuevo(m_estadosderesultados, "m_edr_por_mes_ano",
                      "Estado de resultados detallado por mes. Año completo", rep),
                QStringLiteral("wr_estado_de_resultados_acumulado"));
    separador(m_estadosderesultados, "m_1907242057");
    // The versions with percentages come by half year; there is no full-year entry here. Both
    // items are kept in members.
    m_estadoderesultadosdetalladopormesconporcentajeprimersemestre = abreReporte(
        nuevo(m_estadosderesultados,
              "m_estadoderesultadosdetalladopormesconporcentajeprimersemestre",
              "Estado de resultados detallado por mes con porcentaje. Primer semestre", rep),
        QStringLiteral("wr_edr_acum_1semes_porcentajes"));
    m_estadoderesultadosdetalladopormesconporcentajesegundosemestre = abreReporte(
        nuevo(m_estadosderesultados,
              "m_estadoderesultadosdetalladopormesconporcentajesegundosemestre",
              "Estado de resultados detallado por mes con porcentaje. Segundo semestre", rep),
        QStringLiteral("wr_edr_acum_2semes_porcentajes"));
    separador(m_estadosderesultados, "m_1506151039");
    abreReporte(nuevo(m_estadosderesultados, "m_estadoderesultadosdeusointerno",
                      "Estado de resultados de uso interno por mes", rep),
                QStringLiteral("wr_crosstab_edr_interno"));
    // The item name is just `m_estadode`, so the caption and the class identify it: the
    // small-print version of the entry above.
    abreReporte(nuevo(m_estadosderesultados, "m_estadode",
                      "Estado de resultados de uso interno por mes. Letra pequeña", rep),
                QStringLiteral("wr_crosstab_edr_interno_pequenito"));
    abreReporte(nuevo(m_estadosderesultados, "m_estadoderesultadosdeusointernoportrimestre",
                      "Estado de resultados de uso interno por trimestre", rep),
                QStringLiteral("wr_crosstab_edr_interno_trimestre"));
    m_balancesgenerales = nuevo(this, "m_balancesgenerales", "Balances Generales", "Empresa=S");
    // Alt+G, 512 + 71 = 583, opens the version with percentages. The bare class
    // `wr_balance_general` is the one without them, used by the next entry.
    m_balancegeneralunperiodo = abreReporte(
        nuevo(m_balancesgenerales, "m_balancegeneralunperiodo",
              "Balance General un periodo mensual\tAlt+G", rep, 512 + 'G'),
        QStringLiteral("wr_balance_general_con_porcentaje"));
    abreReporte(nuevo(m_balancesgenerales, "m_balancegeneralunperiodomensualsinporcentajes",
                      "Balance General un periodo mensual sin porcentajes", rep),
                QStringLiteral("wr_balance_general"));
    abreReporte(nuevo(m_balancesgenerales, "m_balancegeneral6periodosmensuales",
                      "Balance General 6 periodos mensuales", rep),
                QStringLiteral("wr_balance_general_06meses"));
    m_edoyap = nuevo(this, "m_edoyap", "Flujo de Efectivo", "Empresa=S");
    // 512 + 70 ('F') = 582. `m_edoyap` is the submenu that holds both cash flow reports.
    m_estadodeflujodeefectivo = abreReporte(
        nuevo(m_edoyap, "m_estadodeflujodeefectivo", "Estado de Flujo de Efectivo\tAlt+F", rep,
              512 + 'F'),
        QStringLiteral("wr_estado_de_flujo_de_efectivo"));
    abreReporte(nuevo(m_edoyap, "m_estadodeorígenesyaplicacionesdeefectivo",
                      "Orígenes y aplicaciones", rep),
                QStringLiteral("wr_estado_de_origen_y_aplicacion"));
    // A report hung directly from the menu, with no submenu around it, so it carries the full
    // report tag itself. Its Alt+P is 592; the small-taxpayer book uses 1616, the same letter with
    // Shift.
    m_estadodecambiosenelpatrimonioneto = abreReporte(
        nuevo(this, "m_estadodecambiosenelpatrimonioneto",
              "Estado de Cambios en el Patrimonio Neto\tAlt+P", rep, 512 + 'P'),
        QStringLiteral("wr_ecpn"));
    // The suffix `aab` keeps this name distinct from the separator `m_200410141230` above the
    // income statements.
    separador(this, "m_200410141230aab");
    m_librodediario = nuevo(this, "m_librodediario", "Libro Diario", "Empresa=S");
    // 580 is 512 + 68 ('D'). The class is spelled with a capital V here and a small v in the next
    // entry; copy each as it stands, since the name travels as text.
    abre(nuevo(m_librodediario, "m_diariodetalladoconnombredecuentaydescripción",
               "Diario detallado. Nombre de cuenta y descripción. Con encabezados por "
               "asiento\tAlt+D",
               rep, 580),
         "wr_libro_diario_V190124");
    abre(nuevo(
             m_librodediario, "m_diariodetalladonombredecuentaydescripciónsinencabezadosporasiento",
             "Diario detallado. Nombre de cuenta y descripción. Sin encabezados por asiento", rep),
         "wr_libro_diario_v230311");
    separador(m_librodediario, "m_2303210857");
    // This member is the plain journal, not the first entry of the submenu, which is the one that
    // holds Alt+D.
    m_diariodetallado = abre(nuevo(m_librodediario, "m_diariodetallado", "Diario detallado", rep),
                             "wr_libro_diario");
    abre(nuevo(m_librodediario, "m_diariodetalladosinencabezadosporasiento",
               "Diario detallado. Sin encabezados por asiento", rep),
         "wr_libro_diario_1_encabezado");
    abre(nuevo(m_librodediario, "m_diariodealladoconnombresdecuentas",
               "Diario detallado con nombres de cuentas", rep),
         "wr_libro_diario_landscape");
    abre(nuevo(m_librodediario, "m_diariodetalladoconnombresdecuentasporfechadedocumentos",
               "Diario detallado con nombres de cuentas y ordenado por fecha de documentos", rep),
         "wr_libro_diario_landscape_orden_doctos");
    separador(m_librodediario, "m_2303210855");
    abre(nuevo(m_librodediario, "m_diarioresumido", "Diario resumido", rep),
         "wr_libro_diario_resumido");
    m_libromayorgeneral = nuevo(this, "m_libromayorgeneral", "Libro Mayor", "Empresa=S");
    // 601 is 512 + 89 ('Y'). The item is stored first because the toolbar button on the next
    // statement needs it.
    m_mayordetallado = abre(nuevo(m_libromayorgeneral, "m_mayordetallado", "Mayor detallado\tAlt+Y",
                                  rep, 601, "Mayor detallado"),
                            "wr_libro_mayor_con_acumulado");
    boton(m_mayordetallado, QStringLiteral("datawindow1!"), QStringLiteral("Mayor"), 10);
    abre(nuevo(m_libromayorgeneral, "m_mayordetalladomultiperiodo",
               "Mayor detallado. Letra pequeña", rep),
         "wr_mayor_acumulado_v230321");
    abre(nuevo(m_libromayorgeneral, "m_mayordetalladorangodemeses",
               "Mayor detallado. Rango de periodos. Letra pequeña", "SMPREFIJO=Reportes"),
         "wr_mayor_rango_periodos_v230321");
    separador(m_libromayorgeneral, "m_2303232131");
    abre(nuevo(m_libromayorgeneral, "m_mayordetalladosinacumulado", "Mayor detallado sin acumulado",
               rep),
         "wr_libro_mayor");
    abre(nuevo(m_libromayorgeneral, "m_mayordetalladoordenfechadoctos",
               "Mayor detallado ordenado por fecha de documentos", rep),
         "wr_libro_mayor_orden_fechas");
    abre(nuevo(m_libromayorgeneral, "m_mayordetalladoformatoretrato",
               "Mayor detallado formato retrato", rep),
         "wr_mayor_acumulado_small_font");
    separador(m_libromayorgeneral, "m_1506021532");
    abre(nuevo(m_libromayorgeneral, "m_mayorresumidoenformatoretrato",
               "Mayor resumido en formato retrato", rep),
         "wr_libro_mayor_resumido_portrait");
    // Switches off the toolbar item of this entry and leaves the menu entry as it is. The call can
    // be chained because `abre` returns the item.
    abre(nuevo(m_libromayorgeneral, "m_mayorresumido", "Mayor resumido en formato paisaje", rep),
         "wr_libro_mayor_resumido")
        ->setToolbarItemVisible(false);
    // Appends its books straight to this menu, so the call has to stay after the Libro Mayor
    // submenu for them to follow it.
    f_llenar_libros_legales(this);
    f_conciliacion_cuadratica(this);
    // IVA: the reconciliations with the tax authority's lists and the purchase books.
    m_iva = nuevo(this, "m_iva", "IVA", "Empresa=S");
    // The two reconciliations come first, for purchases and for sales, ahead of the purchase
    // books.
    abre(nuevo(m_iva, "m_compras_vrs_sat", "Conciliación con documentos de compras en la SAT",
               rep),
         "wr_compras_vrs_sat");
    abre(nuevo(m_iva, "m_ventas_vrs_sat", "Conciliación con documentos de ventas en la SAT"),
         "wr_ventas_vrs_sat");
    // 512 + 67 ('C') = 579. Its class, `wr_iva_credito_v4`, is also the second choice of the entry
    // by branch below, so a change of version has to be made in both places.
    m_ivacomprasversionampliada = abre(
        nuevo(m_iva, "m_ivacomprasversionampliada", "IVA compras\tAlt+C", rep, 512 + 'C'),
        "wr_iva_credito_v4");
    boton(m_ivacomprasversionampliada, QStringLiteral("datawindow!"),
          QStringLiteral("IVA Compras"));
    abreReporte(nuevo(m_iva, "m_listadodedocumentosdecomprasconiva",
                      "Listado de documentos de compras con IVA", rep),
                QStringLiteral("wr_listado_docs_tipo_iva"));
    // 512 + 83 ('S') = 595; the small-taxpayer book by branch uses the same letter with Shift,
    // 1619.
    m_ivacomprasconsolidado = nuevo(m_iva, "m_ivacomprasconsolidado",
                                    "IVA compras por sucursal\tAlt+S", rep, 512 + 'S');
    m_ivacomprasconsolidado->onClicked([] {
        // The per-branch book goes first and the whole-company book second, the reverse of
        // `f_abrir_ventas_segun_sucursales`. Both are plain strings, so swapping them would still
        // compile.
        f_abrir_segun_sucursales(QStringLiteral("wr_iva_credito_v4_sucursal"),
                                 QStringLiteral("wr_iva_credito_v4"));
    });
    abre(nuevo(m_iva, "m_ivaauxiliardeproveedoresmayores",
               "IVA compras. Proveedores mayores adscritos al régimen general del IVA", rep, 0,
               "IVA compras. Proveedores mayores adscritos al régimen general del IVA"),
         "wr_iva_credito_proveedores_mayores");
    // The sales block is appended to the end of `m_iva`, so this call must follow the purchase
    // entries.
    f_llenar_iva_ventas(m_iva);
    separador(this, "m_120812_1728");
    m_bancos = nuevo(this, "m_bancos", "Bancos", "Empresa=S");
    // Created before `f_llenar_bancos` runs so that it stands first in the submenu. Its shortcut
    // is 512 + 72 ('H') = 584.
    m_estadodeunacuentabancaria =
        abre(nuevo(m_bancos, "m_estadodeunacuentabancaria", "Estado de una cuenta bancaria\tAlt+H",
                   rep, 512 + 'H'),
             "wr_estado_de_cuenta_bancos_portrait");
    f_llenar_bancos(m_bancos);
    // The last two blocks receive the menu itself and create their own items under it, so they end
    // up after Bancos in this order.
    crear_cuentas_por_pagar_y_cobrar(this);
    crear_monitoreo_del_administrador(this);
}
