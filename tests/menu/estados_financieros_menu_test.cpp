/*
 * Holds one table of the entries of Reportes from account movements to changes in equity and
 * drives the tests from it. revisarValores() compares a bare menu with the table, both value by
 * value and in menu order, for the frame, sheet and report menus. The fixture then starts a shell
 * to choose each report entry twice and to run the company walk with no company. The last test
 * leaves the shell unstarted, because it needs the frame to be absent.
 */
#include <gtest/gtest.h>

#include "menu/m_resultados.h"
#include "menu/m_torvenalpc_frame.h"
#include "menu/m_torvenalpc_reporte.h"
#include "menu/m_torvenalpc_sheet.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/class_registry.h"
#include "shell/w_torvenalpc_frame.h"
#include "tests/menu/arbol_de_menu.h"
#include "tests/shell/shell_support.h"

// Reportes from account movements to changes in equity: every entry's values as a table, the
// class each one opens, the company walk, the menus of sheets and reports, and an entry chosen
// with no frame.
namespace {

// One menu item with its expected values. A submenu and a separator both have no class to open;
// the tag separates them, since submenus carry Empresa=S and separators carry nothing.
struct Entrada {
    const char* ruta; // member names below m_resultados, "/"-separated
    const char* texto;
    const char* tag;
    // Zero when there is no shortcut. Otherwise it agrees with the accelerator at the end of the
    // text: Alt+M is 589, 512 plus 77 for the letter M, and Alt+Shift+H is 1608, 1024 plus 512
    // plus 72 for the letter H.
    int tecla;
    // Compared with the item's toolbar name, and the next field with its toolbar text. They are
    // filled in together or both left empty.
    const char* dibujo;
    const char* boton;
    const char* abre; // nullptr: separator or submenu
};

// Tag of the entries that open a report. Submenus carry only the Empresa=S part, so the company
// walk reaches both.
const char* const kRep = "Empresa=S;SMPREFIJO=Reportes";

// Row order matters: esperados() reads the expected order of each submenu, and of the top level,
// straight from here. Rows without a slash are the eight direct children of Reportes; adding one
// also means changing the counts of 8 in revisarValores().
const Entrada kEntradas[] = {
    {"m_movimientosdecuenta", "Movimientos de cuenta", "Empresa=S", 0, "", "", nullptr},
    {"m_movimientosdecuenta/m_movimientodeunacuenta",
     "Movimiento de cuenta por periodos contables\tAlt+M", kRep, 589, "custom003!", "Movimiento",
     "wr_movimiento_una_sola_cuenta"},
    {"m_movimientosdecuenta/m_movimientodeunacuentaentredosfechas",
     "Movimiento de una cuenta entre dos fechas", kRep, 0, "", "",
     "wr_movimiento_cuenta_contable_fechas"},
    {"m_movimientosdecuenta/m_2101291033", "-", "", 0, "", "", nullptr},
    {"m_movimientosdecuenta/m_movimientoderangodecuentasporperiodoscontables",
     "Movimiento de rango de cuentas por periodos contables\tAlt+K", kRep, 587, "", "",
     "wr_movimiento_rango_cuentas"},
    {"m_movimientosdecuenta/m_movimientorango",
     "Movimiento de rango de cuentas por periodos sin agrupar meses\tAlt+Shift+H", kRep, 1608, "",
     "", "wr_movimiento_rango_cuentas2"},
    {"m_movimientosdecuenta/m_2101291032", "-", "", 0, "", "", nullptr},
    {"m_movimientosdecuenta/m_movimientodeunacuentaenformatodellibromayorretrato",
     "Movimiento de una cuenta en formato del Libro Mayor (Retrato)", kRep, 0, "", "",
     "wr_libro_mayor_de_una_cuenta_portrait"},
    {"m_movimientosdecuenta/m_movimientodeunacuentaenformatodellibromayor",
     "Movimiento de una cuenta en formato del Libro Mayor (Paisaje)", kRep, 0, "", "",
     "wr_libro_mayor_de_una_cuenta_entre_dos_fechas"},
    {"m_movimientosdecuenta/m_movimientodeunacuentaenformatodellibromayorfecha",
     "Movimiento de una cuenta en formato del Libro Mayor + Fecha", kRep, 0, "", "",
     "wr_mov_cuenta_formato_mayor_con_fechas"},
    {"m_movimientosdecuenta/m_1304182232", "-", "", 0, "", "", nullptr},
    {"m_movimientosdecuenta/m_aplicaciónnetadecuentasenunaño", "Efecto neto mensual por cuenta",
     kRep, 0, "", "", "wr_neto_mensual_de_cuentas_por_ano"},
    {"m_movimientosdecuenta/m_saldosdefindemes", "Matriz de saldos. Cuentas vrs meses", kRep, 0, "",
     "", "wr_saldos_mensuales_de_cuentas"},
    {"m_movimientosdecuenta/m_matrizdecargosyabonoscuentasvrsmeses",
     "Matriz de cargos y abonos. Cuentas vrs meses", kRep, 0, "", "",
     "wr_cargos_y_abonos_mensuales"},
    {"m_movimientosdecuenta/m_matrizdecontabilizacióndocumentosvrscuentas",
     "Matriz de contabilización. Documentos vrs cuentas", kRep, 0, "", "",
     "wr_doctos_vrs_cuentas_contables"},
    {"m_balancesdesaldos", "Balances de saldos", "Empresa=S", 0, "", "", nullptr},
    {"m_balancesdesaldos/m_balancedesaldos", "Balance de saldos\tAlt+B", kRep, 578, "selectreturn!",
     "Balance", "wr_balance_de_saldos"},
    {"m_balancesdesaldos/m_1912231549", "-", "", 0, "", "", nullptr},
    {"m_balancesdesaldos/m_balancedesaldospuc", "Balance de saldos PUC", kRep, 0, "", "",
     "wr_bal_saldos_puc_presentacion"},
    {"m_balancesdesaldos/m_balancedesaldosacordealpuc", "Balance de saldos PUC de validación", kRep,
     0, "", "", "wr_balance_de_saldos_puc"},
    {"m_balancesdesaldos/m_balancedesaldospucdeexportación",
     "Balance de saldos PUC para copiar y pegar al Excel de la SAT", kRep, 0, "", "",
     "wr_bal_saldos_puc_exportacion"},
    {"m_200410141230", "-", "", 0, "", "", nullptr},
    {"m_estadosderesultados", "Estados de Resultados", "Empresa=S", 0, "", "", nullptr},
    {"m_estadosderesultados/m_estadoderesultados", "Estado de resultados\tAlt+R", kRep, 594, "", "",
     "wr_estado_de_resultados"},
    {"m_estadosderesultados/m_estadoderesultadosresumen", "Estado de resultados. Resumen", kRep, 0,
     "", "", "wr_estado_de_resultados_ytd"},
    {"m_estadosderesultados/m_edrporsucursal", "Estado de resultados por sucursal", kRep, 0, "", "",
     "wr_estado_de_resultados_sucursal"},
    {"m_estadosderesultados/m_1506151038", "-", "", 0, "", "", nullptr},
    {"m_estadosderesultados/m_edr_detallado_1sem",
     "Estado de resultados detallado por mes. Primer semestre", kRep, 0, "", "",
     "wr_estado_de_resultados_acumulado_1semes"},
    {"m_estadosderesultados/m_estadoderesultadosdetalladopormessegundosemestre",
     "Estado de resultados detallado por mes. Segundo semestre", kRep, 0, "", "",
     "wr_estado_de_resultados_acumulado_2semes"},
    {"m_estadosderesultados/m_edr_por_mes_ano",
     "Estado de resultados detallado por mes. Año completo", kRep, 0, "", "",
     "wr_estado_de_resultados_acumulado"},
    {"m_estadosderesultados/m_1907242057", "-", "", 0, "", "", nullptr},
    {"m_estadosderesultados/m_estadoderesultadosdetalladopormesconporcentajeprimersemestre",
     "Estado de resultados detallado por mes con porcentaje. Primer semestre", kRep, 0, "", "",
     "wr_edr_acum_1semes_porcentajes"},
    {"m_estadosderesultados/m_estadoderesultadosdetalladopormesconporcentajesegundosemestre",
     "Estado de resultados detallado por mes con porcentaje. Segundo semestre", kRep, 0, "", "",
     "wr_edr_acum_2semes_porcentajes"},
    {"m_estadosderesultados/m_1506151039", "-", "", 0, "", "", nullptr},
    {"m_estadosderesultados/m_estadoderesultadosdeusointerno",
     "Estado de resultados de uso interno por mes", kRep, 0, "", "", "wr_crosstab_edr_interno"},
    {"m_estadosderesultados/m_estadode",
     "Estado de resultados de uso interno por mes. Letra pequeña", kRep, 0, "", "",
     "wr_crosstab_edr_interno_pequenito"},
    {"m_estadosderesultados/m_estadoderesultadosdeusointernoportrimestre",
     "Estado de resultados de uso interno por trimestre", kRep, 0, "", "",
     "wr_crosstab_edr_interno_trimestre"},
    {"m_balancesgenerales", "Balances Generales", "Empresa=S", 0, "", "", nullptr},
    {"m_balancesgenerales/m_balancegeneralunperiodo", "Balance General un periodo mensual\tAlt+G",
     kRep, 583, "", "", "wr_balance_general_con_porcentaje"},
    {"m_balancesgenerales/m_balancegeneralunperiodomensualsinporcentajes",
     "Balance General un periodo mensual sin porcentajes", kRep, 0, "", "", "wr_balance_general"},
    {"m_balancesgenerales/m_balancegeneral6periodosmensuales",
     "Balance General 6 periodos mensuales", kRep, 0, "", "", "wr_balance_general_06meses"},
    {"m_edoyap", "Flujo de Efectivo", "Empresa=S", 0, "", "", nullptr},
    {"m_edoyap/m_estadodeflujodeefectivo", "Estado de Flujo de Efectivo\tAlt+F", kRep, 582, "", "",
     "wr_estado_de_flujo_de_efectivo"},
    {"m_edoyap/m_estadodeorígenesyaplicacionesdeefectivo", "Orígenes y aplicaciones", kRep, 0, "",
     "", "wr_estado_de_origen_y_aplicacion"},
    {"m_estadodecambiosenelpatrimonioneto", "Estado de Cambios en el Patrimonio Neto\tAlt+P", kRep,
     592, "", "", "wr_ecpn"},
    {"m_200410141230aab", "-", "", 0, "", "", nullptr},
};

using menu_test::en;
using menu_test::nombres;

// The places 6 to 13 of Reportes and their submenus, in menu order, as the table writes them.
QStringList esperados(const QString& padre) {
    // An empty padre selects the top-level rows. For "m_edoyap/m_estadodeflujodeefectivo" the
    // slash is at 8, so the parent is "m_edoyap" and the name starts at 9. With no slash the index
    // is -1, the parent is empty and mid(0) keeps the whole name.
    QStringList n;
    for (const Entrada& e : kEntradas) {
        const QString ruta = QString::fromUtf8(e.ruta);
        const int barra = ruta.lastIndexOf(QLatin1Char('/'));
        if ((barra < 0 ? QString() : ruta.left(barra)) == padre)
            n << ruta.mid(barra + 1);
    }
    return n;
}

// Takes the Reportes item of any of the three menus; the second argument only labels failures. A
// fatal assertion in here returns from this function alone, so the remaining menus are still
// checked.
void revisarValores(rt::MenuItem* reportes, const char* menu) {
    SCOPED_TRACE(menu);
    for (const Entrada& e : kEntradas) {
        SCOPED_TRACE(e.ruta);
        rt::MenuItem* item = en(reportes, QString::fromUtf8(e.ruta));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QString::fromUtf8(e.texto));
        EXPECT_EQ(item->tag(), QString::fromUtf8(e.tag));
        EXPECT_EQ(item->shortcut(), e.tecla);
        EXPECT_EQ(item->toolbarItemName(), QString::fromUtf8(e.dibujo));
        EXPECT_EQ(item->toolbarItemText(), QString::fromUtf8(e.boton));
        // Holds only for menus that no company walk has touched, which is why the callers pass
        // newly built ones.
        EXPECT_TRUE(item->enabled()) << "created enabled";
    }
    for (const char* sub : {"m_movimientosdecuenta", "m_balancesdesaldos", "m_estadosderesultados",
                            "m_balancesgenerales", "m_edoyap"})
        EXPECT_EQ(nombres(en(reportes, QString::fromUtf8(sub))), esperados(QString::fromUtf8(sub)))
            << sub;
    // Places 6 to 13 stand in a row after the separator that ends the document listings.
    const QStringList todos = nombres(reportes);
    // Found by name because the position depends on what stands before it. The assertion rejects
    // both -1, when the name is missing, and 0, which would leave no predecessor to read on the
    // next line.
    const int seis = todos.indexOf(QStringLiteral("m_movimientosdecuenta"));
    ASSERT_GT(seis, 0);
    EXPECT_EQ(todos.at(seis - 1), QStringLiteral("m_200410141229"));
    EXPECT_EQ(todos.mid(seis, 8), esperados(QString()));
    // value() gives an empty string past the end of the list, so a menu that stops too early fails
    // the comparison instead of reading out of range.
    EXPECT_EQ(todos.value(seis + 8), QStringLiteral("m_librodediario"));
}

// Each menu builds its own Reportes, so agreement in one says nothing about the others. No shell
// is started, which leaves the items in their created state.
TEST(MenusDeEstados, LasEntradasTienenSusValoresEnLosTresMenus) {
    m_torvenalpc_frame marco;
    revisarValores(marco.m_resultados, "marco");
    m_torvenalpc_sheet hoja;
    revisarValores(hoja.m_resultados, "hoja");
    m_torvenalpc_reporte reporte;
    revisarValores(reporte.m_resultados, "reporte");
}

// Takes the place of a report window and has no behaviour beyond its name, which is what the test
// reads back.
class w_abierta_de_prueba : public rt::Window {
public:
    explicit w_abierta_de_prueba(const QString& clase) { setClassName(clase); }
};

// Starting the shell is a separate step and not part of SetUp(), so one test can register its
// classes first and another can run with no frame at all.
class MenusDeEstadosEnMarco : public ShellTest {
protected:
    // The order counts: login and company need the database, and the frame whose menu is kept here
    // exists only after start().
    void arrancar() {
        makeDatabase();
        loginAs(QStringLiteral("admin"));
        chooseCompany(demoCompany());
        start();
        ASSERT_NE(frame(), nullptr);
        menu = frame()->menuFrame();
    }
    m_torvenalpc_frame* menu = nullptr;
};

// Each report entry opens the class of its row, a new sheet each time it is chosen.
TEST_F(MenusDeEstadosEnMarco, CadaEntradaAbreSuClaseCadaVez) {
    for (const Entrada& e : kEntradas)
        if (e.abre && !rt::ClassRegistry::contains(QString::fromUtf8(e.abre))) {
            // The factory lambda copies this string, because it is called after the loop has
            // ended. Names already in the registry are left as they are.
            const QString c = QString::fromUtf8(e.abre);
            rt::ClassRegistry::registerClass(c, [c] { return new w_abierta_de_prueba(c); });
        }
    arrancar();
    for (const Entrada& e : kEntradas) {
        if (!e.abre)
            continue;
        SCOPED_TRACE(e.ruta);
        rt::MenuItem* item = en(menu->m_resultados, QString::fromUtf8(e.ruta));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->enabled());
        // The second round shows that a sheet already open is not reused: the count is taken again
        // each time and must grow by one in both rounds.
        for (int vez = 0; vez < 2; ++vez) {
            const int antes = rt::openWindows().size();
            ASSERT_TRUE(item->choose());
            rt::test::processPosted();
            // Fatal, so last() is not read from a list that gained no window.
            ASSERT_EQ(rt::openWindows().size(), antes + 1);
            rt::Window* w = rt::openWindows().last();
            EXPECT_EQ(w->className(), QString::fromUtf8(e.abre));
        }
        // Closes the sheets of this row before the next one, so they do not pile up over the whole
        // table. Windows of other classes are left alone.
        for (rt::Window* w : rt::openWindows())
            if (w->className() == QString::fromUtf8(e.abre))
                rt::close(w);
    }
}

// With no company every tagged entry goes, submenus too; the separators keep their state. A
// sheet menu made after the walk starts from its created values.
TEST_F(MenusDeEstadosEnMarco, SinEmpresaSeDeshabilitanLasQueLlevanEmpresa) {
    arrancar();
    // The shell starts with a company, so the menu is enabled first; only then is the choice
    // replaced with none. The dialog's answer has to be in place before the event is triggered,
    // since the notice comes up while the event runs.
    chooseCompany(QStringLiteral("(NULL!ID)"));
    dialogs.answer("No se ha seleccionado empresa");
    frame()->triggerEvent("ue_seleccionar_empresa");
    for (const Entrada& e : kEntradas) {
        SCOPED_TRACE(e.ruta);
        rt::MenuItem* item = en(menu->m_resultados, QString::fromUtf8(e.ruta));
        ASSERT_NE(item, nullptr);
        // The tag alone decides: the submenu m_edoyap, tagged Empresa=S, must be off, while the
        // separator m_2101291033, with an empty tag, must still be on.
        EXPECT_EQ(item->enabled(), *e.tag == '\0');
    }
    // Shows that the walk changes the items of one menu object and not values shared by the class.
    m_torvenalpc_sheet hoja;
    EXPECT_TRUE(hoja.m_resultados->m_estadoderesultados->enabled());
    EXPECT_TRUE(hoja.m_resultados->m_balancesgenerales->enabled());
}

// No frame to hand the class to: the null-object error, once, and no window.
TEST_F(MenusDeEstadosEnMarco, SinMarcoAvisaElObjetoNuloUnaVez) {
    // A menu built on its own, without arrancar(). The check below makes sure there really is no
    // frame, as otherwise the entry would simply open its report.
    m_torvenalpc_frame suelto;
    ASSERT_EQ(f_frame(), nullptr);
    const int antes = rt::openWindows().size();
    dialogs.answer("20502");
    // The choice itself still counts as made and returns true; the failure appears only as the
    // dialog, whose answer was prepared beforehand.
    EXPECT_TRUE(suelto.m_resultados->m_estadodecambiosenelpatrimonioneto->choose());
    rt::test::processPosted();
    EXPECT_EQ(rt::openWindows().size(), antes);
    // Exactly one: the error must be neither swallowed nor reported again by a caller further up.
    EXPECT_EQ(dialogs.count("20502"), 1);
    EXPECT_EQ(dialogs.last()->title, "Error de ejecución");
}

} // namespace
