/*
 * Builds the menu objects on their own and compares their trees with the lists and tables written
 * out below. Two parameterized suites take one row per item or toolbar button and look it up by
 * path in a newly built frame menu, so one row cannot disturb the next. The other tests compare
 * the frame, sheet and report menus while all three exist, and run mf_habilitar_por_empresa
 * without and then with a company to see which items the tags switch. States are those at creation
 * unless a test runs that walk first.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "menu/m_definicion.h"
#include "menu/m_file.h"
#include "menu/m_operacion.h"
#include "menu/m_resultados.h"
#include "menu/m_torvenalpc_frame.h"
#include "menu/m_torvenalpc_reporte.h"
#include "menu/m_torvenalpc_sheet.h"
#include "runtime/ui/pictures.h"
#include "tests/menu/arbol_de_menu.h"

namespace {

using menu_test::en;
using menu_test::nombres;

// Takes the direct children in menu order and filters nothing; a submenu contributes its own text
// and not its contents. Comparing the whole list makes a missing, added or moved item fail, with
// separators counted as "-".
QStringList textos(rt::MenuItem* item) {
    QStringList t;
    for (rt::MenuItem* hijo : item->items())
        t << hijo->text();
    return t;
}

TEST(MenuFrame, DoceMenusEnSuOrden) {
    m_torvenalpc_frame menu;
    // The & marks and the trailing space of "&Archivo " are part of the stored text, so they have
    // to match too.
    EXPECT_EQ(textos(&menu), (QStringList{"&Archivo ", "Configuración", "Operac&ión", "Consu&ltas",
                                          "&Cierres", "Proc&esos", "Tableros", "Gráficas",
                                          "Repor&tes", "Datos", "Ventana", "Ay&uda"}));
    // Names are checked apart from texts because the two don't follow from each other: "Repor&tes"
    // is m_resultados and "Datos" is m_exportar.
    EXPECT_EQ(nombres(&menu), (QStringList{"m_file", "m_definición", "m_operación", "m_consultas",
                                           "m_cierres", "m_procesos", "m_tableros", "m_gráficas",
                                           "m_resultados", "m_exportar", "m_window", "m_help"}));
    // The lookup by path is dereferenced only when the member pointer is set. With a null member
    // the left side is an empty string, so the test fails on the comparison.
    EXPECT_EQ(menu.m_graficas ? en(&menu, "m_gráficas")->tag() : QString(), "Empresa=S");
    // A menu can be found by its class name once it is built, and what comes back is this very
    // object.
    EXPECT_EQ(rt::Menu::instance("m_torvenalpc_frame"), &menu);
}

TEST(MenuFrame, ArchivoConfiguracionYOperacionEnSuOrden) {
    m_torvenalpc_frame menu;
    // Names rather than texts, so that the three separators m_dash1 to m_dash3 can be told apart.
    // Items created invisible, such as m_new and m_open, hold their place in the list as well.
    EXPECT_EQ(nombres(menu.m_file), (QStringList{"m_menúporselección",
                                                 "m_151012_1111",
                                                 "m_new",
                                                 "m_110630_1430",
                                                 "m_open",
                                                 "m_close",
                                                 "m_dash1",
                                                 "m_print",
                                                 "m_print_query",
                                                 "m_printersetup",
                                                 "m_200503020000",
                                                 "m_calculadoradelsistema",
                                                 "m_dash2",
                                                 "m_toolbars",
                                                 "m_110701_1616",
                                                 "m_exportarlosdatosdeunaempresa",
                                                 "m_importarlosdatosdeunaempresa",
                                                 "m_eliminarunatotalmenteunaempresa",
                                                 "m_121011071801",
                                                 "m_backupexterno",
                                                 "m_1912252013",
                                                 "m_vaciadototaldelosdatos",
                                                 "m_dash3",
                                                 "m_exit"}));
    // One level further down: the backup entry is itself a submenu, reached through the typed
    // members instead of a path.
    EXPECT_EQ(textos(menu.m_file->m_backupexterno),
              (QStringList{"Sacar backup externo",
                           "Restaurar backup externo (Crear archivo de base de datos)"}));
    // The part after the tab in a text is the key shown to the user. It is plain text here; the
    // shortcut number is a separate property that the item table below checks.
    EXPECT_EQ(
        textos(menu.m_definicion),
        (QStringList{"Clientes y proveedores\tShift+F3", "Monedas", "-",
                     "Cuentas del Plan Único (PUC) de la SAT",
                     "Cuentas para conciliación cuadrática", "Tablas de retención de ISR", "-",
                     "Empresas", "Sucursales",
                     "Cuentas contables", "Cuentas bancarias", "Tipos de documentos",
                     "Períodos contables anuales y mensuales ", "Orígenes de documentos", "-",
                     "Grupos de activos fijos",
                     "Activos fijos", "-", "Usuarios", "Asignación de derechos"}));
    EXPECT_EQ(textos(menu.m_operacion),
              (QStringList{"Cambiar empresa\tCtrl+E", "-", "Ingreso de documentos\tF3",
                           "Ingreso notas a los estados financieros",
                           "Integración de saldos de una cuenta", "Formularios", "Conciliaciones",
                           "Ingreso de apuntes de la empresa y sistema", "-",
                           "Calculadora de facturas especiales"}));
}

// One row per item: where it is and what it is created with.
struct Item {
    const char* nombre; // test name
    // Names from the menu downwards, separated by '/', as in "m_file/m_open". The names keep their
    // accents, which the C++ members drop.
    const char* ruta;
    const char* texto;
    // Kept apart from the key written in the text: "Imprimir" has 256 here and no key in its text,
    // so changing one does not change the other. Rows with neither use 0.
    int shortcut;
    // Entries of the form key=value separated by ';'. The Empresa entry is the one the company
    // walk reads; an empty tag leaves the item out of that walk's changes.
    const char* tag;
    const char* microHelp;
    // Visible and enabled are independent at creation: CierreAnual is shown but disabled,
    // SeparadorOculto is hidden but enabled.
    bool visible;
    bool enabled;
};

// Holds no state of its own; the menu is a local of the test body.
class ItemsDelMenu : public ::testing::TestWithParam<Item> {};

TEST_P(ItemsDelMenu, TextoAtajoEtiquetaYEstado) {
    const Item& c = GetParam();
    // A menu per row means the enabled flag read below is the one set at creation, with no company
    // walk run on it before.
    m_torvenalpc_frame menu;
    rt::MenuItem* i = en(&menu, QString::fromUtf8(c.ruta));
    // Stops this row when the path leads nowhere, since the lines below dereference the item. The
    // path is streamed because the failure would otherwise not say which item is missing.
    ASSERT_NE(i, nullptr) << c.ruta;
    EXPECT_EQ(i->text(), QString::fromUtf8(c.texto));
    EXPECT_EQ(i->shortcut(), c.shortcut);
    EXPECT_EQ(i->tag(), QString::fromUtf8(c.tag));
    EXPECT_EQ(i->microHelp(), QString::fromUtf8(c.microHelp));
    EXPECT_EQ(i->visible(), c.visible);
    EXPECT_EQ(i->enabled(), c.enabled);
}

// The first field becomes the test name. GoogleTest wants those names unique and in plain ASCII
// letters and digits, hence "Periodos" without its accent.
INSTANTIATE_TEST_SUITE_P(
    Menu, ItemsDelMenu,
    ::testing::Values(
        Item{"MenuPorSeleccion", "m_file/m_menúporselección", "Menú por selección\tShift+F1", 1136,
             "Empresa=S;SMPREFIJO=Archivo", "", true, true},
        Item{"IngresoOculto", "m_file/m_new", "Ingreso de documentos\tCtrl+D", 324, "",
             "Abrir una pantalla de operación de documentos contables", false, false},
        Item{"Abrir", "m_file/m_open", "&Abrir...", 0, "",
             "Abrir un documento ya existente en el sistema", false, false},
        Item{"Cerrar", "m_file/m_close", "&Cerrar\tCtrl+F4", 371, "", "Cerrar el documento actual",
             false, false},
        Item{"Imprimir", "m_file/m_print", "Imprimir", 256, "", "Imprimir el documento actual",
             false, false},
        Item{"ImprimirDialogo", "m_file/m_print_query", "&Imprimir...\tCtrl+P", 336, "",
             "Imprimir el documento actual", false, false},
        Item{"ConfImpresion", "m_file/m_printersetup", "Configuración de impresión", 0,
             "SMPREFIJO=Archivo", "Configuración de impresión", true, true},
        Item{"Barras", "m_file/m_toolbars", "&Barras de botones...", 0, "SMVISIBLE=N",
             "Barras de botones", true, true},
        Item{"Exportar", "m_file/m_exportarlosdatosdeunaempresa",
             "Exportar los datos de una empresa", 0, "SMPREFIJO=Archivo",
             "Exportar los datos de la empresa que se seleccione para tal fin", true, true},
        Item{"SeparadorOculto", "m_file/m_1912252013", "-", 0, "", "", false, true},
        Item{"Salir", "m_file/m_exit", "S&alir", 0, "SMPREFIJO=Archivo", "Salir del programa", true,
             true},
        Item{"Clientes", "m_definición/m_clientesyproveedores", "Clientes y proveedores\tShift+F3",
             1138, "Empresa=S;SMPREFIJO=Configuración", "Clientes y proveedores", true, true},
        Item{"Monedas", "m_definición/m_monedas", "Monedas", 0, "SMPREFIJO=Configuración",
             "Creación y modificación de monedas", true, true},
        Item{"Periodos", "m_definición/m_períodoscontables",
             "Períodos contables anuales y mensuales ", 0, "Empresa=S;SMPREFIJO=Configuración", "",
             true, true},
        Item{"Usuarios", "m_definición/m_usuarios", "Usuarios", 0, "SMPREFIJO=Configuración", "",
             true, true},
        Item{"CambiarEmpresa", "m_operación/m_cambiardeempresa", "Cambiar empresa\tCtrl+E", 325,
             "SMPREFIJO=Operación", "Cambiar empresa", true, true},
        Item{"IngresoF3", "m_operación/m_ingresodedocumentos", "Ingreso de documentos\tF3", 114,
             "Empresa=S;SMPREFIJO=Operación", "Operar documentos", true, true},
        Item{"CalculadoraFE", "m_operación/m_calculadoradefacturasespeciales",
             "Calculadora de facturas especiales", 0, "SMPREFIJO=Archivo",
             "Calculadora de facturas especiales", true, true},
        Item{"CambiarCuenta", "m_procesos/m_cambiardetalles",
             "Cambiar una  cuenta contable a documentos de un periodo", 0,
             "Empresa=S;SMPREFIJO=Procesos", "", true, true},
        Item{"CierreMensual", "m_cierres/m_cierremensualabrirocerrarunperíodomensual",
             "Cierre mensual. Abrir o cerrar un período mensual", 0,
             "Empresa=S;SMPREFIJO=Procesos", "", true, true},
        Item{"Renumerar", "m_procesos/m_renumerarlosdocumentosdeunperíodomensua",
             "Renumerar los documentos de un período mensual", 0, "Empresa=S;SMPREFIJO=Procesos",
             "", true, true},
        Item{"CierreAnual", "m_cierres/m_cierreanual",
             "Cierre anual. Generación de asiento contable de cierre", 0,
             "Empresa=S;SMPREFIJO=Procesos", "", true, false},
        Item{"ImportarCsv", "m_procesos/m_importardocumentosnodisponible",
             "Importar documentos de un archivo CSV", 0, "Empresa=S;SMPREFIJO=Procesos", "", true,
             true},
        Item{"EliminarCsv", "m_procesos/m_eliminardocumentosdeunaimportacióncsv",
             "Eliminar documentos de una importación CSV", 0, "Empresa=S;SMPREFIJO=Procesos", "",
             true, true},
        Item{"OtraEmpresa", "m_procesos/m_importardocumentosdeotraempresaconlamismaestructura",
             "Importar documentos de otra empresa con la misma estructura", 0,
             "Empresa=S;SMPREFIJO=Archivo",
             "Importar documentos de otra empresa con la misma estructura", true, true},
        Item{"Sql", "m_help/m_sql", "Comandos SQL", 512, "SMPREFIJO=Soporte;SMVISIBLE=N", "", true,
             true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The buttons of these menus on the frame's toolbar; file pictures must be found.
struct Boton {
    const char* nombre;
    const char* ruta;
    // Compared whole, including a comma: "Terminar,Terminar la aplicación" is one value here.
    const char* texto;
    // Not unique: Formularios and Proveedores both have 8, so a button cannot be identified by
    // this number.
    int orden;
    int espacio;
    // Whether the item has a toolbar button, which is a different thing from the item being
    // visible in its menu.
    bool visible;
};

class BotonesDelMenu : public ::testing::TestWithParam<Boton> {};

// Checks what a button is made of, down to its picture, on a menu that has no toolbar attached.
TEST_P(BotonesDelMenu, TextoOrdenYDibujo) {
    const Boton& c = GetParam();
    m_torvenalpc_frame menu;
    rt::MenuItem* i = en(&menu, QString::fromUtf8(c.ruta));
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->toolbarItemText(), QString::fromUtf8(c.texto));
    EXPECT_EQ(i->toolbarItemOrder(), c.orden);
    EXPECT_EQ(i->toolbarItemSpace(), c.espacio);
    EXPECT_EQ(i->hasToolbarButton(), c.visible);
    const QString dibujo = i->toolbarItemName();
    // A stock name is excused from the file lookup, while another name must resolve to a path.
    // Testing the path first tells a picture that was not found from one that was found but does
    // not load, which the last line catches for both kinds.
    if (!rt::isStockPicture(dibujo)) {
        EXPECT_FALSE(rt::pictureFile(dibujo).isEmpty()) << qPrintable(dibujo);
    }
    EXPECT_FALSE(rt::picture(dibujo).isNull());
}

// Rows run in toolbar order except for the last, an item without a button. It still has a text and
// a picture name, and both are checked like the others.
INSTANTIATE_TEST_SUITE_P(
    Menu, BotonesDelMenu,
    ::testing::Values(
        Boton{"Operar", "m_operación/m_ingresodedocumentos", "Operar", 1, 0, true},
        Boton{"Notas", "m_operación/m_ingresodenotasdecontabilidad", "Notas", 5, 0, true},
        Boton{"Apuntes", "m_operación/m_notas", "Apuntes", 6, 0, true},
        Boton{"Integracion", "m_operación/m_integracióndesaldosdeunacuenta", "Integración", 7, 0,
              true},
        Boton{"Formularios", "m_operación/m_formularios", "Formularios", 8, 0, true},
        Boton{"Proveedores", "m_definición/m_clientesyproveedores", "Proveedores", 8, 0, true},
        Boton{"Empresa", "m_operación/m_cambiardeempresa", "Empresa", 60, 1, true},
        Boton{"Calculadora", "m_file/m_calculadoradelsistema", "Calculadora", 80, 0, true},
        Boton{"Menu", "m_file/m_menúporselección", "Menú", 85, 0, true},
        Boton{"CalcFE", "m_operación/m_calculadoradefacturasespeciales", "Calc FE", 90, 0, true},
        Boton{"Exportar", "m_file/m_exportarlosdatosdeunaempresa", "Exportar", 900, 0, true},
        Boton{"Terminar", "m_file/m_exit", "Terminar,Terminar la aplicación", 1000, 1, true},
        Boton{"ImprimirOculto", "m_file/m_print", "Imprimir", 0, 1, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(MenuFrame, HojaYReporteCambianSoloLoSuyo) {
    // All three menus stay alive to the end of the test, and the frame menu has to be built first
    // for the name lookups below.
    m_torvenalpc_frame frame;
    m_torvenalpc_sheet hoja;
    m_torvenalpc_reporte reporte;
    // The frame's class name now leads to the report menu, the last one built, and no longer to
    // the plain frame menu, while the sheet is found under its own name. Reordering the three
    // declarations would change what is expected here.
    EXPECT_EQ(rt::Menu::instance("m_torvenalpc_frame"), &reporte);
    EXPECT_EQ(rt::Menu::instance("m_torvenalpc_sheet"), &hoja);
    // Taken from the plain frame menu before the loop, to compare with the same item of the report
    // menu.
    rt::MenuItem* matriz =
        frame.m_resultados->m_estadodecuentadeclientematrizdeaplicacionportipodedocumentodecxc;
    // One row per menu, held through the frame type that the sheet and the report derive from, so
    // the same member paths work for all three.
    struct Fila {
        m_torvenalpc_frame* menu;
        const char* archivo;
        // The first flag covers three items, close, print and the print dialog, which are enabled
        // together in the sheet and disabled in the other two.
        bool cerrar, salir, matriz;
    };
    // The frame's text ends in a space and the other two don't. In the sheet closing is on and
    // exit is off; the report differs from the frame by that text and by the matrix item.
    for (const Fila& f : {Fila{&frame, "&Archivo ", false, true, false},
                          Fila{&hoja, "&Archivo", true, false, false},
                          Fila{&reporte, "&Archivo", false, true, true}}) {
        SCOPED_TRACE(qPrintable(f.menu->className()));
        EXPECT_EQ(f.menu->m_file->text(), f.archivo);
        EXPECT_EQ(f.menu->m_file->m_close->enabled(), f.cerrar);
        EXPECT_EQ(f.menu->m_file->m_print->enabled(), f.cerrar);
        EXPECT_EQ(f.menu->m_file->m_print_query->enabled(), f.cerrar);
        // Enabled is not shown: even in the sheet, where close is enabled, it stays hidden.
        EXPECT_FALSE(f.menu->m_file->m_close->visible());
        EXPECT_EQ(f.menu->m_file->m_exit->enabled(), f.salir);
        EXPECT_EQ(
            f.menu->m_resultados->m_estadodecuentadeclientematrizdeaplicacionportipodedocumentodecxc
                ->enabled(),
            f.matriz);
        // Everything else is the frame's tree.
        EXPECT_EQ(textos(f.menu->m_definicion), textos(frame.m_definicion));
    }
    // The report menu enabled its own copy and this one is untouched, so items belong to one menu
    // object and are not shared between the three.
    EXPECT_FALSE(matriz->enabled());
    EXPECT_EQ(reporte.text(), "m_torvenalpc_reporte");
}

// A small tree shows the walk's rules apart from the frame menu's tags.
TEST(CaminoDeEmpresa, EtiquetasEnCualquierCasoYSubmenus) {
    // Needed only to call the method. The walk starts at whatever item it is given, here raiz, and
    // leaves this menu's own tree alone.
    m_torvenalpc_frame menu;
    rt::MenuItem raiz;
    auto* a = new rt::MenuItem(&raiz, "a");
    a->setTag("empresa=s");
    auto* sinTag = new rt::MenuItem(&raiz, "sin");
    // Disabled by hand so that a walk that wrongly touched untagged items would show up when run
    // with a company.
    sinTag->setEnabled(false);
    auto* hijo = new rt::MenuItem(sinTag, "hijo");
    // The company entry comes second in the tag and in capitals: neither its position nor its case
    // may matter.
    hijo->setTag("SMPREFIJO=Reportes;EMPRESA=S");
    auto* nieto = new rt::MenuItem(hijo, "nieto");
    nieto->setTag("Empresa=N");
    auto* ambos = new rt::MenuItem(&raiz, "ambos");
    // With both entries present the N one decides: enabled without a company, disabled with one.
    ambos->setTag("EMPRESA=S;EMPRESA=N");
    auto* otro = new rt::MenuItem(&raiz, "otro");
    otro->setTag("SMPREFIJO=Archivo");

    menu.mf_habilitar_por_empresa(&raiz, false);
    EXPECT_FALSE(a->enabled());
    EXPECT_FALSE(sinTag->enabled()); // untagged: keeps its state, its children still walked
    EXPECT_FALSE(hijo->enabled());
    // Enabled although its parent has just been disabled, because an item is judged by its own tag
    // and inherits nothing.
    EXPECT_TRUE(nieto->enabled());
    EXPECT_TRUE(ambos->enabled());
    EXPECT_TRUE(otro->enabled());
    // This second walk is what proves the N entries. After the first, nieto would be enabled even
    // if the walk had ignored it, as otro is; now it has to turn off.
    menu.mf_habilitar_por_empresa(&raiz, true);
    EXPECT_TRUE(a->enabled());
    EXPECT_FALSE(sinTag->enabled());
    EXPECT_TRUE(hijo->enabled());
    EXPECT_FALSE(nieto->enabled());
    EXPECT_FALSE(ambos->enabled());
}

TEST(CaminoDeEmpresa, MenuFrameConYSinEmpresa) {
    m_torvenalpc_frame menu;
    // The menu itself serves as the root, so its top-level entries are judged too, m_gráficas
    // among them.
    menu.mf_habilitar_por_empresa(&menu, false);
    EXPECT_FALSE(en(&menu, "m_gráficas")->enabled());
    EXPECT_FALSE(menu.m_file->m_menuporseleccion->enabled());
    EXPECT_FALSE(menu.m_definicion->m_clientesyproveedores->enabled());
    EXPECT_FALSE(menu.m_definicion->m_nomenclatura->enabled());
    EXPECT_FALSE(menu.m_operacion->m_ingresodedocumentos->enabled());
    // Changing company must remain possible with none chosen. Its tag has a prefix entry but no
    // Empresa entry, and the same goes for the other items expected to stay enabled here.
    EXPECT_TRUE(menu.m_operacion->m_cambiardeempresa->enabled());
    EXPECT_TRUE(menu.m_operacion->m_calculadoradefacturasespeciales->enabled());
    EXPECT_TRUE(menu.m_definicion->m_monedas->enabled());
    EXPECT_TRUE(menu.m_definicion->m_usuarios->enabled());
    EXPECT_TRUE(menu.m_file->m_exit->enabled());
    menu.mf_habilitar_por_empresa(&menu, true);
    EXPECT_TRUE(en(&menu, "m_gráficas")->enabled());
    EXPECT_TRUE(menu.m_definicion->m_clientesyproveedores->enabled());
    EXPECT_TRUE(menu.m_operacion->m_ingresodedocumentos->enabled());
    // Created disabled, enabled by a walk with a company.
    EXPECT_TRUE(en(&menu, "m_cierres/m_cierreanual")->enabled());
    // The walk overrides the state at creation, so after it the frame menu has this item enabled
    // just as the report menu does from the start.
    EXPECT_TRUE(
        menu.m_resultados->m_estadodecuentadeclientematrizdeaplicacionportipodedocumentodecxc
            ->enabled());
    // The hidden items stay hidden.
    EXPECT_FALSE(menu.m_file->m_new->visible());
    // Its tag is empty, so the walk with a company does not enable it either.
    EXPECT_FALSE(menu.m_file->m_new->enabled());
}

TEST(MenuFrame, TituloDeEmpresaActual) {
    m_torvenalpc_frame menu;
    // The title is put between single quotes exactly as given, parentheses included.
    menu.mf_titulo_empresa_actual("(Sin empresa)");
    EXPECT_EQ(menu.m_empresaactual->text(), "Listados y estadísticas de '(Sin empresa)'");
}

} // namespace
