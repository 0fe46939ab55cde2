/*
 * Two tables of expected values drive all the tests. The first test needs no shell: it builds the
 * frame, sheet and report menus directly and lets revisar() compare values and order with the
 * tables. The other two start a shell through arrancar(): one chooses each entry that has a class
 * and looks at the window that opens, the other takes the company away and derives the expected
 * enabled flag from each row's tag. A change to a menu entry therefore usually means changing its
 * row and nothing else.
 */
#include <gtest/gtest.h>

#include "menu/m_graficas.h"
#include "menu/m_resultados.h"
#include "menu/m_torvenalpc_frame.h"
#include "menu/m_torvenalpc_reporte.h"
#include "menu/m_torvenalpc_sheet.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/class_registry.h"
#include "shell/w_torvenalpc_frame.h"
#include "tests/menu/arbol_de_menu.h"
#include "tests/shell/shell_support.h"

// The account catalogues, the document listings and Gráficas: every entry's values as a table,
// the order of each submenu, the class each entry opens, and the company walk.
namespace {

// One expected menu entry. Rows with the same parent must stand in menu order, because revisar()
// compares that order. tag may be empty but never null, since the no-company test reads its first
// character. There is no shortcut field because revisar() expects 0 for each row.
struct Entrada {
    const char* ruta; // member names below the top menu, "/"-separated
    // Compared exactly, so the trailing space in the pequeño contribuyente row counts.
    const char* texto;
    const char* tag;
    const char* abre; // nullptr: separator or submenu
};

const char* const kRep = "Empresa=S;SMPREFIJO=Reportes";
const char* const kCat = "m_listado_carta_de_cuenta";
// Macros and not constants, because the compiler joins only adjacent string literals: FECHA
// "m_130222_1712" becomes one path of three names. The closing slash belongs to the macro.
#define FECHA "m_listadodedocumentos/m_listadosdedocumentosporfechadeldocumento/"
#define VARIOS "m_listadodedocumentos/m_listadosdedocumentosporperiododeoperaci/"

// Paths start below m_resultados. A submenu's children are compared as a full list, so an entry
// added to one of these submenus without a row here fails the test. The separators have rows for
// that reason, although they open nothing.
const Entrada kReportes[] = {
    {"m_listado_carta_de_cuenta", "Catálogos de cuentas", "Empresa=S", nullptr},
    {"m_listado_carta_de_cuenta/m_listado_de_cuentas_contables",
     "Catálogo de cuentas contables completo", kRep, "wr_nomenclatura"},
    {"m_listado_carta_de_cuenta/m_listadodecuentasdeoperación",
     "Catálogo de cuentas contables jerarquizado. Cuentas la derecha", kRep,
     "wr_nomenclatura_operacion"},
    {"m_listado_carta_de_cuenta/m_visualizacióndelajerarquíadecuentas",
     "Visualización de la jerarquía de cuentas.", kRep, "wr_nomenclatura_jerarquia_validacion"},
    {"m_listado_carta_de_cuenta/m_catálogodecuentasagrupadoporcuentapuc",
     "Catálogo de cuentas agrupado por cuenta PUC", "", "wr_nomenclatura_puc"},
    {"m_listado_carta_de_cuenta/m_131015_1140", "-", "", nullptr},
    {"m_listado_carta_de_cuenta/m_clasificacion_cuentas_fde",
     "Clasificación de cuentas para el estado de flujo de efectivo", kRep, "wr_nomenclatura_fde"},
    {FECHA "m_listadocondescripción", "Listado de documentos entre dos fechas con descripción",
     kRep, "wr_listado_de_documentos"},
    {FECHA "m_listadoconlibrador", "Listado de documentos entre dos fechas con librado", kRep,
     "wr_listado_de_documentos_librado"},
    {FECHA "m_listadodedocumentosagrupadosportipo",
     "Listado de documentos entre dos fechas agrupados por tipo", kRep,
     "wr_documentos_agrupados_tipo"},
    {FECHA "m_130222_1712", "-", "", nullptr},
    {FECHA "m_detallecontablededocumentosdeunacuentabancaria",
     "Listado de documentos entre dos fechas de una cuenta bancaria con detalle contable", kRep,
     "wr_detalle_contable_de_un_banco"},
    {FECHA "m_listadodedocumentosdeunacuentabancariaagrupadosportipo",
     "Listado de documentos de una cuenta bancaria agrupados por tipo", kRep,
     "wr_listado_docs_ctabancaria_por_tipo"},
    {FECHA "m_listadodedocumentosdeunacuentabancariaagrupadosportipoconlibrado",
     "Listado de documentos de una cuenta bancaria agrupados por tipo con librado", kRep,
     "wr_listado_docs_ctabanc_tipo_librado"},
    {FECHA "m_listadodeuntipodedocumentocondetallecontable",
     "Listado de documentos entre dos fechas de un tipo con detalle contable", kRep,
     "wr_detalle_contable_de_un_tipo_de_documento"},
    {FECHA "m_listadodedocumentosdeunproveedor",
     "Listado de documentos de un proveedor/cliente entre dos fechas agrupados por tipo", kRep,
     "wr_documentos_un_proveedor"},
    {FECHA "m_listadodedocumentosdeunacuentacontable",
     "Listado de documentos entre dos fechas de una cuenta contable", kRep,
     "wr_listado_doctos_cuenta_contable"},
    {FECHA "m_130624_2241", "-", "", nullptr},
    {FECHA "m_listadodedocumentosdepequeñocontribuyente",
     "Listado de documentos entre dos fechas de pequeño contribuyente ", kRep,
     "wr_documentos_de_peq_contribuyentes"},
    {FECHA "m_1503081045", "-", "", nullptr},
    {FECHA "m_listadodedocumentosdeventasconisr",
     "Listado de facturas de ventas con ISR entre dos fechas", kRep,
     "wr_listado_facturas_por_isr"},
    {FECHA "m_listadodefacturasdeventasconisrynombredelcliente",
     "Listado de facturas de ventas con ISR y nombre del cliente entre dos fechas", kRep,
     "wr_listado_facturas_por_isr_con_nombre"},
    {FECHA "m_listadodefacturasdeventasconretenciondeivaynombredelcliente",
     "Listado de facturas de ventas con Retencion de IVA y nombre del cliente", kRep,
     "wr_listado_facturas_reteniva_nombre"},
    {FECHA "m_201609291705", "-", "", nullptr},
    {FECHA "m_listadodefacturasconanotacionesdecombustible", "Listado de facturas de combustibles",
     kRep, "wr_listado_de_documentos_combustibles"},
    {FECHA "m_1610140851", "-", "", nullptr},
    {FECHA "m_listadodedocumentosentredosfechasdeuntipo",
     "Listado de documentos entre dos fechas de un tipo", kRep, "wr_listado_de_documentos_un_tipo"},
    {FECHA "m_listadodedocumentosfaltantesencorrelativo",
     "Listado de documentos faltantes en correlativo", kRep, "wr_doctos_un_tipo_fallas_correlativo"},
    {VARIOS "m_listadodedocumentosdeuntipoenunperiodo", "Listado de documentos de un tipo",
     "EMPRESA=S;SMPREFIJO=Reportes", "wr_listado_doc_un_tipo_fechaop"},
    {VARIOS "m_listadodetodoslosdocumentosdeunperiodo",
     "Listado de documentos de una cuenta bancaria con detalle contable", kRep,
     "wr_listado_un_periodo"},
    {VARIOS "m_1601251016", "-", "", nullptr},
    {VARIOS "m_1510091512",
     "Listado de documentos de un proveedor/cliente agrupados por tipo por periodo contable", kRep,
     "wr_documentos_un_proveedor_periodo"},
    {VARIOS "m_1510091513", "Listado de documentos de una cuenta contable por periodo contable",
     kRep, "wr_listado_x_cuenta_contable_periodo"},
};

// These paths start below m_gráficas and have no slash, so their parent is empty and revisar()
// leaves their order to a separate check in the test.
const Entrada kGraficas[] = {
    {"m_gráficadegastos", "Costos o gastos de un periodo contable", "Empresa=S;SMPREFIJO=Gráficas",
     "wr_saldos_grafica_gastos"},
    {"m_costosygastosdeunperiodocontable", "Costos y gastos de un periodo contable",
     "Empresa=S;SMPREFIJO=Reportes", "wr_saldos_grafica_costosygastos"},
    {"m_mov_cta_varios_perios", "Movimiento de una cuenta a lo largo de varios periodos",
     "Empresa=S;SMPREFIJO=Gráficas", "wr_grafica_una_cuenta_periodo"},
};

using menu_test::en;
using menu_test::nombres;

// "a/b/c" gives "a/b"; a path without a slash gives an empty string, which stands for the top menu
// itself.
QString padreDe(const QString& ruta) {
    const int barra = ruta.lastIndexOf(QLatin1Char('/'));
    return barra < 0 ? QString() : ruta.left(barra);
}

// Each submenu of the table lists exactly its rows, in the table's order.
template <size_t N>
void revisar(rt::MenuItem* raiz, const Entrada (&tabla)[N], const char* menu) {
    SCOPED_TRACE(menu);
    // Collects the last name of each path under its parent path while the values are checked. The
    // rows are read in order, so each list ends up in table order, ready for the comparison after
    // the loop.
    std::map<QString, QStringList> hijos;
    for (const Entrada& e : tabla) {
        SCOPED_TRACE(e.ruta);
        const QString ruta = QString::fromUtf8(e.ruta);
        rt::MenuItem* item = en(raiz, ruta);
        // Fatal only for revisar(): the first missing entry ends this table and skips its order
        // check, while the calling test goes on with the next menu.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QString::fromUtf8(e.texto));
        EXPECT_EQ(item->tag(), QString::fromUtf8(e.tag));
        EXPECT_EQ(item->shortcut(), 0);
        // With no slash lastIndexOf gives -1, so mid(0) keeps the whole name.
        hijos[padreDe(ruta)] << ruta.mid(ruta.lastIndexOf(QLatin1Char('/')) + 1);
    }
    // Each submenu holds exactly the table's entries under it, in order.
    for (const auto& [padre, lista] : hijos)
        if (!padre.isEmpty())
            EXPECT_EQ(nombres(en(raiz, padre)), lista) << qPrintable(padre);
}

TEST(MenusDeCatalogos, LasEntradasTienenSusValoresYSuOrdenEnLosTresMenus) {
    m_torvenalpc_frame marco;
    m_torvenalpc_sheet hoja;
    m_torvenalpc_reporte reporte;
    // The casts give the list one element type, which the loop needs to deduce it.
    for (rt::MenuItem* reportes :
         {static_cast<rt::MenuItem*>(marco.m_resultados), static_cast<rt::MenuItem*>(hoja.m_resultados),
          static_cast<rt::MenuItem*>(reporte.m_resultados)}) {
        revisar(reportes, kReportes, "Reportes");
        // Third entry of Reportes, after the guide and its separator.
        const QStringList todos = nombres(reportes);
        // revisar() skips entries whose parent is the top menu, so the position of the catalogues
        // and the listings is checked here.
        EXPECT_EQ(todos.mid(0, 4),
                  QStringList({"m_guíarápidadetorvenal", "m_1109262157", kCat,
                               "m_listadodedocumentos"}));
        EXPECT_EQ(en(reportes, "m_listado_carta_de_cuenta")->microHelp(), "Catálogos de cuentas");
        EXPECT_EQ(en(reportes, FECHA "m_listadocondescripción")->toolbarItemName(), "custom070!");
        EXPECT_EQ(en(reportes, FECHA "m_listadocondescripción")->toolbarItemText(), "Documentos");
        // This is the state at creation. Once a company is selected in the running frame,
        // CadaEntradaAbreSuClase expects the same entry to be enabled.
        EXPECT_FALSE(en(reportes, VARIOS "m_listadodetodoslosdocumentosdeunperiodo")->enabled());
    }
    revisar(en(&marco, "m_gráficas"), kGraficas, "Gráficas");
    EXPECT_EQ(nombres(en(&marco, "m_gráficas")),
              QStringList({"m_gráficadegastos", "m_costosygastosdeunperiodocontable",
                           "m_mov_cta_varios_perios"}));
}

// The report classes live in the report library; here the frame opens stand-ins by name.
class w_abierta_de_prueba : public rt::Window {
public:
    explicit w_abierta_de_prueba(const QString& clase) { setClassName(clase); }
};

// Starting the shell is a separate call and not a SetUp, which lets a test register its windows
// first.
class MenusDeCatalogosEnMarco : public ShellTest {
protected:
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

// Each report entry hands its class to the frame, which opens a sheet each time.
TEST_F(MenusDeCatalogosEnMarco, CadaEntradaAbreSuClase) {
    // Rows without a class are passed over, and a name already registered keeps its class. The
    // factory captures c by value because it outlives this call.
    auto registrar = [](const Entrada& e) {
        const QString c = QString::fromUtf8(e.abre);
        if (e.abre && !rt::ClassRegistry::contains(c))
            rt::ClassRegistry::registerClass(c, [c] { return new w_abierta_de_prueba(c); });
    };
    for (const Entrada& e : kReportes)
        registrar(e);
    for (const Entrada& e : kGraficas)
        registrar(e);
    arrancar();
    // Expects exactly one more window than before and takes the last in the list as the new one.
    // Closing it keeps windows from piling up over the table. The fatal assertions leave only this
    // lambda, so a bad row does not stop the rows after it.
    auto probar = [&](rt::MenuItem* raiz, const Entrada& e) {
        SCOPED_TRACE(e.ruta);
        rt::MenuItem* item = en(raiz, QString::fromUtf8(e.ruta));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->enabled());
        const int antes = rt::openWindows().size();
        ASSERT_TRUE(item->choose());
        rt::test::processPosted();
        ASSERT_EQ(rt::openWindows().size(), antes + 1);
        rt::Window* w = rt::openWindows().last();
        EXPECT_EQ(w->className(), QString::fromUtf8(e.abre));
        rt::close(w);
    };
    for (const Entrada& e : kReportes)
        if (e.abre)
            probar(menu->m_resultados, e);
    // No check for a null class here, since each row of kGraficas names one.
    for (const Entrada& e : kGraficas)
        probar(en(menu, "m_gráficas"), e);
}

// With no company every tagged entry goes; the untagged PUC entry keeps its state.
TEST_F(MenusDeCatalogosEnMarco, SinEmpresaSeDeshabilitanLasQueLlevanEmpresa) {
    arrancar();
    // The shell has started with a company, and only now is it taken away. The choice and the
    // reply to the message are prepared first and the event is triggered last, because the checks
    // below read the menu state it leaves behind.
    chooseCompany(QStringLiteral("(NULL!ID)"));
    dialogs.answer("No se ha seleccionado empresa");
    frame()->triggerEvent("ue_seleccionar_empresa");
    for (const Entrada& e : kReportes) {
        SCOPED_TRACE(e.ruta);
        // The expected flag comes from the row: an empty tag means still enabled, any other text
        // means disabled. Separators and the PUC entry therefore stay enabled, the latter even
        // though its own submenu is disabled. The row tagged "EMPRESA=S" in capitals must go as
        // well, so the case of the key may not matter to the rule.
        EXPECT_EQ(en(menu->m_resultados, QString::fromUtf8(e.ruta))->enabled(), *e.tag == '\0');
    }
    EXPECT_FALSE(en(menu, "m_gráficas")->enabled());
    for (const Entrada& e : kGraficas)
        EXPECT_FALSE(en(menu, "m_gráficas/" + QString::fromUtf8(e.ruta))->enabled());
}

} // namespace
