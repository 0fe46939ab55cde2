/*
 * Checks the legal-book entries of the Reportes menu against one table, kEntradas, in two ways.
 * The first builds the three menus directly and compares texts, tags, shortcuts and order with the
 * rows. The second starts the shell with a demo company, chooses entries through the frame's menu
 * and looks at which windows appear. Window classes not yet registered are replaced by bare
 * windows that carry the class name, so these tests show which class an entry asks for and say
 * nothing of the report's content. The number of branches is set in the database before the
 * small-taxpayer entries are chosen.
 */
#include <gtest/gtest.h>

#include "menu/m_resultados.h"
#include "menu/m_torvenalpc_frame.h"
#include "menu/m_torvenalpc_reporte.h"
#include "menu/m_torvenalpc_sheet.h"
#include "runtime/db/transaction.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/class_registry.h"
#include "shell/w_torvenalpc_frame.h"
#include "tests/menu/arbol_de_menu.h"
#include "tests/shell/shell_support.h"

// Reportes from "Libro Diario" to "Libro de Pequeño Contribuyente": every entry's values as a
// table, the class each one opens, the company walk in the frame, and the branch warning of
// the small-taxpayer book.
namespace {

// One expected menu entry. The path serves twice: it finds the item under m_resultados, and its
// part before the last "/" tells which submenu the row belongs to.
struct Entrada {
    const char* ruta; // member names below m_resultados, "/"-separated
    const char* texto;
    const char* tag;
    int tecla;
    const char* abre; // nullptr: separator or submenu
};

const char* const kRep = "Empresa=S;SMPREFIJO=Reportes";

// Rows stand in menu order, since the order checks compare them as lists; a new row must go at the
// place its item has in the menu. A submenu has its own row, and its entries repeat its path
// before the "/". A separator has the text "-", an empty tag and no class. A nonzero tecla goes
// with a text that ends in a tab and the key's name, so the two are changed together.
const Entrada kEntradas[] = {
    {"m_librodediario", "Libro Diario", "Empresa=S", 0, nullptr},
    {"m_librodediario/m_diariodetalladoconnombredecuentaydescripción",
     "Diario detallado. Nombre de cuenta y descripción. Con encabezados por asiento\tAlt+D", kRep,
     580, "wr_libro_diario_V190124"},
    {"m_librodediario/m_diariodetalladonombredecuentaydescripciónsinencabezadosporasiento",
     "Diario detallado. Nombre de cuenta y descripción. Sin encabezados por asiento", kRep, 0,
     "wr_libro_diario_v230311"},
    {"m_librodediario/m_2303210857", "-", "", 0, nullptr},
    {"m_librodediario/m_diariodetallado", "Diario detallado", kRep, 0, "wr_libro_diario"},
    {"m_librodediario/m_diariodetalladosinencabezadosporasiento",
     "Diario detallado. Sin encabezados por asiento", kRep, 0, "wr_libro_diario_1_encabezado"},
    {"m_librodediario/m_diariodealladoconnombresdecuentas", "Diario detallado con nombres de cuentas",
     kRep, 0, "wr_libro_diario_landscape"},
    {"m_librodediario/m_diariodetalladoconnombresdecuentasporfechadedocumentos",
     "Diario detallado con nombres de cuentas y ordenado por fecha de documentos", kRep, 0,
     "wr_libro_diario_landscape_orden_doctos"},
    {"m_librodediario/m_2303210855", "-", "", 0, nullptr},
    {"m_librodediario/m_diarioresumido", "Diario resumido", kRep, 0, "wr_libro_diario_resumido"},
    {"m_libromayorgeneral", "Libro Mayor", "Empresa=S", 0, nullptr},
    {"m_libromayorgeneral/m_mayordetallado", "Mayor detallado\tAlt+Y", kRep, 601,
     "wr_libro_mayor_con_acumulado"},
    {"m_libromayorgeneral/m_mayordetalladomultiperiodo", "Mayor detallado. Letra pequeña", kRep, 0,
     "wr_mayor_acumulado_v230321"},
    {"m_libromayorgeneral/m_mayordetalladorangodemeses",
     "Mayor detallado. Rango de periodos. Letra pequeña", "SMPREFIJO=Reportes", 0,
     "wr_mayor_rango_periodos_v230321"},
    {"m_libromayorgeneral/m_2303232131", "-", "", 0, nullptr},
    {"m_libromayorgeneral/m_mayordetalladosinacumulado", "Mayor detallado sin acumulado", kRep, 0,
     "wr_libro_mayor"},
    {"m_libromayorgeneral/m_mayordetalladoordenfechadoctos",
     "Mayor detallado ordenado por fecha de documentos", kRep, 0, "wr_libro_mayor_orden_fechas"},
    {"m_libromayorgeneral/m_mayordetalladoformatoretrato", "Mayor detallado formato retrato", kRep,
     0, "wr_mayor_acumulado_small_font"},
    {"m_libromayorgeneral/m_1506021532", "-", "", 0, nullptr},
    {"m_libromayorgeneral/m_mayorresumidoenformatoretrato", "Mayor resumido en formato retrato",
     kRep, 0, "wr_libro_mayor_resumido_portrait"},
    {"m_libromayorgeneral/m_mayorresumido", "Mayor resumido en formato paisaje", kRep, 0,
     "wr_libro_mayor_resumido"},
    {"m_inventarios", "Libro de Inventario", kRep, 0, "wr_libro_inventarios"},
    {"m_librodenotas", "Libro de Notas a los Estados Financieros", kRep, 0,
     "wr_libro_de_notas_a_los_ef"},
    {"m_librodeformularios", "Libro de Formularios", "Empresa=S", 0, nullptr},
    {"m_librodeformularios/m_librodeformulariosenformatoretrato",
     "Libro de Formularios en formato retrato", "Empresa=S", 0,
     "wr_libro_de_formularios_v2_portrait"},
    {"m_librodeformularios/m_librodeformulariospaisaje", "Libro de Formularios en formato paisaje",
     "Empresa=S", 0, "wr_libro_de_formularios_v2"},
    {"m_librosdepequeñocontribuyente", "Libro de Pequeño Contribuyente", "Empresa=S", 0, nullptr},
    {"m_librosdepequeñocontribuyente/m_ivapequeñocontribuyenteversión3",
     "Libro de 'Pequeño Contribuyente' versión 4\tAlt+Shift+P", kRep, 1616,
     "wr_iva_pequeno_contribuyente_v4"},
    {"m_librosdepequeñocontribuyente/m_librodepequeñocontribuyenteversión3porsucursal",
     "Libro de 'Pequeño Contribuyente' versión 4 por sucursal\tAlt+Shift+S", kRep, 1619,
     "wr_iva_pequeno_contribuyente_suc_v4"},
};

using menu_test::en;
using menu_test::nombres;

// Names expected directly below `padre`, in table order; an empty `padre` gives the top level. For
// "m_librodediario/m_diarioresumido" the bar is at 15, so the parent is "m_librodediario" and the
// name is "m_diarioresumido". A path without a bar has an empty parent, and mid(0) keeps it whole.
QStringList esperados(const QString& padre) {
    QStringList n;
    for (const Entrada& e : kEntradas) {
        const QString ruta = QString::fromUtf8(e.ruta);
        const int barra = ruta.lastIndexOf(QLatin1Char('/'));
        if ((barra < 0 ? QString() : ruta.left(barra)) == padre)
            n << ruta.mid(barra + 1);
    }
    return n;
}

// Compares one menu with the whole table. The trace of `menu` tells which of the three failed, and
// that of `ruta` which row. A missing item ends this function but not the test that called it, so
// the other menus are still checked.
void revisarValores(rt::MenuItem* reportes, const char* menu) {
    SCOPED_TRACE(menu);
    for (const Entrada& e : kEntradas) {
        SCOPED_TRACE(e.ruta);
        rt::MenuItem* item = en(reportes, QString::fromUtf8(e.ruta));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QString::fromUtf8(e.texto));
        EXPECT_EQ(item->tag(), QString::fromUtf8(e.tag));
        EXPECT_EQ(item->shortcut(), e.tecla);
        EXPECT_TRUE(item->enabled() && item->visible()) << "created shown and enabled";
    }
    // The row checks above look items up by path and would miss an extra or misplaced one;
    // comparing the complete name lists catches both. The submenus are known to exist here,
    // because their rows passed the null check.
    for (const char* sub : {"m_librodediario", "m_libromayorgeneral", "m_librodeformularios",
                            "m_librosdepequeñocontribuyente"})
        EXPECT_EQ(nombres(en(reportes, QString::fromUtf8(sub))), esperados(QString::fromUtf8(sub)))
            << sub;
    // Places 14 to 19 stand in a row after the separator that ends the financial statements.
    const QStringList todos = nombres(reportes);
    const int catorce = todos.indexOf(QStringLiteral("m_librodediario"));
    // Must stop here when the book is missing (-1) or first (0): the next line reads the entry
    // before it.
    ASSERT_GT(catorce, 0);
    EXPECT_EQ(todos.at(catorce - 1), QStringLiteral("m_200410141230aab"));
    EXPECT_EQ(todos.mid(catorce, 6), esperados(QString()));
}

// The three menus are separate classes that each hold their own m_resultados, so a change to the
// entries has to be made in all of them to pass.
TEST(MenusDeLibros, LasEntradasTienenSusValoresEnLosTresMenus) {
    m_torvenalpc_frame marco;
    revisarValores(marco.m_resultados, "marco");
    m_torvenalpc_sheet hoja;
    revisarValores(hoja.m_resultados, "hoja");
    m_torvenalpc_reporte reporte;
    revisarValores(reporte.m_resultados, "reporte");
}

// Window with nothing but a class name, enough for the tests to recognise what an entry opened.
class w_libro_de_prueba : public rt::Window {
public:
    explicit w_libro_de_prueba(const QString& clase) { setClassName(clase); }
};

class MenusDeLibrosEnMarco : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Runs before the shell starts, so that each class in the table can be created by name
        // when an entry is chosen. Classes already in the registry keep their own factory, which
        // also makes repeating this for the next test harmless.
        for (const Entrada& e : kEntradas)
            if (e.abre && !rt::ClassRegistry::contains(QString::fromUtf8(e.abre))) {
                const QString c = QString::fromUtf8(e.abre);
                // The name is captured by value because the factory runs long after this turn of
                // the loop has ended.
                rt::ClassRegistry::registerClass(c, [c] { return new w_libro_de_prueba(c); });
            }
        makeDatabase();
        empresa = demoCompany();
        loginAs(QStringLiteral("admin"));
        // The company is chosen before the shell starts, so the menu comes up with one;
        // SinEmpresaSeDeshabilitanLasQueLlevanEmpresa takes it away again.
        chooseCompany(empresa);
        start();
        ASSERT_NE(frame(), nullptr);
        menu = frame()->menuFrame();
    }
    // Leaves the demo company `n` of its branches (the others go to another company).
    void sucursales(int n) {
        rt::Transaction& t = db->transaction();
        // Written with "matching", so the receiving company is created once and merely updated if
        // it is already there.
        t.execute("update or insert into empresas (id_empresa, nombre, nit, formato_cuenta) "
                  "values ('999999999999', 'Otra', '1-1', '#') matching (id_empresa)");
        // Branch codes are compared as two-digit text: n = 1 becomes "01", so "02" and later move
        // away, and n = 0 becomes "00", which moves "01" too. Rows are moved rather than deleted,
        // so whatever refers to them stays valid.
        t.execute("update sucursales set idf_empresa = ? where idf_empresa = ? and sucursal > ?",
                  {rt::Value("999999999999"), rt::Value(empresa),
                   rt::Value(QStringLiteral("%1").arg(n, 2, 10, QChar('0')))});
        ASSERT_EQ(t.sqlCode(), 0) << qPrintable(t.sqlErrText());
        ASSERT_TRUE(t.commit());
    }
    // The classes of the windows the item opened (closed again).
    QStringList abre(rt::MenuItem* item) {
        // The frame and other windows already open are remembered, so that the loop below reports
        // and closes the new ones alone.
        const QList<rt::Window*> antes = rt::openWindows();
        EXPECT_TRUE(item->choose());
        // Opening may be posted rather than done inside choose(), so the queue is emptied before
        // looking for windows.
        rt::test::processPosted();
        QStringList clases;
        for (rt::Window* w : rt::openWindows())
            if (!antes.contains(w)) {
                clases << w->className().toLower();
                rt::close(w);
            }
        return clases;
    }
    QString empresa;
    m_torvenalpc_frame* menu = nullptr;
};

// Each report entry opens the class of its row, a new sheet each time it is chosen.
TEST_F(MenusDeLibrosEnMarco, CadaEntradaAbreSuClaseCadaVez) {
    // With one branch the small-taxpayer book raises no warning, so the loop needs no answer for
    // it.
    sucursales(1);
    for (const Entrada& e : kEntradas) {
        if (!e.abre)
            continue;
        SCOPED_TRACE(e.ruta);
        rt::MenuItem* item = en(menu->m_resultados, QString::fromUtf8(e.ruta));
        ASSERT_NE(item, nullptr);
        const QList<rt::Window*> antes = rt::openWindows();
        ASSERT_TRUE(item->choose());
        // Chosen a second time while the first window is still open: an entry that merely brought
        // its open sheet to the front would give one new window instead of two.
        ASSERT_TRUE(item->choose());
        rt::test::processPosted();
        int nuevas = 0;
        for (rt::Window* w : rt::openWindows())
            if (!antes.contains(w)) {
                ++nuevas;
                EXPECT_EQ(w->className().toLower(), QString::fromUtf8(e.abre).toLower());
                rt::close(w);
            }
        EXPECT_EQ(nuevas, 2);
    }
}

// With no company every tagged entry goes, submenus too; the ledger by range of periods and
// the separators keep their state.
TEST_F(MenusDeLibrosEnMarco, SinEmpresaSeDeshabilitanLasQueLlevanEmpresa) {
    // The menu is not refreshed by the change of company alone here; the event is triggered
    // afterwards, and the answer to its message has to be in place before that.
    chooseCompany(QStringLiteral("(NULL!ID)"));
    dialogs.answer("No se ha seleccionado empresa");
    frame()->triggerEvent("ue_seleccionar_empresa");
    for (const Entrada& e : kEntradas) {
        SCOPED_TRACE(e.ruta);
        rt::MenuItem* item = en(menu->m_resultados, QString::fromUtf8(e.ruta));
        ASSERT_NE(item, nullptr);
        // The tag decides, not the kind of entry. "m_mayordetalladorangodemeses" has
        // "SMPREFIJO=Reportes" without "Empresa=S" and stays enabled, while the submenu
        // "m_librodediario" is disabled.
        EXPECT_EQ(item->enabled(), !QByteArray(e.tag).contains("Empresa=S"));
    }
}

// The whole-company small-taxpayer book warns only with two branches or more and opens all
// the same; the per-branch book never asks.
struct Sucursales {
    const char* nombre;
    int cuantas;
    bool alerta;
};

class PequenoContribuyente : public MenusDeLibrosEnMarco,
                             public ::testing::WithParamInterface<Sucursales> {};

TEST_P(PequenoContribuyente, AvisaConMasDeUnaSucursalYAbreElLibro) {
    // The answer is queued only for the cases that warn, and the count checked afterwards proves
    // that the others stayed silent.
    const Sucursales& c = GetParam();
    sucursales(c.cuantas);
    const char* const aviso =
        "Esta empresa tiene más de una sucursal.  Debería usar el reporte segmentado por sucursal";
    if (c.alerta)
        dialogs.answer(aviso);
    rt::MenuItem* sub = en(menu->m_resultados, QStringLiteral("m_librosdepequeñocontribuyente"));
    ASSERT_NE(sub, nullptr);
    // Item 0 is the whole-company book and item 1 the per-branch one, as in the table. Item 0 has
    // to open its window even after the warning.
    EXPECT_EQ(abre(sub->items().at(0)), QStringList{"wr_iva_pequeno_contribuyente_v4"});
    EXPECT_EQ(dialogs.count(aviso), c.alerta ? 1 : 0);
    if (c.alerta)
        EXPECT_EQ(dialogs.last()->title, "Alerta");
    EXPECT_EQ(abre(sub->items().at(1)), QStringList{"wr_iva_pequeno_contribuyente_suc_v4"});
    // The same count as before the second choice: the per-branch book added no warning, even with
    // three branches.
    EXPECT_EQ(dialogs.count(aviso), c.alerta ? 1 : 0);
}

// The cases stand on both sides of the limit: 0 and 1 are silent, 2 and 3 warn. `nombre` becomes
// part of the test's name, where GoogleTest takes letters, digits and underscores, so no spaces or
// accents there.
INSTANTIATE_TEST_SUITE_P(
    Libros, PequenoContribuyente,
    ::testing::Values(Sucursales{"ninguna", 0, false}, Sucursales{"una", 1, false},
                      Sucursales{"dos", 2, true}, Sucursales{"tres", 3, true}),
    [](const ::testing::TestParamInfo<Sucursales>& i) { return std::string(i.param.nombre); });

} // namespace
