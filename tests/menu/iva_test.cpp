#include <gtest/gtest.h>

#include "companion/core/globals.h"
#include "menu/m_help.h"
#include "menu/m_resultados.h"
#include "menu/m_torvenalpc_frame.h"
#include "menu/m_torvenalpc_reporte.h"
#include "menu/m_torvenalpc_sheet.h"
#include "runtime/db/transaction.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/message.h"
#include "shell/w_torvenalpc_frame.h"
#include "tests/menu/arbol_de_menu.h"
#include "tests/shell/shell_support.h"

// The IVA items of Reportes and of the discontinued reports: what they show and which book
// they open for the selected company's branches.
namespace {

// A book that comes with the report library: it only says it opened.
class w_libro_de_prueba : public rt::Window {
public:
    // Takes the requested name as its class name, which is how abre tells one book from another.
    // The message text is copied at construction, so tipo holds what the menu had written just
    // before opening.
    explicit w_libro_de_prueba(const QString& clase) {
        setClassName(clase);
        tipo = rt::message().stringParm;
    }
    // The message's text when the last book was made (the kind it reads at its open).
    static inline QString tipo;
};

// Leaves a class that is already registered alone, so a real book keeps its place and calling this
// twice does no harm. The factory captures the name by value because it runs long after this call
// has returned.
void registrarSiFalta(const QString& clase) {
    if (!rt::ClassRegistry::contains(clase))
        rt::ClassRegistry::registerClass(clase, [clase] { return new w_libro_de_prueba(clase); });
}

QStringList textos(rt::MenuItem* item) {
    QStringList t;
    for (rt::MenuItem* hijo : item->items())
        t << hijo->text();
    return t;
}

// Starts the shell once per test with the demo company chosen. The company's id and the frame's
// menu are kept for the helpers and the test bodies.
class MenuDeIva : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The books that the tests expect to open without registering them themselves. Others,
        // such as wr_iva_credito, are left out because the test of the discontinued reports first
        // checks what an unregistered book does.
        for (const char* c :
             {"wr_iva_credito_v4", "wr_iva_credito_v4_sucursal", "wr_iva_credito_v3",
              "wr_iva_credito_v3_sucursal", "wr_iva_credito_v2",
              "wr_iva_credito_proveedores_mayores", "wr_compras_vrs_sat", "wr_ventas_vrs_sat",
              "wr_listado_docs_tipo_iva", "wr_listado_docs_tipo_iva_ventas", "wr_iva_debito_v2",
              "wr_iva_debito_v2_sucursal", "wr_iva_debito_v2_por_dia",
              "wr_iva_debito_v2_sucursal_por_dia", "wr_iva_debito_resumen_diario",
              "wr_iva_debito_resumen_suc"})
            registrarSiFalta(c);
        // The order matters: the company is created in the database, its id is needed to choose
        // it, and the frame starts with user and company already set.
        makeDatabase();
        empresa = demoCompany();
        loginAs(QStringLiteral("admin"));
        chooseCompany(empresa);
        start();
        // A fatal failure here ends SetUp before the frame is dereferenced, and GoogleTest then
        // skips the test body, so no test runs with a null menu.
        ASSERT_NE(frame(), nullptr);
        menu = frame()->menuFrame();
    }
    // Leaves the demo company `n` of its three branches (the others go to another company).
    void sucursales(int n) {
        rt::Transaction& t = db->transaction();
        // The branches to be moved need another company to belong to. Update or insert lets this
        // run again when a test calls the helper several times.
        t.execute("update or insert into empresas (id_empresa, nombre, nit, formato_cuenta) "
                  "values ('999999999999', 'Otra', '1-1', '#') matching (id_empresa)");
        // Branch codes are compared as two-digit text, so n is padded with a zero. With n = 1 the
        // limit is "01" and branches "02" and "03" leave; with 0 it is "00" and all three leave;
        // with 3 it is "03" and none does.
        t.execute("update sucursales set idf_empresa = ? where idf_empresa = ? and sucursal > ?",
                  {rt::Value("999999999999"), rt::Value(empresa),
                   rt::Value(QStringLiteral("%1").arg(n, 2, 10, QChar('0')))});
        // ASSERT returns from this helper only, not from the test that called it; the test is
        // marked as failed but goes on.
        ASSERT_EQ(t.sqlCode(), 0) << qPrintable(t.sqlErrText());
        ASSERT_TRUE(t.commit());
    }
    // The class of the window the item opened (closed again), "" when none.
    QString abre(rt::MenuItem* item) {
        // Remembers what was open before, so the frame and anything else already on screen is not
        // mistaken for the new book.
        const QList<rt::Window*> antes = rt::openWindows();
        // The choice must be accepted even when no window is expected; an item that opens nothing
        // gives "" and not a refused choice.
        EXPECT_TRUE(item->choose());
        // Runs the work the item has posted before looking, otherwise a window opened that way
        // would not be in the list yet.
        rt::test::processPosted();
        for (rt::Window* w : rt::openWindows())
            if (!antes.contains(w)) {
                // The name is copied before closing because the window may not outlive the call.
                // Returning at once also means the first new window is the one reported.
                const QString clase = w->className();
                rt::close(w);
                return clase;
            }
        return QString();
    }
    QString empresa;
    // Belongs to the frame and is borrowed here; it is null until SetUp has finished.
    m_torvenalpc_frame* menu = nullptr;
};

TEST_F(MenuDeIva, ItemsOfTheIvaSubmenu) {
    // The positions used further down, such as items()[5], count from 0 and include the
    // separators, so they rely on the list checked here first.
    m_resultados* r = menu->m_resultados;
    ASSERT_NE(r->m_iva, nullptr);
    EXPECT_EQ(r->m_iva->tag(), "Empresa=S");
    EXPECT_EQ(textos(r->m_iva),
              (QStringList{"Conciliación con documentos de compras en la SAT",
                           "Conciliación con documentos de ventas en la SAT", "IVA compras\tAlt+C",
                           "Listado de documentos de compras con IVA",
                           "IVA compras por sucursal\tAlt+S",
                           "IVA compras. Proveedores mayores adscritos al régimen general del "
                           "IVA",
                           "-", "IVA ventas\tAlt+V", "Listado de documentos de ventas con IVA",
                           "IVA ventas consolidado por día, tipo de documento y serie",
                           "IVA ventas resumen diario. USO INTERNO", "-",
                           "IVA compras y ventas (otros reportes)"}));
    EXPECT_EQ(r->m_ivacomprasversionampliada->shortcut(), 579);
    EXPECT_EQ(r->m_ivacomprasversionampliada->toolbarItemText(), "IVA Compras");
    EXPECT_EQ(r->m_ivacomprasversionampliada->toolbarItemName(), "datawindow!");
    EXPECT_EQ(r->m_ivacomprasconsolidado->shortcut(), 595);
    // This item has no tag of its own, unlike the submenu around it, so the company rule acts on
    // the submenu and leaves the item as it is.
    EXPECT_EQ(r->m_iva->items()[1]->tag(), "");
    // The help text repeats the menu text; comparing the two with each other saves writing the
    // long text again.
    EXPECT_EQ(r->m_iva->items()[5]->microHelp(), r->m_iva->items()[5]->text());
    EXPECT_EQ(abre(r->m_iva->items()[0]), "wr_compras_vrs_sat");
    EXPECT_EQ(abre(r->m_iva->items()[1]), "wr_ventas_vrs_sat");
    EXPECT_EQ(abre(r->m_ivacomprasversionampliada), "wr_iva_credito_v4");
    EXPECT_EQ(abre(r->m_iva->items()[5]), "wr_iva_credito_proveedores_mayores");

    rt::MenuItem* iva = menu->m_help->m_reportesdescontinuadosdeiva;
    // value(0) gives null for an empty list, where an index would be out of range, so a missing
    // submenu fails the comparison. The fatal check protects the lines below.
    ASSERT_EQ(menu->m_help->m_reportesdescontinuados->items().value(0), iva);
    // Position 2 is version 3, a submenu with one book for the whole company and one per branch.
    // The second is not opened here because its book depends on the branch count.
    EXPECT_EQ(textos(iva->items()[2]),
              (QStringList{"IVA compras versión 3. Toda la empresa (Descontinuada)",
                           "IVA compras versión 3. Sucursal (Descontinuada)"}));
    EXPECT_EQ(abre(iva->items()[1]), "wr_iva_credito_v2");
    EXPECT_EQ(abre(iva->items()[2]->items()[0]), "wr_iva_credito_v3");
}

// The discontinued reports as the user walks them: each entry's text, tag, help text, state at
// creation, and the class and kind it hands the frame, in the frame's, a sheet's and a report's
// menu.
struct Entrada {
    const char* ruta; // positions from "Reportes descontinuados", 1-based, dotted
    const char* texto;
    // True stands for the full tag "Empresa=S;SMPREFIJO=Reportes", false for an empty one.
    bool tag;
    const char* ayuda;
    const char* clase; // "" for submenus and separators
    const char* tipo;  // the kind written before opening, "" when none
};

// One row per entry, with submenus and separators included so that their texts are checked as
// well. Entry 1.3.2 is left out because its book depends on the number of branches; PorSucursales
// checks it. Where one class serves two entries, as wr_edc_cxx_todos does for 5 and 6, the kind
// "C" or "P" is what tells them apart.
const Entrada kDescontinuados[] = {
    {"1", "Reportes descontinuados de IVA", false, "", "", ""},
    {"1.1", "IVA compras versión 1 (Descontinuada)", true, "IVA Compras", "wr_iva_credito", ""},
    {"1.2", "IVA compras versión 2 (Descontinuada)", true, "", "wr_iva_credito_v2", ""},
    {"1.3", "IVA compras versión 3 (Descontinuada)", false, "", "", ""},
    {"1.3.1", "IVA compras versión 3. Toda la empresa (Descontinuada)", true, "",
     "wr_iva_credito_v3", ""},
    {"1.4", "-", false, "", "", ""},
    {"1.5", "IVA ventas versión 1 (Descontinuada)", true, "IVA Ventas", "wr_iva_debito", ""},
    {"1.6", "-", false, "", "", ""},
    {"1.7", "IVA 'Pequeño Contribuyente' versión 1", true, "", "wr_iva_pequeno_contribuyente_v1",
     ""},
    {"1.8", "IVA 'Pequeño Contribuyente' versión 1 por sucursal", true, "",
     "wr_iva_pequeno_contribuyente_suc_v1", ""},
    {"1.9", "IVA 'Pequeño Contribuyente' versión 2", true, "", "wr_iva_pequeno_contribuyente_v2",
     ""},
    {"1.10", "IVA 'Pequeño Contribuyente' versión 2 por sucursal", true, "",
     "wr_iva_pequeno_contribuyente_suc_v1", ""},
    {"2", "Libro de formularios v1", false, "", "wr_libro_de_formularios", ""},
    {"3", "Estado de cuenta de un proveedor. Moneda nacional. Versión 170201", false, "",
     "wr_edc_cxx_v2_2columnas", "P"},
    {"4", "Estado de cuenta de un cliente. Moneda nacional. Versión 170201", false, "",
     "wr_edc_cxx_v2_2columnas", "C"},
    {"5", "Estados de cuenta todos los clientes. Moneda nacional", true, "", "wr_edc_cxx_todos",
     "C"},
    {"6", "Estados de cuenta de todos los proveedores. Moneda nacional", true, "",
     "wr_edc_cxx_todos", "P"},
    {"7", "Pequeño Contribuyente v3", false, "", "wr_iva_pequeno_contribuyente_v3", ""},
    {"8", "Pequeño Contribuyente por sucursal v3", false, "", "wr_iva_pequeno_contribuyente_suc_v3",
     ""},
    {"9", "Matriz de operaciones. Cargos y abonos. Proveedor vrs periodo", false, "",
     "wrc_provclie_vrs_meses_carabon", "P"},
    {"10", "Matriz de operaciones. Cargos y abonos. Cliente vrs periodo", false, "",
     "wrc_provclie_vrs_meses_carabon", "C"},
    {"11", "Reportes  de CxP versión 1", false, "", "", ""},
    {"11.1", "Estado de cuenta de un proveedor. Versión 1", true, "",
     "wr_estado_de_cuenta_de_proveedor", ""},
    {"11.2", "Saldos de CxP. Versión 1", true, "", "wr_saldos_a_proveedores", ""},
    {"11.3", "-", false, "", "", ""},
    {"11.4", "Estado de cuenta de proveedor a una columna", true, "",
     "wr_estadodecuenta_cxx_v2_solo_doctos", "P"},
    {"12", "Reportes CxC versión 1", false, "", "", ""},
    {"12.1", "Estado de cuenta de un cliente. Versión 1", true, "", "wr_estado_de_cuenta_de_cliente",
     ""},
    {"12.2", "Saldos de CxC. Versión 1", true, "", "wr_saldos_a_clientes", ""},
    {"12.3", "-", false, "", "", ""},
    {"12.4", "Estado de cuenta de cliente a una columna", true, "",
     "wr_estadodecuenta_cxx_v2_solo_doctos", "C"},
};

// Walks down one number at a time: "1.3.1" takes items 0, 2 and 0, and "1.10" takes 0 and then 9.
// A position past the end makes value() return null, and the check at the top of the loop keeps
// the next step from using it, so a wrong path gives null.
rt::MenuItem* entrada(rt::MenuItem* raiz, const QString& ruta) {
    rt::MenuItem* item = raiz;
    for (const QString& p : ruta.split('.')) {
        if (!item)
            return nullptr;
        item = item->items().value(p.toInt() - 1);
    }
    return item;
}

TEST_F(MenuDeIva, TheDiscontinuedReportsInEveryMenu) {
    // A book of the list the program does not carry yet opens nothing and says nothing.
    for (const Entrada& e : kDescontinuados)
        if (*e.clase && !*e.tipo && !rt::ClassRegistry::contains(e.clase))
            EXPECT_EQ(abre(entrada(menu->m_help->m_reportesdescontinuados, e.ruta)), "") << e.ruta;
    // Checked before the remaining books are registered, so it speaks for the attempts above
    // alone.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    for (const Entrada& e : kDescontinuados)
        if (*e.clase)
            registrarSiFalta(e.clase);
    // With a single branch the small-taxpayer books of the whole company don't warn, which the
    // check for no dialogs at the end depends on.
    sucursales(1);
    // The sheet and report menus are built on their own and never shown in a window, so no company
    // rule has been run on them.
    m_torvenalpc_sheet hoja;
    m_torvenalpc_reporte reporte;
    // The casts give the three pointers one type, which the braced list needs in order to be
    // looped over.
    for (m_torvenalpc_frame* m : {menu, static_cast<m_torvenalpc_frame*>(&hoja),
                                  static_cast<m_torvenalpc_frame*>(&reporte)}) {
        rt::MenuItem* raiz = m->m_help->m_reportesdescontinuados;
        EXPECT_EQ(raiz->tag(), "Empresa=S;SMPREFIJO=Reportes");
        // The totals count separators and catch an entry added to the menu but not to the table,
        // which the loop below would not notice.
        EXPECT_EQ(raiz->items().size(), 12);
        EXPECT_EQ(raiz->items()[0]->items().size(), 10);
        for (const Entrada& e : kDescontinuados) {
            SCOPED_TRACE(e.ruta);
            rt::MenuItem* item = entrada(raiz, e.ruta);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->text(), QString::fromUtf8(e.texto));
            EXPECT_EQ(item->tag(), e.tag ? "Empresa=S;SMPREFIJO=Reportes" : "");
            EXPECT_EQ(item->microHelp(), QString::fromUtf8(e.ayuda));
            EXPECT_EQ(item->shortcut(), 0);
            EXPECT_TRUE(item->toolbarItemName().isEmpty());
            // Entry 1.5 is the one with this flag off, though none of the entries has a toolbar
            // picture.
            EXPECT_EQ(item->toolbarItemVisible(), QString(e.ruta) != "1.5");
            if (m != menu)
                continue; // the copies open through the same entries
            // Disabled when created; starting the frame with a company has enabled it. The check
            // after the loop shows the other side, on a sheet menu the rule has not reached.
            if (QString(e.ruta) == "1.10")
                EXPECT_TRUE(item->enabled()) << "the company rule has run";
            if (!*e.clase)
                continue;
            // A mark left in the message before opening. An entry without a kind must leave it
            // there, so the book finds "x"; an entry with a kind must overwrite it, so entry 3
            // gives "P" and entry 4 gives "C".
            rt::message().stringParm = QStringLiteral("x");
            EXPECT_EQ(abre(item), e.clase);
            EXPECT_EQ(w_libro_de_prueba::tipo, *e.tipo ? QString(e.tipo) : QString("x"));
        }
    }
    EXPECT_FALSE(hoja.m_help->m_reportesdescontinuadosdeiva->items()[9]->enabled())
        << "created disabled, until the company rule reaches it";
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The small-taxpayer books of the whole company warn when it has several branches and open
// all the same.
TEST_F(MenuDeIva, TheSmallTaxpayerBooksWarnOfBranches) {
    // Registered here because SetUp doesn't do it; otherwise nothing would open and the check on
    // the opened window would fail.
    for (const char* c : {"wr_iva_pequeno_contribuyente_v1", "wr_iva_pequeno_contribuyente_v3"})
        registrarSiFalta(c);
    rt::MenuItem* raiz = menu->m_help->m_reportesdescontinuados;
    for (int n : {3, 1, 0}) { // branches only leave the company
        SCOPED_TRACE(n);
        sucursales(n);
        // Versions 1 and 3 of the whole-company book, by their positions in the discontinued
        // reports.
        for (const char* ruta : {"1.7", "7"}) {
            // Empties the record so that the count below belongs to this one choice.
            dialogs.clear();
            // The reply is prepared before choosing, since the warning appears while the item is
            // being handled. The limit is more than one: three branches warn, one or none does
            // not.
            if (n > 1)
                dialogs.answer("Alerta");
            EXPECT_FALSE(abre(entrada(raiz, ruta)).isEmpty()) << ruta;
            // Fatal, because the text of the first dialog is read next.
            ASSERT_EQ(dialogs.shown().size(), n > 1 ? 1 : 0) << ruta;
            if (n > 1)
                EXPECT_EQ(dialogs.shown()[0].text,
                          "Esta empresa tiene más de una sucursal.  Debería usar el reporte "
                          "segmentado por sucursal");
        }
    }
}

// The per-branch books open for a company with branches, the company's book for one without.
struct Sucursales {
    const char* nombre;
    // Passed to sucursales, so it can't exceed the three branches of the demo company.
    int cuantas;
    // Class expected from the current purchases item by branch.
    const char* v4;
    // Class expected from the version 3 entry of the discontinued reports, which follows the same
    // rule.
    const char* v3;
};

// Adds the parameter to the existing fixture through the interface, so SetUp and the helpers are
// reused as they are.
class PorSucursales : public MenuDeIva, public ::testing::WithParamInterface<Sucursales> {};

TEST_P(PorSucursales, ChoosesTheBookByTheBranchCount) {
    const Sucursales& c = GetParam();
    sucursales(c.cuantas);
    EXPECT_EQ(abre(menu->m_resultados->m_ivacomprasconsolidado), c.v4);
    // This is entry 1.3.2, the one missing from the table of discontinued reports.
    EXPECT_EQ(abre(menu->m_help->m_reportesdescontinuadosdeiva->items()[2]->items()[1]), c.v3);
}

// One branch and three give the same books, so the choice turns on having any branch at all. This
// differs from the small-taxpayer warning, which starts at two.
INSTANTIATE_TEST_SUITE_P(
    Iva, PorSucursales,
    ::testing::Values(
        Sucursales{"ninguna", 0, "wr_iva_credito_v4", "wr_iva_credito_v3"},
        Sucursales{"una", 1, "wr_iva_credito_v4_sucursal", "wr_iva_credito_v3_sucursal"},
        Sucursales{"tres", 3, "wr_iva_credito_v4_sucursal", "wr_iva_credito_v3_sucursal"}),
    [](const ::testing::TestParamInfo<Sucursales>& i) { return std::string(i.param.nombre); });

} // namespace

namespace {

// The sales items choose by the branch count: the company's book only for a company without
// branches; the whole-company book of the other reports explains itself instead. A count that
// cannot be read opens nothing.
struct Ventas {
    const char* nombre;
    int cuantas; // -1: the count fails
    // The next three are the books of the plain, by-day and daily summary items; "" means that no
    // window opens.
    const char* ventas;
    const char* porDia;
    const char* resumen;
    const char* todaLaEmpresa; // "" with the message
};

class VentasPorSucursales : public MenuDeIva, public ::testing::WithParamInterface<Ventas> {};

TEST_P(VentasPorSucursales, ChoosesTheBookByTheBranchCount) {
    const Ventas& c = GetParam();
    if (c.cuantas < 0) {
        // The id is replaced after the shell has started with a valid company, so what fails is
        // the count made when an item is chosen. Five replies are needed: the three sales items,
        // the whole-company item and, at the end, the purchases item by branch each show the
        // message once.
        gs_id_empresa = QString(60, QLatin1Char('9')); // longer than any key: the count fails
        for (int i = 0; i < 5; ++i)
            dialogs.answer("No se pudo contar las sucursales");
    } else {
        sucursales(c.cuantas);
    }
    // Without branches only the whole-company item speaks, so one reply is enough.
    if (c.cuantas == 0)
        dialogs.answer("Mensaje del sistema");
    rt::MenuItem* iva = menu->m_resultados->m_iva;
    // Looks up paths relative to the IVA submenu, not to the whole menu. The check is not fatal
    // because ASSERT can't be used in a function that returns a value.
    const auto en = [&](const char* ruta) {
        rt::MenuItem* i = menu_test::en(iva, QString::fromUtf8(ruta));
        EXPECT_NE(i, nullptr) << ruta;
        return i;
    };
    EXPECT_EQ(abre(en("m_ivaventasversionampliada")), c.ventas);
    EXPECT_EQ(abre(en("m_ivaventasconsolidadopordía")), c.porDia);
    EXPECT_EQ(abre(en("m_ivaventasresumendiario")), c.resumen);
    // Taken just before the choice, so that the message can be shown to come from this item and
    // not from the three before it.
    const int antes = dialogs.shown().size();
    EXPECT_EQ(abre(en("m_ivacomprasyventasversionesantiguas/m_ivaventasconsolidado")),
              c.todaLaEmpresa);
    // With no branches the item opens nothing and explains why; with one or more it opens the
    // whole company's book without this message.
    if (c.cuantas == 0) {
        ASSERT_EQ(dialogs.shown().size(), antes + 1);
        EXPECT_EQ(dialogs.last()->title, "Mensaje del sistema");
        EXPECT_EQ(dialogs.last()->text,
                  "Por no tener sucursales este reporte es el mismo que se presenta bajo la "
                  "opción de reportes del menú principal y en el acceso directo de la barra de "
                  "botones");
    }
    // Neither the listing nor the whole company's book by day asks the branches.
    if (c.cuantas >= 0) {
        // The same class is expected for 0, 1 and 3 branches, which is why these two items have no
        // column in the table. The failing row is left out.
        EXPECT_EQ(abre(en("m_listadodedocumentosconiva")), "wr_listado_docs_tipo_iva_ventas");
        EXPECT_EQ(abre(en("m_ivacomprasyventasversionesantiguas/m_ivaventasconsolidadopordíay")),
                  "wr_iva_debito_v2_por_dia");
    }
    if (c.cuantas < 0) {
        EXPECT_EQ(abre(menu->m_resultados->m_ivacomprasconsolidado), "");
        // Shows that the purchases item counts through the same message, and that each failed item
        // reported exactly once: three sales items, the whole-company one and this one make five.
        EXPECT_EQ(dialogs.count("No se pudo contar las sucursales"), 5);
    }
}

// The whole-company column runs opposite to the others: it is empty without branches and names
// wr_iva_debito_v2 with them, the same book the plain item opens when there are none.
INSTANTIATE_TEST_SUITE_P(
    Iva, VentasPorSucursales,
    ::testing::Values(Ventas{"ninguna", 0, "wr_iva_debito_v2", "wr_iva_debito_v2_por_dia",
                             "wr_iva_debito_resumen_diario", ""},
                      Ventas{"una", 1, "wr_iva_debito_v2_sucursal",
                             "wr_iva_debito_v2_sucursal_por_dia", "wr_iva_debito_resumen_suc",
                             "wr_iva_debito_v2"},
                      Ventas{"tres", 3, "wr_iva_debito_v2_sucursal",
                             "wr_iva_debito_v2_sucursal_por_dia", "wr_iva_debito_resumen_suc",
                             "wr_iva_debito_v2"},
                      Ventas{"falla", -1, "", "", "", ""}),
    [](const ::testing::TestParamInfo<Ventas>& i) { return std::string(i.param.nombre); });

// The sales items' keys, tags and button; the other reports carry the company entry alone.
TEST_F(MenuDeIva, SalesItemsKeysTagsAndButton) {
    rt::MenuItem* iva = menu->m_resultados->m_iva;
    rt::MenuItem* ventas = menu_test::en(iva, "m_ivaventasversionampliada");
    ASSERT_NE(ventas, nullptr);
    EXPECT_EQ(ventas->shortcut(), 598);
    EXPECT_EQ(ventas->tag(), "Empresa=S;SMPREFIJO=Reportes");
    EXPECT_EQ(ventas->toolbarItemName(), "DataWindow5!");
    EXPECT_EQ(ventas->toolbarItemText(), "IVA Ventas");
    rt::MenuItem* otros = menu_test::en(iva, "m_ivacomprasyventasversionesantiguas");
    ASSERT_NE(otros, nullptr);
    // The prefix entry is absent here and in both children, unlike the plain sales item above,
    // which has both entries.
    EXPECT_EQ(otros->tag(), "Empresa=S");
    EXPECT_EQ(textos(otros),
              (QStringList{"IVA ventas toda la empresa (Integra todas las ventas en un solo "
                           "reporte)\tAlt+J",
                           "IVA ventas toda la empresa consolidado por día (Integra todas las "
                           "ventas en un solo reporte)"}));
    // The key of the whole-company item; its text shows it as Alt+J.
    EXPECT_EQ(otros->items()[0]->shortcut(), 586);
    for (rt::MenuItem* i : otros->items())
        EXPECT_EQ(i->tag(), "Empresa=S");
    // Positions 6 and 11 are the two separators of the IVA submenu. Without a tag the company rule
    // leaves them as they are.
    EXPECT_EQ(iva->items()[6]->tag(), "");
    EXPECT_EQ(iva->items()[11]->tag(), "");
}

} // namespace
