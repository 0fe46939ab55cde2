/*
 * Checks the payable and receivable submenus, fixed assets, Exportar and the administrator's
 * monitoring entries against tables of expected values. The first three tests use bare menu
 * objects for created values, the company switch and the selection popup; the fixture at the end
 * starts a shell with a company and chooses the entries. There the global message is the shared
 * state: elegir() plants a text in stringParm, the entry may overwrite it, and the w_registro that
 * opens keeps what it read. The returned text thus shows whether a kind was written. The tables
 * serve both halves, so a changed row also changes which classes are registered.
 */
#include <gtest/gtest.h>

#include "companion/core/n_menu_por_seleccion.h"
#include "menu/m_exportar.h"
#include "menu/m_resultados.h"
#include "menu/m_torvenalpc_frame.h"
#include "menu/m_torvenalpc_reporte.h"
#include "menu/m_torvenalpc_sheet.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/message.h"
#include "shell/w_torvenalpc_frame.h"
#include "tests/menu/arbol_de_menu.h"
#include "tests/shell/shell_support.h"

namespace {

using menu_test::en;

// Stands for any report window: it records the string parameter it found when it opened.
class w_registro : public rt::Window {
public:
    // The class name is set on the instance because one C++ type plays many report classes, and
    // elegir() tells them apart by className().
    explicit w_registro(const QString& clase) {
        setClassName(clase);
        // The parameter has to be read while the window opens: the message is global and the next
        // choice overwrites it, so a later read could give another window's kind.
        on(QStringLiteral("open"), [this](const rt::Args&) {
            tipo = rt::message().stringParm;
            return rt::Value();
        });
    }
    // A copy of the text found at opening, so each sheet keeps its own kind even after the message
    // has changed.
    QString tipo;
};

// Expected tag of the ledger entries that open a report, except place 13 of porCobrar. The
// Empresa=S part is what the company rule looks for.
const QString R = QStringLiteral("Empresa=S;SMPREFIJO=Reportes");

// One report entry: its path below Reportes (or the menu bar), text, class and kind ("" none).
struct Entrada {
    // In the two ledger tables this is a single name, compared with className(); in otras it is a
    // slash-separated path that en() follows from the menu bar.
    const char* ruta;
    const char* texto;
    // Null marks a separator, and the tests rely on it: such a row expects an empty tag, registers
    // no class and is never chosen.
    const char* clase;
    // Three states: null on separators, an empty string when the entry leaves the message alone,
    // or "P" or "C" when it writes one. Code that dereferences it must skip separators first.
    const char* tipo;
};

// The two ledger submenus, position by position; separators have no class.
const Entrada porPagar[21] = {
    {"m_estadodecuentadeproveedor", "Estado de cuenta de proveedor. Moneda nacional\tAlt+Q",
     "wr_edc_cxx_v2_2columnasv2", "P"},
    {"m_estadodecuentadeproveedorunperiodomonedadeldocumentobase",
     "Estado de cuenta de proveedor. Un periodo moneda del documento base", "wr_edc_cxx_periodo",
     "P"},
    {"m_estadodecuentadeproveedormatrizdeaplicaciónportipodedocumento",
     "Estado de cuenta de proveedor. Matriz de aplicación por tipo de documento",
     "wr_matriz_saldos_aplicados", "P"},
    {"m_estadodecuentadeproveedorcondetalledeaplicaciones",
     "Estado de cuenta de proveedor. Detalle de aplicaciones. Una moneda",
     "wr_estadodecuenta_cxx_v2", "P"},
    {"m_2105280940", "-", nullptr, nullptr},
    {"m_cxpdetaplicdocumentos",
     "Detalle de aplicación de documentos a un proveedor. Por periodo de la base",
     "wr_detalle_aplicacion_documentos", "P"},
    {"m_171111_2008", "-", nullptr, nullptr},
    {"m_auxiliardecxp", "Auxiliar de CxP. Expresado en moneda del documento base\tAlt+W",
     "wr_auxiliar_cxx", "P"},
    {"m_auxiliardecxpdetalladopordocumento",
     "Auxiliar de CxP por documento. Expresado en moneda del documento base",
     "wr_auxiliar_cxx_detallado", "P"},
    {"m_auxiliarxxx", "Auxiliar de CxP. Matriz de saldos por tipo de documento",
     "wr_matriz_saldos_aplicados_todos", "P"},
    {"m_1808240851", "-", nullptr, nullptr},
    {"m_saldostotalesporproveedor", "Saldos totales por proveedor", "wr_saldos_cxx_consolidado",
     "P"},
    {"m_saldosdeunproveedordetalladopordocumento",
     "Saldos de un proveedor. Detallado por documento", "wr_saldos_cxx_docto_un_nit", "P"},
    {"m_saldosdeproveedores", "Saldos a todos los proveedores. Detallado por documento",
     "wr_saldos_de_proveedores", "P"},
    {"m_matrizdesaldosdecxpportipodedocumento",
     "Saldos a proveedores por tipo de documento. Matriz proveedores vrs tipos de documento",
     "wr_cxx_saldos_por_tipo_docto", "P"},
    {"m_saldosaproveedorespordocumentomatrizproveedoresvrstiposdedocumentos",
     "Saldos a proveedores por documento. Matriz proveedores y periodos vrs tipos de documento",
     "wr_cxx_saldos_periodo_vs_tipo_docto", "P"},
    {"m_0", "-", nullptr, nullptr},
    {"m_bas_cxp", "Balance de antigüedad de saldos de CxP", "wr_bas_cxx", "P"},
    {"m_1711091334", "-", nullptr, nullptr},
    {"m_matrizdecomprasproveedoresvrsmeses", "Matriz de compras. Proveedores vrs Meses",
     "wrc_compras_x_proveedor_mes", ""},
    {"m_auxiliardecxpdetalladoportipodedocumento", "Operaciones de CxP por tipo de documento",
     "wr_auxiliar_cxx_tipo_documento", "P"},
};

// Many classes are shared with porPagar and differ only in the kind, so the kind is what tells a
// customer report from a supplier one. Row order is the menu position: the tests address rows by
// index, and the special cases for places 1, 3, 8, 13 and 14 count from this order.
const Entrada porCobrar[21] = {
    {"m_estadodecuentadecliente", "Estado de cuenta de cliente. Moneda nacional\tAlt+Z",
     "wr_edc_cxx_v2_2columnasv2", "C"},
    {"m_estadodecuentadeclienteunperiodomonedadeldocumentobase",
     "Estado de cuenta de cliente. Un periodo moneda del documento base", "wr_edc_cxx_periodo",
     "C"},
    {"m_estadodecuentadeclientematrizdeaplicaciónportipodedocumentodecxc",
     "Estado de cuenta de cliente. Matriz de aplicación por tipo de documento",
     "wr_matriz_saldos_aplicados", "C"},
    {"m_estadodecuentadeclientedocumentosdeunamoneda",
     "Estado de cuenta de cliente. Documentos de una moneda", "wr_edc_cxx_v2_1moneda", "C"},
    {"m_2105080943", "-", nullptr, nullptr},
    {"m_detalledeaplicacióndedocumentosauncliente",
     "Detalle de aplicación de documentos a un cliente. Por periodo de la base",
     "wr_detalle_aplicacion_documentos", "C"},
    {"m_1808240845", "-", nullptr, nullptr},
    {"m_auxiliardecxc", "Auxiliar de CxC. Expresado en moneda del documento base\tAlt+X",
     "wr_auxiliar_cxx", "C"},
    {"m_auxiliardecxcdealladopordocumento",
     "Auxiliar de CxC. Detalle por documento. Expresado en moneda del documento base",
     "wr_auxiliar_cxx_detallado", "C"},
    {"m_auxiliardecxcmatrizdesaldosportipodedocumento",
     "Auxiliar de CxC. Matriz de saldos por tipo de documento", "wr_matriz_saldos_aplicados_todos",
     "C"},
    {"m_1808240849", "-", nullptr, nullptr},
    {"m_saldostotalesporcliente", "Saldos totales por cliente", "wr_saldos_cxx_consolidado", "C"},
    {"m_saldosdeunclientedetalladopordocumento", "Saldos de un cliente. Detallado por documento",
     "wr_saldos_cxx_docto_un_nit", "C"},
    {"m_saldosdeclientesdetdoc", "Saldos de todos los clientes. Detallado por documento",
     "wr_saldos_de_proveedores", "C"},
    {"m_saldosdecxcportipodedocumento",
     "Saldos de clientes por tipo de documento. Matriz clientes vrs tipos de documento",
     "wr_cxx_saldos_por_tipo_docto", "C"},
    {"m_saldosaclientespordocumentomatrizclientesydocumentosvrstiposdedocumentos",
     "Saldos a clientes por documento. Matriz clientes y periodos vrs tipos de documento",
     "wr_cxx_saldos_periodo_vs_tipo_docto", "C"},
    {"m_1808240906", "-", nullptr, nullptr},
    {"m_bas_cxc", "Balance de antigüedad de saldos de CxC", "wr_bas_cxx", "C"},
    {"m_161228_1801", "-", nullptr, nullptr},
    {"m_matrizdeventasclientesvrsmeses", "Matriz de ventas. Clientes vrs meses",
     "wrc_ventas_x_cliente_mes", ""},
    {"m_operacionesdecxcportipodedocumento", "Operaciones de CxC por tipo de documento",
     "wr_auxiliar_cxx_tipo_documento", "C"},
};

// Every other entry that opens a report, none with a kind, by path from the menu bar.
const Entrada otras[] = {
    {"m_resultados/m_reportes_af/m_listadodeactivosfijos", "Listado de activos fijos",
     "wr_activos_fijos", ""},
    {"m_resultados/m_reportes_af/m_depreciacionesdeunperiodo",
     "Auxiliar de activos fijos de un periodo", "wr_depreciaciones_af", ""},
    {"m_exportar/m_exportaciondedatosaexcelsolodocumentos",
     "Exportacion de datos a Excel. Solo documentos", "wr_exportacion_tablasdinamicas_no_conta",
     ""},
    {"m_exportar/m_exportaciondedatosparahojaselectrónicas",
     "Exportacion de datos a Excel. Contabilidad", "wr_exportacion_tablas_dinamicas", ""},
    {"m_resultados/m_monitoreodeladministrador/m_todaslasempresas/m_listadosdeempresas",
     "Listado de empresas en el sistema", "wr_listado_empresas", ""},
    {"m_resultados/m_monitoreodeladministrador/m_todaslasempresas/"
     "m_listadodeempresasactivasysuúltimoperiodocerrado",
     "Listado de empresas activas y su último periodo cerrado",
     "wr_todaslasempresas_ultimoperiodo", ""},
    {"m_resultados/m_monitoreodeladministrador/m_todaslasempresas/"
     "m_matrizdedocumentosoperadosyaplicacionesempresafechavrsusuario",
     "Matriz Empresa y Fecha vrs documentos operados y aplicaciones de un usuario",
     "wr_empresas_usua_aplics_vrs_fechas", ""},
    {"m_resultados/m_monitoreodeladministrador/m_todaslasempresas/"
     "m_documentosoperadosyaplicacionesporusuario",
     "Documentos operados y aplicaciones por usuario", "wr_estadist_doctos_aplicaciones_usuario",
     ""},
    {"m_resultados/m_monitoreodeladministrador/m_empresaactual/m_estadísticaportipodedocumento",
     "Estadística por 'Tipo de Documento' por periodo contable", "wr_estadisticas_x_tipo", ""},
    {"m_resultados/m_monitoreodeladministrador/m_erroresyvalidaciones/m_erroresdeoperación",
     "Errores de cuentas totalizadoras", "wr_listado_errores_contables", ""},
    {"m_resultados/m_monitoreodeladministrador/m_erroresyvalidaciones/"
     "m_erroresdeasientosdescuadrados",
     "Errores de asientos descuadrados", "wr_listado_errores_asientos_descuadrados", ""},
    {"m_resultados/m_monitoreodeladministrador/m_erroresyvalidaciones/"
     "m_listadodenitsqueconvienerevisar",
     "Listado de NITs que conviene revisar", "wr_listado_nits_problema", ""},
};

// Several member names and texts hold accented letters, for instance
// m_estadísticaportipodedocumento, so the literals must be decoded as UTF-8 to match the menu's
// strings.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// The shape of places 25 to 29 and of "Datos", as each of the three menus creates it.
TEST(MenuDeCuentas, LugaresYEstadosAlCrearseEnMarcoHojaYReporte) {
    m_torvenalpc_frame frame;
    m_torvenalpc_sheet hoja;
    m_torvenalpc_reporte reporte;
    // The pointer takes the sheet and report menus too, since both derive from the frame's menu;
    // the flag carries the one expectation that differs between the three.
    struct Menu {
        m_torvenalpc_frame* menu;
        bool matrizDeCliente; // CxC 3 starts enabled only in the report windows' menu
    };
    for (const Menu& m : {Menu{&frame, false}, Menu{&hoja, false}, Menu{&reporte, true}}) {
        SCOPED_TRACE(qPrintable(m.menu->className()));
        const QList<rt::MenuItem*> reportes = m.menu->m_resultados->items();
        // The last six places (24 to 29) of the Reportes menu.
        ASSERT_GE(reportes.size(), 6);
        // Counts from the end, so entries added earlier in Reportes do not shift the check. With
        // 29 entries base is 23, the zero-based index of place 24. The assertion above keeps base
        // from going negative.
        const int base = reportes.size() - 6;
        const char* ultimos[][3] = {{"m_bancos", "Bancos", "Empresa=S"},
                                    {"m_cuentasporpagaryporcobrar", "Cuentas por pagar", "Empresa=S"},
                                    {"m_ventas", "Cuentas por cobrar", "Empresa=S"},
                                    {"m_reportes_af", "Activos fijos", "Empresa=S"},
                                    {"m_2403252147", "-", ""},
                                    {"m_monitoreodeladministrador", "Monitoreo del administrador", ""}};
        // Anchors the count: if an entry is added or removed among the last six, this name no
        // longer falls on base and the failure points at the shift.
        EXPECT_EQ(reportes[base]->className(), "m_bancos");
        for (int i = 1; i < 6; ++i) {
            EXPECT_EQ(reportes[base + i]->className(), u(ultimos[i][0]));
            EXPECT_EQ(reportes[base + i]->text(), u(ultimos[i][1]));
            EXPECT_EQ(reportes[base + i]->tag(), u(ultimos[i][2]));
            EXPECT_TRUE(reportes[base + i]->enabled());
        }
        // std::pair turns each array into a pointer to its first row, which loses the length of
        // 21. That is why the loops below carry the count themselves and why the tables can be
        // told apart by address.
        for (const auto& [submenu, tabla] : {std::pair{reportes[base + 1], porPagar},
                                              std::pair{reportes[base + 2], porCobrar}}) {
            // Fatal on purpose: the loop indexes items() up to 20, which would run past the end of
            // a shorter submenu.
            ASSERT_EQ(submenu->items().size(), 21);
            for (int p = 0; p < 21; ++p) {
                const Entrada& e = tabla[p];
                rt::MenuItem* item = submenu->items()[p];
                SCOPED_TRACE(e.ruta);
                EXPECT_EQ(item->className(), u(e.ruta));
                EXPECT_EQ(item->text(), u(e.texto));
                // Compares addresses, not contents: true only when the pair holds the receivable
                // table.
                const bool cliente = tabla == porCobrar;
                // Place 13 of the receivable submenu opens a report yet carries no tag, unlike its
                // supplier counterpart. The company rule therefore passes over it, which the next
                // test checks. Separators expect an empty tag as well.
                const QString tag = !e.clase ? QString()
                                    : (cliente && p + 1 == 13) ? QString()
                                                               : R;
                EXPECT_EQ(item->tag(), tag);
                // Only places 1 and 8 have a shortcut, and it differs by submenu: the first
                // payable entry, Alt+Q, expects 593, and the first receivable one, Alt+Z, expects
                // 602. Every other place expects 0.
                const int tecla = p + 1 == 1 ? (cliente ? 602 : 593)
                                  : p + 1 == 8 ? (cliente ? 600 : 599)
                                               : 0;
                EXPECT_EQ(item->shortcut(), tecla);
                EXPECT_TRUE(item->microHelp().isEmpty());
                bool activo = true;
                // Place 3 of the receivable submenu is the one state that depends on which menu
                // was built: off in frame and sheet, on in the report menu.
                if (cliente && p + 1 == 3)
                    activo = m.matrizDeCliente;
                // Place 14 of the receivable submenu is created disabled in all three menus;
                // switching a company on enables it later.
                if (cliente && p + 1 == 14)
                    activo = false;
                EXPECT_EQ(item->enabled(), activo);
            }
        }
        // Datos: the tenth top menu, untagged, between Reportes and Ventana.
        const QList<rt::MenuItem*> barra = m.menu->items();
        // The exact count guards the fixed indexes 8 to 10 used below, so it must hold before they
        // are read.
        ASSERT_EQ(barra.size(), 12);
        EXPECT_EQ(barra[8]->text(), "Repor&tes");
        EXPECT_EQ(barra[9]->text(), "Datos");
        EXPECT_TRUE(barra[9]->tag().isEmpty());
        EXPECT_EQ(barra[10]->text(), "Ventana");
        ASSERT_EQ(barra[9]->items().size(), 2);
        for (const Entrada& e : otras) {
            // A path that does not resolve stops the test here, before the null item is used, and
            // the message names the path.
            rt::MenuItem* item = en(m.menu, u(e.ruta));
            ASSERT_NE(item, nullptr) << e.ruta;
            EXPECT_EQ(item->text(), u(e.texto));
            EXPECT_TRUE(item->enabled());
            EXPECT_EQ(item->shortcut(), 0);
        }
        rt::MenuItem* monitoreo = m.menu->m_resultados->m_monitoreodeladministrador;
        QStringList hijos;
        for (rt::MenuItem* h : monitoreo->items())
            hijos << h->text();
        EXPECT_EQ(hijos, QStringList({"Listados y estadísticas de todas las empresas",
                                      "Listados y estadísticas de Empresa actual", "-",
                                      "Errores y validaciones"}));
        // The counts also cover children that otras does not list: it names four of the eight
        // here. Under m_erroresyvalidaciones its three entries and the separator at index 2 make
        // up the four.
        EXPECT_EQ(m.menu->m_resultados->m_todaslasempresas->items().size(), 8);
        EXPECT_EQ(m.menu->m_resultados->m_erroresyvalidaciones->items().size(), 4);
        EXPECT_EQ(m.menu->m_resultados->m_erroresyvalidaciones->items()[2]->text(), "-");
    }
}

// The company rule, in the frame's own menu, switches only what carries "Empresa=S".
TEST(MenuDeCuentas, ReglaDeEmpresaSinYConEmpresa) {
    m_torvenalpc_frame menu;
    m_resultados* r = menu.m_resultados;
    // Called straight on a bare menu, so the rule is tested with no login, database or frame. The
    // menu is passed as the root of the walk.
    menu.mf_habilitar_por_empresa(&menu, false);
    EXPECT_FALSE(r->m_cuentasporpagaryporcobrar->enabled());
    EXPECT_FALSE(r->m_ventas->enabled());
    EXPECT_FALSE(r->m_reportes_af->enabled());
    for (rt::MenuItem* submenu : {r->m_cuentasporpagaryporcobrar, r->m_ventas})
        for (rt::MenuItem* i : submenu->items())
            EXPECT_EQ(i->enabled(), i->tag().isEmpty()) << qPrintable(i->className());
    // Untagged: keeps its state, unreachable under its disabled submenu.
    EXPECT_TRUE(en(r->m_ventas, "m_saldosdeunclientedetalladopordocumento")->enabled());
    // Exportar itself stays open while its entries go off: the walk judges each item by its own
    // tag, and disabled children do not switch off their parent.
    EXPECT_TRUE(menu.m_exportar->enabled());
    for (rt::MenuItem* i : menu.m_exportar->items())
        EXPECT_FALSE(i->enabled());
    EXPECT_TRUE(r->m_monitoreodeladministrador->enabled());
    // The submenu about the current company goes off with the company, while its two siblings,
    // which concern all companies or errors, keep themselves and their entries enabled.
    EXPECT_FALSE(r->m_empresaactual->enabled());
    for (rt::MenuItem* submenu : {r->m_todaslasempresas, r->m_erroresyvalidaciones}) {
        EXPECT_TRUE(submenu->enabled());
        for (rt::MenuItem* i : submenu->items())
            EXPECT_TRUE(i->enabled()) << qPrintable(i->text());
    }
    // Switching on does not restore created states, it enables whatever is tagged. Places 3 and 14
    // of the receivable submenu were created disabled in this menu and must come out enabled here.
    menu.mf_habilitar_por_empresa(&menu, true);
    for (rt::MenuItem* submenu : {r->m_cuentasporpagaryporcobrar, r->m_ventas, r->m_reportes_af,
                                  static_cast<rt::MenuItem*>(menu.m_exportar)})
        for (rt::MenuItem* i : submenu->items())
            EXPECT_TRUE(i->enabled()) << qPrintable(i->className());
}

// The selection menu lists the monitoring entries by their group only while the rights leave
// the monitoring submenu enabled: a restricted user cannot reach them from there either.
TEST(MenuDeCuentas, MenuPorSeleccionSinMonitoreoApagado) {
    m_torvenalpc_frame menu;
    n_menu_por_seleccion seleccion;
    seleccion.of_asignar_menu(&menu);
    // Builds the popup afresh on each call, so each list reflects the rights at that moment. The
    // texts are copied out before the popup is destroyed at the end of the lambda. Only the
    // entries one level below the groups are collected.
    const auto textos = [&seleccion] {
        QStringList t;
        std::unique_ptr<rt::Menu> popup = seleccion.of_construir_menu();
        for (rt::MenuItem* grupo : popup->items())
            for (rt::MenuItem* i : grupo->items())
                t << i->text();
        return t;
    };
    EXPECT_TRUE(textos().contains("Listado de empresas en el sistema"));
    EXPECT_TRUE(textos().contains("Errores de asientos descuadrados"));
    // Takes away the administration rights between two builds of the popup. The ledger entry
    // checked last must survive, which shows that only the monitoring group was dropped and the
    // popup is not simply empty.
    menu.mf_habilitar_administracion(false);
    EXPECT_FALSE(textos().contains("Listado de empresas en el sistema"));
    EXPECT_FALSE(textos().contains("Errores de asientos descuadrados"));
    EXPECT_TRUE(textos().contains("Balance de antigüedad de saldos de CxC"));
}

// Runs the menu inside a started shell, with recording windows in place of the reports, so that
// choosing an entry opens a sheet which can be questioned.
class MenuDeCuentasEnMarco : public ShellTest {
protected:
    // The report classes are registered before any entry is chosen, since opening goes by class
    // name. The shell steps follow in order: database, login, company, start; the frame exists
    // only after start(). A fatal failure here keeps the test body from running with a null menu.
    void SetUp() override {
        ShellTest::SetUp();
        for (const Entrada* tabla : {porPagar, porCobrar})
            for (int p = 0; p < 21; ++p)
                registrar(tabla[p].clase);
        for (const Entrada& e : otras)
            registrar(e.clase);
        makeDatabase();
        loginAs(QStringLiteral("admin"));
        chooseCompany(demoCompany());
        start();
        ASSERT_NE(frame(), nullptr);
        menu = frame()->menuFrame();
    }
    // Accepts null, so separator rows can be passed without a check by the caller.
    static void registrar(const char* clase) {
        const QString c = QString::fromLatin1(clase ? clase : "");
        // Shared classes such as wr_bas_cxx come up in both tables; the second time they are
        // skipped. The inner lambda copies the name because it runs long after this call has
        // returned.
        if (!c.isEmpty() && !rt::ClassRegistry::contains(c))
            rt::ClassRegistry::registerClass(c, [c] { return new w_registro(c); });
    }
    // Chooses the item with a stale text in the message; what the opened window found.
    QString elegir(rt::MenuItem* item, const QString& clase, const QString& antes) {
        // Planted before the choice so that an entry which writes nothing can be recognised: the
        // window then finds this very text.
        rt::message().stringParm = antes;
        const int abiertas = rt::openWindows().size();
        EXPECT_TRUE(item->choose());
        // Runs what the choice may have left in the message queue before the windows are counted.
        rt::test::processPosted();
        EXPECT_EQ(rt::openWindows().size(), abiertas + 1);
        rt::Window* w = rt::openWindows().isEmpty() ? nullptr : rt::openWindows().last();
        auto* r = dynamic_cast<w_registro*>(w);
        // The marker matches no kind and no planted text, so a wrong class or a missing window
        // also fails the caller's comparison.
        if (!r || r->className() != clase)
            return QStringLiteral("<nada>");
        return r->tipo;
    }
    m_torvenalpc_frame* menu = nullptr;
};

// Each entry opens its class as a sheet; an entry with a kind writes it just before, one
// without leaves whatever the message held.
TEST_F(MenuDeCuentasEnMarco, CadaEntradaAbreSuClaseConSuTipo) {
    m_resultados* r = menu->m_resultados;
    r->m_saldosdeclientesdetdoc->setEnabled(true); // enabled by the company rule anyway
    for (const auto& [submenu, tabla] :
         {std::pair{r->m_cuentasporpagaryporcobrar, porPagar}, std::pair{r->m_ventas, porCobrar}})
        for (int p = 0; p < 21; ++p) {
            const Entrada& e = tabla[p];
            // Must come before the kind is looked at, because separators hold a null there and the
            // line below dereferences it.
            if (!e.clase)
                continue;
            SCOPED_TRACE(e.ruta);
            // "X" is neither kind, so the outcome is unambiguous: m_bas_cxp must give "P", while
            // m_matrizdecomprasproveedoresvrsmeses, with an empty kind, must give back the planted
            // "X".
            const QString esperado = *e.tipo ? u(e.tipo) : QStringLiteral("X");
            EXPECT_EQ(elegir(submenu->items()[p], u(e.clase), "X"), esperado);
        }
    for (const Entrada& e : otras) {
        SCOPED_TRACE(e.ruta);
        // Plants a real kind this time: these entries must leave even a plausible leftover from an
        // earlier ledger report untouched.
        EXPECT_EQ(elegir(en(menu, u(e.ruta)), u(e.clase), "C"), "C");
    }
    // The same class twice: two sheets, each with the kind it found.
    const QString cxc = elegir(en(r->m_ventas, "m_bas_cxc"), "wr_bas_cxx", "");
    // The planted "C" is what the receivable report would leave behind, so getting "P" proves the
    // payable entry overwrites it. The first sheet is still open, and elegir() expects one window
    // more, so reusing that sheet would fail.
    const QString cxp = elegir(en(r->m_cuentasporpagaryporcobrar, "m_bas_cxp"), "wr_bas_cxx", "C");
    EXPECT_EQ(cxc, "C");
    EXPECT_EQ(cxp, "P");
}

} // namespace
