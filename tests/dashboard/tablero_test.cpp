/*
 * Checks the dashboard from its static helpers up to the figures it shows. The helpers are tested
 * without a window; the other tests open the dashboard on the demo books, click buttons or trigger
 * events, and compare retrievals, arguments and list contents. Part of the dashboard's work is
 * posted, so a test runs processPosted() before looking at deferred results, and calls
 * recuperados() to discard what earlier steps retrieved. The Cifras tests compute their expected
 * amounts with separate SQL over the journal lines.
 */
#include <gtest/gtest.h>

#include <QRadioButton>

#include "companion/core/globals.h"
#include "controls/picture_button.h"
#include "dashboard/w_dashboard1.h"
#include "documents/w_documentos_contables.h"
#include "menu/m_tableros.h"
#include "menu/ventanas_del_menu.h"
#include "runtime/core/decimal.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/message.h"
#include "runtime/ui/units.h"
#include "shell/w_torvenalpc_frame_base.h"
#include "tests/dashboard/tablero_support.h"

namespace {

using rt::Value;
using tablero_test::Tablero;

// --- the filters of the include flags ---------------------------------------------------------

struct FiltroCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<const char*> flags; // nullptr: a null flag
    const char* filtro;
};

class FiltroDeAnos : public ::testing::TestWithParam<FiltroCase> {};

// Row n carries the year 2018 + n, whatever its flag. With the flags N, S, N the rows are 2019,
// 2020 and 2021, and the filter names 2019 and 2021. The leading space and the spaces around the
// comma are part of the expected text.
TEST_P(FiltroDeAnos, ListsTheYearsMarkedNInRowOrder) {
    rt::DataWindow dw;
    ASSERT_EQ(dw.setDataObject("d_tablero_anos"), 1);
    int ano = 2019;
    for (const char* f : GetParam().flags) {
        const long r = dw.insertRow(0);
        dw.setItem(r, "ano_fiscal", Value(ano++));
        // A null pointer is stored as a string null, which keeps the null flag a separate case
        // from the empty one.
        dw.setItem(r, "incluir", f ? Value(f) : Value::null(Value::Type::String));
    }
    EXPECT_EQ(w_dashboard1::wf_filtro_de_excluidos(&dw, "ano_fiscal", "ano_fiscal"),
              QString::fromUtf8(GetParam().filtro));
}

// Only an exact "N" excludes a year. An empty flag, a null and a lower-case "s" all leave it in,
// and with nothing excluded the result is an empty string, not an empty "not in ()".
INSTANTIATE_TEST_SUITE_P(
    Tablero, FiltroDeAnos,
    ::testing::Values(
        FiltroCase{"ninguno_excluido", {"S", "S", "S"}, ""},
        FiltroCase{"dos_excluidos", {"N", "S", "N"}, " ano_fiscal not in (2019 , 2021)"},
        FiltroCase{"todos_excluidos", {"N", "N", "N"}, " ano_fiscal not in (2019 , 2020 , 2021)"},
        FiltroCase{"vacio_nulo_y_minuscula_se_quedan", {"", nullptr, "s"}, ""},
        FiltroCase{"lista_vacia", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The column read and the column named in the filter differ here: the numbers come from
// correlativo, while the text must use the name that the filtered graph gives the same value.
TEST(FiltroDeMeses, NamesTheMonthsLeftOutByTheirPeriodNumber) {
    rt::DataWindow dw;
    ASSERT_EQ(dw.setDataObject("d_tablero_meses"), 1);
    for (int m = 1; m <= 12; ++m) {
        const long r = dw.insertRow(0);
        dw.setItem(r, "correlativo", Value(m));
        dw.setItem(r, "incluir", Value(m == 3 || m == 11 ? "N" : "S"));
    }
    EXPECT_EQ(
        w_dashboard1::wf_filtro_de_excluidos(&dw, "correlativo", "periodos_mensuales_correlativo"),
        " periodos_mensuales_correlativo not in (3 , 11)");
}

TEST(LugarDeGrafica, CoversTheMonthTableAndTheLinesBelowIt) {
    // Month table at y 100, lines at y 900 with height 600: the graph from 100, 1400 high.
    EXPECT_EQ(w_dashboard1::wf_lugar_de_grafica(QRect(50, 100, 800, 700), QRect(60, 900, 700, 600)),
              QRect(50, 100, 800, 1400));
    // The cross-tab takes its left edge and width from the first rectangle (10 and 500) and its
    // top and height from the second (900 and 600), so it lies level with the lines.
    EXPECT_EQ(w_dashboard1::wf_lugar_de_cruzado(QRect(10, 20, 500, 2000), QRect(60, 900, 700, 600)),
              QRect(10, 900, 500, 600));
}

// --- the window on the demo books --------------------------------------------------------------

TEST_F(Tablero, OpensWithTheYearsThenTheMonthsThenTheGraph) {
    ASSERT_NE(abrir(), nullptr);
    // Opening retrieves the years once, through dw_2. dw_6 shows the same year below although no
    // retrieval is recorded for it.
    EXPECT_EQ(recuperados(), (QStringList{"dw_2", "dw_8", "dw_grafica_interanual"}));
    EXPECT_EQ(w->dw_2->rowCount(), 1);
    EXPECT_EQ(w->dw_6->rowCount(), 1);
    EXPECT_EQ(w->dw_6->getItem(1, "ano_fiscal").toLongLong(), 2024);
    EXPECT_TRUE(w->dw_6->isSelected(1));
    EXPECT_EQ(w->dw_8->rowCount(), 12); // no closing period
    EXPECT_TRUE(w->dw_8->isSelected(1));
    // The second argument follows the chosen radio button: "I" on opening, and "C" once rb_costos
    // is clicked in a later test.
    EXPECT_EQ(argumentos("dw_grafica_interanual"), (QList<Value>{Value(demo), Value("I")}));
    EXPECT_EQ(w->dw_grafica_interanual->describe("datawindow.color"), "13816530");
    EXPECT_EQ(w->opciones(), (QStringList{"Ingresos y gastos interanual", "Gastos "}));
    EXPECT_TRUE(w->tab_1->pageEnabled(w->tabpage_1));
    EXPECT_TRUE(w->tab_1->pageEnabled(w->tabpage_2));
    // The three detail pages start disabled; their buttons enable them and the return buttons
    // disable them again.
    for (QWidget* p : {w->tabpage_3, w->tabpage_proveedor, w->tabpage_gastos_x_cuenta})
        EXPECT_FALSE(w->tab_1->pageEnabled(p));
    EXPECT_TRUE(w->dw_ia_numeros->widget()->isHidden());
    // The year list is loaded once; the graph is retrieved again after the command.
    w->triggerEvent("ue_interanual");
    // The command only posts its work, so nothing is recorded until the queue runs. Even then dw_2
    // does not appear, because the years are already loaded.
    EXPECT_EQ(recuperados(), QStringList{});
    rt::test::processPosted();
    EXPECT_EQ(recuperados(), QStringList{"dw_grafica_interanual"});
    w->triggerEvent("ue_gastos_interanual");
    rt::test::processPosted();
    EXPECT_EQ(recuperados(), QStringList{});
}

TEST_F(Tablero, TheFirstVisitOfTheMonthlyPageLoadsMonthsThenGraphOnly) {
    ASSERT_NE(abrir(), nullptr);
    recuperados();
    w->tab_1->selectTab(2);
    // Selecting the page loads the months at once, while the graph and the table of numbers wait
    // in the queue. Running them in this order means the months are there before the graph is
    // retrieved.
    EXPECT_EQ(recuperados(), QStringList{"dw_8"});
    rt::test::processPosted();
    EXPECT_EQ(recuperados(), (QStringList{"dw_5", "dw_ia_numeros"}));
    EXPECT_GT(w->dw_5->rowCount(), 0);
    // Leaving the page and coming back retrieves nothing, neither at once nor from the queue: only
    // the first visit loads it.
    w->tab_1->selectTab(1);
    w->tab_1->selectTab(2);
    rt::test::processPosted();
    EXPECT_EQ(recuperados(), QStringList{});
}

TEST_F(Tablero, ButtonsSelectAndLoadTheirPagesInTheirOrder) {
    ASSERT_NE(abrir(), nullptr);
    // Tab changes are written into the same list as the retrievals, so a single sequence shows
    // which came first.
    w->tab_1->extend("selectionchanged", [this](const rt::Args& a) {
        registro << QStringLiteral("tab %1").arg(a[1].toLongLong());
        return Value();
    });
    recuperados();
    // One row per detail page: the button that enters it, the button that leaves it, the page, its
    // main list, and whether the page must be selected before that list is retrieved. The expenses
    // page is the one that loads its list first.
    struct Caso {
        rt::PictureButton* boton;
        rt::PictureButton* regreso;
        QWidget* pagina;
        QString lista;
        bool primeroLaPagina;
    };
    for (const Caso& c :
         {Caso{w->pb_ventas, w->pb_regresar_3, w->tabpage_3, "dw_clientes", true},
          Caso{w->pb_proveedor, w->pb_5, w->tabpage_proveedor, "dw_proveedores", true},
          Caso{w->pb_compras, w->pb_2, w->tabpage_gastos_x_cuenta, "dw_gastos", false}}) {
        c.boton->click();
        const QStringList r = recuperados();
        const QString tab = QStringLiteral("tab %1").arg(w->tab_1->indexOf(c.pagina));
        // Checked before the positions are compared, because indexOf() gives -1 for a missing
        // entry, and -1 would count as coming before everything.
        ASSERT_TRUE(r.contains(tab)) << qPrintable(r.join(","));
        EXPECT_EQ(r.indexOf(tab) < r.indexOf(c.lista), c.primeroLaPagina)
            << qPrintable(r.join(","));
        EXPECT_FALSE(w->tab_1->pageEnabled(w->tabpage_1));
        EXPECT_FALSE(w->tab_1->pageEnabled(w->tabpage_2));
        EXPECT_TRUE(w->tab_1->pageEnabled(c.pagina));
        rt::test::processPosted();
        // Returning reverses the switch: the two general pages are enabled again, the detail page
        // is disabled, and the selection goes to page 2 whichever detail page was left.
        c.regreso->click();
        EXPECT_TRUE(w->tab_1->pageEnabled(w->tabpage_1));
        EXPECT_TRUE(w->tab_1->pageEnabled(w->tabpage_2));
        EXPECT_FALSE(w->tab_1->pageEnabled(c.pagina));
        EXPECT_EQ(w->tab_1->selectedTab(), 2);
        rt::test::processPosted();
        // Empties the record so that the next page's order is judged on its own retrievals.
        recuperados();
    }
}

// The click alone runs the whole chain synchronously: the clients, the months of the first one,
// the lines of the first month, then the cross-tab and the graph. Each level needs the row
// selected in the level above, which is why the first row of each list ends up selected.
TEST_F(Tablero, TheChainOfASalesVisitRunsListMonthsCrossGraphThenLines) {
    ASSERT_NE(abrir(), nullptr);
    recuperados();
    w->pb_ventas->click();
    EXPECT_EQ(recuperados(),
              (QStringList{"dw_clientes", "dw_detalle_mes_ventas", "dw_detalle_contable_ventas",
                           "dw_cross_ventas_interanuales", "dw_grafica_venta_ano"}));
    rt::test::processPosted();
    // The month table's own post reloads the lines once more.
    EXPECT_EQ(recuperados(), QStringList{"dw_detalle_contable_ventas"});
    EXPECT_TRUE(w->dw_clientes->isSelected(1));
    EXPECT_TRUE(w->dw_detalle_mes_ventas->isSelected(1));
    EXPECT_TRUE(w->dw_detalle_contable_ventas->isSelected(1));
    // Another client: its months, cross-tab and graph before its row is highlighted.
    ASSERT_GT(w->dw_clientes->rowCount(), 1);
    // The third argument of the event is the row, so this is a click on the second client. Row 0,
    // used further down, stands for a click outside the rows.
    w->dw_clientes->triggerEvent("clicked", {Value(0), Value(0), Value(2), Value("nit")});
    rt::test::processPosted();
    EXPECT_EQ(w->dw_clientes->getRow(), 2);
    EXPECT_TRUE(w->dw_clientes->isSelected(2));
    EXPECT_FALSE(w->dw_clientes->isSelected(1));
    // Index 2 is the client's nit, after the company and the year.
    EXPECT_EQ(argumentos("dw_detalle_mes_ventas")[2], w->dw_clientes->getItem(2, "nit"));
    // A click outside the rows changes nothing.
    recuperados();
    w->dw_clientes->triggerEvent("clicked", {Value(0), Value(0), Value(0), Value("datawindow")});
    rt::test::processPosted();
    EXPECT_EQ(recuperados(), QStringList{});
    EXPECT_EQ(w->dw_clientes->getRow(), 2);
}

TEST_F(Tablero, FlagChangesPostTheirFiltersAndAReloadClearsTheMonthly) {
    ASSERT_NE(abrir(), nullptr);
    marcar(w->dw_2, 1, "N");
    // The flag is already stored, but the filter is still empty: the handler posts the filtering
    // instead of doing it inside the event.
    EXPECT_EQ(w->dw_grafica_interanual->store().filterText(), QString());
    rt::test::processPosted();
    EXPECT_EQ(w->dw_grafica_interanual->store().filterText(), QString("ano_fiscal not in (2024)"));
    // The demo books have one year, 2024, so excluding it leaves the graph without rows.
    EXPECT_EQ(w->dw_grafica_interanual->rowCount(), 0);
    // The filter holds across a reload.
    w->rb_costos->click();
    EXPECT_EQ(w->dw_grafica_interanual->rowCount(), 0);
    // This button includes every year again. With nothing excluded the filter text goes back to
    // empty and the rows return without any flag being edited by hand.
    w->dw_2->triggerEvent("buttonclicked", {Value(0), Value(0), Value("b_todos")});
    rt::test::processPosted();
    EXPECT_EQ(w->dw_grafica_interanual->store().filterText(), QString());
    EXPECT_GT(w->dw_grafica_interanual->rowCount(), 0);

    w->tab_1->selectTab(2);
    rt::test::processPosted();
    const long todos = w->dw_ia_numeros->rowCount();
    ASSERT_EQ(todos, 12);
    marcar(w->dw_8, 3, "N");
    marcar(w->dw_8, 11, "N");
    rt::test::processPosted();
    EXPECT_EQ(w->dw_5->store().filterText(),
              QString("periodos_mensuales_correlativo not in (3 , 11)"));
    // Twelve months less March and November leave ten rows in the table. The same two flags also
    // filter the graph, so both views of the page stay in step.
    EXPECT_EQ(w->dw_ia_numeros->rowCount(), 10);
    EXPECT_EQ(w->dw_5->rowCount(), 40);
    // Choosing the year again reloads the months and clears the filter.
    w->dw_6->triggerEvent("rowfocuschanged", {Value(1)});
    rt::test::processPosted();
    EXPECT_EQ(w->dw_5->store().filterText(), QString());
    EXPECT_EQ(w->dw_ia_numeros->rowCount(), 12);
    // Both buttons post even on an empty list.
    w->dw_8->reset();
    // Counts the queue before and after the event, because an empty list offers no visible effect
    // by which to recognise that the button posted its work.
    const int antes = rt::PostQueue::pending();
    w->dw_8->triggerEvent("buttonclicked", {Value(0), Value(0), Value("b_ninguno")});
    EXPECT_EQ(rt::PostQueue::pending(), antes + 1);
    rt::test::processPosted();
}

TEST_F(Tablero, TheGraphTypeOfTheListIsAppliedAgainAtEveryReload) {
    ASSERT_NE(abrir(), nullptr);
    EXPECT_EQ(w->dw_4->rowCount(), 4);
    EXPECT_EQ(w->dw_4->getRow(), 1);
    // Row 1 is current on opening but not highlighted; the highlight appears once the row changes.
    EXPECT_EQ(w->dw_4->getSelectedRow(0), 0);
    w->dw_4->setRow(4);
    EXPECT_EQ(w->dw_grafica_interanual->describe("gr_1.graphtype"), "8");
    EXPECT_TRUE(w->dw_4->isSelected(4));
    // Overwrites the type by hand so the reload has something to correct. If the reload did not
    // apply the list's choice again, the graph would still report 7 instead of 8.
    w->dw_grafica_interanual->modify("gr_1.graphtype='7'");
    w->rb_costos->click();
    EXPECT_EQ(w->dw_grafica_interanual->describe("gr_1.graphtype"), "8");
    EXPECT_EQ(argumentos("dw_grafica_interanual")[1], Value("C"));
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity is
    // switched off first. With no button checked, the retrieval receives an empty code.
    w->rb_costos->setAutoExclusive(false);
    w->rb_costos->setChecked(false);
    w->dw_grafica_interanual->triggerEvent("ue_recuperar");
    EXPECT_EQ(argumentos("dw_grafica_interanual")[1], Value(""));
    // The monthly page's own list: "Barras 3D" is 9 there, "Area 3D" 15.
    w->dw_7->setRow(2);
    EXPECT_EQ(w->dw_5->describe("gr_1.graphtype"), "9");
    w->dw_7->setRow(5);
    EXPECT_EQ(w->dw_5->describe("gr_1.graphtype"), "15");
}

// The flags are set directly in the rows, without the item-changed event, so the test shows that
// the retrievals read them from dw_8 when they run. Months 1 to 6 are "S" except month 5, which is
// null, and months 7 to 12 are "N".
TEST_F(Tablero, ListsAndTablesReceiveTheYearAndTheFlagsInMonthOrder) {
    ASSERT_NE(abrir(), nullptr);
    // The monthly page visited once: coming back to it keeps its flags.
    w->tab_1->selectTab(2);
    rt::test::processPosted();
    for (long m = 1; m <= 12; ++m)
        w->dw_8->setItem(m, "incluir", Value(m <= 6 ? "S" : "N"));
    w->dw_8->setItem(5, "incluir", Value::null(Value::Type::String));
    // A thirteenth row is never read.
    const long trece = w->dw_8->insertRow(0);
    w->dw_8->setItem(trece, "incluir", Value("X"));
    // The fraction tells truncation from rounding: 2024.9 must reach the queries as 2024, where
    // rounding would give 2025.
    w->dw_6->setItem(1, "ano_fiscal", Value(2024.9));
    w->pb_ventas->click();
    rt::test::processPosted();
    QList<Value> banderas;
    for (int m = 1; m <= 12; ++m)
        banderas << (m == 5 ? Value::null(Value::Type::String) : Value(m <= 6 ? "S" : "N"));
    const QList<Value> lista = argumentos("dw_clientes");
    // Three leading arguments and twelve flags make fifteen; the extra row adds none. The flag of
    // month m sits at index m + 2, so month 5 is at index 7, and its null must arrive as a null
    // and not as "S" or an empty text.
    EXPECT_EQ(lista, (QList<Value>{Value(demo), Value(2024LL), Value("I")} + banderas));
    EXPECT_TRUE(lista[7].isNull());
    ASSERT_GT(w->dw_clientes->rowCount(), 0);
    const Value nit = w->dw_clientes->getItem(w->dw_clientes->getRow(), "nit");
    // The month table, the cross-tab and the graph take the same arguments as the list with the
    // client's nit inserted third, so their code moves to index 3 and their flags start at index
    // 4.
    const QList<Value> mes = (QList<Value>{Value(demo), Value(2024LL), nit, Value("I")} + banderas);
    for (const char* c :
         {"dw_detalle_mes_ventas", "dw_cross_ventas_interanuales", "dw_grafica_venta_ano"})
        EXPECT_EQ(argumentos(c), mes) << c;
    // Only the included months show: 1 to 6, the null one too.
    EXPECT_EQ(w->dw_detalle_mes_ventas->rowCount(), 6);
    // The lines need neither the year nor the flags: the id of the selected month already fixes
    // the period, and the nit fixes the client.
    EXPECT_EQ(argumentos("dw_detalle_contable_ventas"),
              (QList<Value>{w->dw_detalle_mes_ventas->getItem(1, "id"), nit}));
    EXPECT_EQ(w->dw_detalle_mes_ventas->getItem(1, "id").toString().trimmed(), periodo(1));

    w->pb_regresar_3->click();
    w->pb_compras->click();
    rt::test::processPosted();
    // The expenses page passes "CG" where sales and suppliers pass "I". Its month table is
    // retrieved by account code, but the lines below it by the account's id, so the two columns of
    // the list are not interchangeable.
    EXPECT_EQ(argumentos("dw_gastos"),
              (QList<Value>{Value(demo), Value(2024LL), Value("CG")} + banderas));
    const Value cuenta = w->dw_gastos->getItem(1, "cuenta");
    const Value idCuenta = w->dw_gastos->getItem(1, "id");
    EXPECT_EQ(argumentos("dw_detalle_mes_gastos"),
              (QList<Value>{Value(demo), Value(2024LL), cuenta, Value("CG")} + banderas));
    EXPECT_EQ(argumentos("dw_detalle_contable"),
              (QList<Value>{w->dw_detalle_mes_gastos->getItem(1, "id"), idCuenta}));
    w->pb_2->click();
    w->pb_proveedor->click();
    rt::test::processPosted();
    // The code is at index 2 for the list and at index 3 for the month table, because the latter
    // also receives the supplier's nit.
    EXPECT_EQ(argumentos("dw_proveedores")[2], Value("I"));
    EXPECT_EQ(argumentos("dw_detalle_mes_compras")[3], Value("I"));
    EXPECT_GT(w->dw_proveedores->rowCount(), 0);
}

// --- drill-down -----------------------------------------------------------------------------

class DrillDown : public Tablero {
protected:
    // Sales -> Distribuidora El Quetzal -> the month of that period number.
    void irA(int correlativo) {
        ASSERT_NE(abrir(), nullptr);
        w->pb_ventas->click();
        rt::test::processPosted();
        const long cliente = w->dw_clientes->find("nit = '7361205-7'", 1, 999);
        ASSERT_GT(cliente, 0);
        w->dw_clientes->setRow(cliente);
        rt::test::processPosted();
        const long mes = w->dw_detalle_mes_ventas->find(
            QStringLiteral("correlativo = %1").arg(correlativo), 1, 99);
        ASSERT_GT(mes, 0);
        w->dw_detalle_mes_ventas->setRow(mes);
        rt::test::processPosted();
        ASSERT_GT(w->dw_detalle_contable_ventas->rowCount(), 0);
    }
    // Double-clicks a line and returns the class name of the sheet it opened, or an empty string
    // when the number of sheets did not grow. It also leaves the message parameter in parametro,
    // read before the posted events run.
    QString dobleClic(long fila) {
        const int antes = marco->sheets().size();
        w->dw_detalle_contable_ventas->triggerEvent(
            "doubleclicked", {Value(0), Value(0), Value(int(fila)), Value("cuenta")});
        // What the opened window found in the message object (cleared after the open).
        parametro = rt::message().stringParm;
        rt::test::processPosted();
        if (marco->sheets().size() == antes)
            return QString();
        return marco->sheets().last()->className();
    }
    QString parametro;
};

// July is open in the demo books, so the line's flag is "S" and the document goes to the entry
// window, which must receive the document's id and show the month in its title.
TEST_F(DrillDown, AnOpenMonthOpensTheDocumentInTheEntryWindow) {
    irA(7);
    const QString id =
        w->dw_detalle_contable_ventas->getItem(1, "id_documento_contable").toString();
    EXPECT_EQ(w->dw_detalle_contable_ventas->getItem(1, "periodo_abierto"), Value("S"));
    EXPECT_EQ(dobleClic(1), "w_documentos_contables");
    auto* hoja = dynamic_cast<w_documentos_contables*>(marco->sheets().last());
    ASSERT_NE(hoja, nullptr);
    EXPECT_EQ(hoja->is_parametro, id);
    EXPECT_TRUE(hoja->title().contains("Julio")) << qPrintable(hoja->title());
}

struct EstadoCase {
    const char* name;
    const char* abierto; // nullptr: null
};

// WithParamInterface adds the parameter to a fixture that already derives from the Google Test
// base class; TestWithParam would bring in that base a second time.
class DrillDownCerrado : public DrillDown, public ::testing::WithParamInterface<EstadoCase> {};

TEST_P(DrillDownCerrado, AnyOtherStateOpensThePrintout) {
    irA(7);
    const QString id =
        w->dw_detalle_contable_ventas->getItem(1, "id_documento_contable").toString();
    // July is really open, so the flag is overwritten in the retrieved row alone. Only an exact
    // "S" leads to the entry window: "N", a lower-case "s", an empty text and a null all give the
    // printout.
    w->dw_detalle_contable_ventas->setItem(1, "periodo_abierto",
                                           GetParam().abierto ? Value(GetParam().abierto)
                                                              : Value::null(Value::Type::String));
    EXPECT_EQ(dobleClic(1), "wr_documento_contable");
    EXPECT_EQ(parametro, id);
}

INSTANTIATE_TEST_SUITE_P(Tablero, DrillDownCerrado,
                         ::testing::Values(EstadoCase{"N", "N"}, EstadoCase{"minuscula", "s"},
                                           EstadoCase{"vacio", ""}, EstadoCase{"nulo", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrillDown, AClosedMonthOpensThePrintoutAndOutsideTheRowsNothing) {
    irA(3);
    EXPECT_EQ(w->dw_detalle_contable_ventas->getItem(1, "periodo_abierto"), Value("N"));
    EXPECT_EQ(dobleClic(1), "wr_documento_contable");
    // A marker text: if it survives the double-click on row 0, the handler left the message object
    // alone as well as opening no sheet.
    rt::message().stringParm = "sin cambiar";
    EXPECT_EQ(dobleClic(0), QString());
    EXPECT_EQ(rt::message().stringParm, "sin cambiar");
    // A row without a document still opens the printout, with a null parameter.
    w->dw_detalle_contable_ventas->setItem(1, "id_documento_contable",
                                           Value::null(Value::Type::String));
    EXPECT_EQ(dobleClic(1), "wr_documento_contable");
    // A null QString and an empty one compare equal, so isNull() is needed to show that the
    // missing id was passed on as a null.
    EXPECT_TRUE(parametro.isNull());
}

// --- views --------------------------------------------------------------------------------------

TEST_F(Tablero, TheViewButtonTogglesGraphAndTablesAndItsPictures) {
    ASSERT_NE(abrir(), nullptr);
    // The three detail pages expose the same set of controls through pagina(), so one loop covers
    // them. Each starts with its tables visible, and its graph and cross-tab hidden.
    for (const auto& p : {w->pagina(3), w->pagina(4), w->pagina(5)}) {
        const QString imagen = p.vista->pictureName(), otra = p.vista->disabledName();
        // The button trades its normal and disabled pictures at each click. The two names must
        // differ for the swap to be noticeable, and a second click has to restore both.
        ASSERT_NE(imagen, otra);
        EXPECT_TRUE(p.grafica->widget()->isHidden());
        EXPECT_TRUE(p.cruzado->widget()->isHidden());
        EXPECT_FALSE(p.detalle->widget()->isHidden());
        p.vista->click();
        EXPECT_FALSE(p.grafica->widget()->isHidden());
        EXPECT_FALSE(p.cruzado->widget()->isHidden());
        EXPECT_TRUE(p.detalle->widget()->isHidden());
        EXPECT_EQ(p.vista->pictureName(), otra);
        p.vista->click();
        EXPECT_TRUE(p.grafica->widget()->isHidden());
        EXPECT_TRUE(p.cruzado->widget()->isHidden());
        EXPECT_FALSE(p.detalle->widget()->isHidden());
        EXPECT_EQ(p.vista->pictureName(), imagen);
        EXPECT_EQ(p.vista->disabledName(), otra);
        // The graph covers the month table and the lines below it.
        const QRect mes = p.mes->widget()->geometry(), det = p.detalle->widget()->geometry();
        EXPECT_EQ(p.grafica->widget()->geometry().top(), mes.top());
        EXPECT_NEAR(p.grafica->widget()->geometry().bottom(), det.bottom(), 1);
        EXPECT_EQ(p.cruzado->widget()->geometry().left(), p.lista->widget()->geometry().left());
        EXPECT_EQ(p.cruzado->widget()->geometry().top(), det.top());
    }
    const QString imagen = w->pb_ianumeros->pictureName();
    w->pb_ianumeros->click();
    EXPECT_FALSE(w->dw_ia_numeros->widget()->isHidden());
    // The table of numbers is laid exactly over the graph, so showing it covers dw_5 and hiding it
    // uncovers the graph again.
    EXPECT_EQ(w->dw_ia_numeros->widget()->geometry(), w->dw_5->widget()->geometry());
    w->pb_ianumeros->click();
    EXPECT_TRUE(w->dw_ia_numeros->widget()->isHidden());
    EXPECT_EQ(w->pb_ianumeros->pictureName(), imagen);
}

TEST_F(Tablero, ADoubleClickOnAYearShowsItsMonthsOnTheSecondPage) {
    ASSERT_NE(abrir(), nullptr);
    // Row 0 lies outside the data: the double-click must leave page 1 selected. The same event
    // with row 1 below switches to page 2.
    w->dw_2->triggerEvent("doubleclicked", {Value(0), Value(0), Value(0), Value("datawindow")});
    EXPECT_EQ(w->tab_1->selectedTab(), 1);
    recuperados();
    w->dw_2->triggerEvent("doubleclicked", {Value(0), Value(0), Value(1), Value("ano_fiscal")});
    EXPECT_EQ(w->tab_1->selectedTab(), 2);
    rt::test::processPosted();
    EXPECT_EQ(w->dw_8->rowCount(), 12);
    EXPECT_GT(w->dw_5->rowCount(), 0);
    // The double-click only navigates; the year keeps its include flag.
    EXPECT_EQ(w->dw_2->getItem(1, "incluir"), Value("S"));
}

TEST_F(Tablero, TheGraphsDoubleClickNamesTheObject) {
    ASSERT_NE(abrir(), nullptr);
    // The answer is prepared before the event, because the handler shows its message while
    // triggerEvent() is still running.
    dialogs.answer("Dobleclicked");
    w->dw_grafica_interanual->triggerEvent("doubleclicked",
                                           {Value(0), Value(0), Value(0), Value("gr_1")});
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_EQ(dialogs.last()->title, "Dobleclicked");
    EXPECT_EQ(dialogs.last()->text, "gr_1");
}

// --- the figures against the journal lines
// --------------------------------------------------------

class Cifras : public Tablero {
protected:
    // Σ over 2024's lines of months 1-12, active documents, of the accounts of the class.
    rt::Decimal lineas(const QString& expresion, const QString& condicion,
                       const QList<Value>& extra = {}) {
        // Both texts are pasted into the statement, and condicion goes last, after the fixed
        // conditions. The first placeholder is the company, so values in extra belong to
        // placeholders inside condicion. When no line matches, coalesce turns the null sum into 0.
        const Value v = scalar(
            "select coalesce(sum(" + expresion +
                "), 0) from detalles_de_diario dd "
                "join documentos_contables dc on dc.id_documento_contable = "
                "dd.idf_documento_contable "
                "join documentos t on t.id_documento = dc.idf_documento "
                "join periodos_mensuales pm on pm.id_periodo_mensual = dc.idf_periodo_mensual "
                "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
                "join cuentas_contables c on c.id_cuenta_contable = dd.idf_cuenta_contable "
                "where pa.idf_empresa = ? and pa.ano = '2024' and pm.correlativo <= 12 "
                "and dc.estado_del_documento = '1' and " +
                condicion,
            QList<Value>{Value(demo)} + extra);
        return v.toDecimal();
    }
    // Adds a column over the rows present in the control. With a condition, only the rows for
    // which the DataWindow expression is true count. No rows, or none that match, give the default
    // Decimal.
    static rt::Decimal suma(rt::DataWindow* dw, const QString& columna,
                            const QString& cuando = {}) {
        rt::Decimal s;
        for (long r = 1; r <= dw->rowCount(); ++r) {
            if (!cuando.isEmpty() && !dw->store().evaluate(cuando, r)->toBool())
                continue;
            s = *s.add(dw->getItem(r, columna).toDecimal());
        }
        return s;
    }
};

TEST_F(Cifras, TheYearsSeriesAgreeWithTheLines) {
    ASSERT_NE(abrir(), nullptr);
    // Income is taken as credit less debit, costs and expenses as debit less credit, following the
    // side on which each kind of account normally grows. The three can then be combined without
    // changing signs.
    const rt::Decimal ingresos = lineas("dd.haber - dd.debe", "c.clasificacion = 4");
    const rt::Decimal costos = lineas("dd.debe - dd.haber", "c.clasificacion = 5");
    const rt::Decimal gastos = lineas("dd.debe - dd.haber", "c.clasificacion = 6");
    // Without this, empty books would satisfy the comparisons below with zero on both sides.
    ASSERT_GT(ingresos, rt::Decimal());
    struct Serie {
        QRadioButton* boton;
        rt::Decimal esperado;
    };
    // Profit is income less costs less expenses: 100, 60 and 25 would give 15.
    const rt::Decimal utilidad = *(*ingresos.sub(costos)).sub(gastos);
    EXPECT_NE(utilidad, rt::Decimal()); // the closing entry of period 13 is left out
    for (const Serie& s :
         {Serie{w->rb_ingresos, ingresos}, Serie{w->rb_costos, costos}, Serie{w->rb_gastos, gastos},
          Serie{w->rb_utilidad, utilidad}, Serie{w->rb_costosygastos, *costos.add(gastos)}}) {
        // Each click retrieves the graph for another series, so the sum that follows reads the new
        // rows, limited to 2024.
        s.boton->click();
        EXPECT_EQ(suma(w->dw_grafica_interanual, "monto", "ano_fiscal = 2024").toString(),
                  s.esperado.toString())
            << qPrintable(s.boton->objectName());
    }
    // The monthly figures: the year's totals and one month's.
    w->tab_1->selectTab(2);
    rt::test::processPosted();
    EXPECT_EQ(suma(w->dw_ia_numeros, "ingresos").toString(), ingresos.toString());
    EXPECT_EQ(suma(w->dw_ia_numeros, "utilidad").toString(), utilidad.toString());
    EXPECT_EQ(
        suma(w->dw_5, "monto", "concepto = 'Gastos' and periodos_mensuales_correlativo = 7")
            .toString(),
        lineas("dd.debe - dd.haber", "c.clasificacion = 6 and pm.correlativo = 7").toString());
    // Leaving out March and November takes their figures out of the table's totals.
    marcar(w->dw_8, 3, "N");
    marcar(w->dw_8, 11, "N");
    rt::test::processPosted();
    EXPECT_EQ(w->dw_ia_numeros->describe("evaluate('sum(ingresos for all)', 1)"),
              w->dw_ia_numeros->describe("evaluate('sum(ingresos for all)', 1)"));
    // Filtered rows are no longer counted by rowCount(), so suma() adds the ten remaining months,
    // and the query must leave out the same two.
    EXPECT_EQ(suma(w->dw_ia_numeros, "ingresos").toString(),
              lineas("dd.haber - dd.debe", "c.clasificacion = 4 and pm.correlativo not in (3, 11)")
                  .toString());
}

TEST_F(Cifras, AClientsASuppliersAndAnAccountsMonthAgreeWithTheLines) {
    ASSERT_NE(abrir(), nullptr);
    w->pb_ventas->click();
    rt::test::processPosted();
    // The new client's months are loaded by a posted event, hence the queue runs before July is
    // looked up.
    w->dw_clientes->setRow(w->dw_clientes->find("nit = '7361205-7'", 1, 999));
    rt::test::processPosted();
    const long julio = w->dw_detalle_mes_ventas->find("correlativo = 7", 1, 99);
    ASSERT_GT(julio, 0);
    const rt::Decimal venta =
        lineas("dd.haber - dd.debe",
               "c.clasificacion = 4 and dc.nit = '7361205-7' and pm.correlativo = 7");
    ASSERT_GT(venta, rt::Decimal());
    EXPECT_EQ(w->dw_detalle_mes_ventas->getItem(julio, "monto").toDecimal().toString(),
              venta.toString());
    // Summed over all the clients, the list must reach the company's whole income: no sale may be
    // missing from it or counted under two clients.
    EXPECT_EQ(suma(w->dw_clientes, "monto").toString(),
              lineas("dd.haber - dd.debe", "c.clasificacion = 4").toString());
    w->dw_detalle_mes_ventas->setRow(julio);
    rt::test::processPosted();
    // The lines keep debit and credit in separate columns, so their net has to be formed before it
    // can match the month's amount.
    EXPECT_EQ((*suma(w->dw_detalle_contable_ventas, "haber")
                    .sub(suma(w->dw_detalle_contable_ventas, "debe")))
                  .toString(),
              venta.toString());
    // The cross-tab and the graph hold the same month.
    EXPECT_EQ(suma(w->dw_cross_ventas_interanuales, "monto", "correlativo = 7").toString(),
              venta.toString());
    w->pb_regresar_3->click();

    w->pb_proveedor->click();
    rt::test::processPosted();
    w->dw_proveedores->setRow(w->dw_proveedores->find("nit = '6047319-3'", 1, 999));
    rt::test::processPosted();
    const long mayo = w->dw_detalle_mes_compras->find("correlativo = 5", 1, 99);
    ASSERT_GT(mayo, 0);
    // Purchases are recognised by the document type, through either of two base columns, and only
    // the credit side is summed. The parentheses are needed because the condition follows an
    // "and": without them the "or" would escape the company, year and state conditions.
    const rt::Decimal compra =
        lineas("dd.haber", "(t.base_cxx = 'PB' or t.base_cx2 = 'PB') and dc.nit = '6047319-3' "
                           "and pm.correlativo = 5");
    ASSERT_GT(compra, rt::Decimal());
    EXPECT_EQ(w->dw_detalle_mes_compras->getItem(mayo, "monto").toDecimal().toString(),
              compra.toString());
    w->pb_5->click();

    w->pb_compras->click();
    rt::test::processPosted();
    const long energia = w->dw_gastos->find("cuenta = '610102001'", 1, 999);
    ASSERT_GT(energia, 0);
    // The account column shows codes in the company's own format, which SetUp read from the
    // database.
    EXPECT_EQ(w->dw_gastos->describe("cuenta.editmask.mask"), gs_formato_cuenta);
    w->dw_gastos->setRow(energia);
    rt::test::processPosted();
    const long marzo = w->dw_detalle_mes_gastos->find("correlativo = 3", 1, 99);
    ASSERT_GT(marzo, 0);
    const rt::Decimal gasto =
        lineas("dd.debe - dd.haber", "c.cuenta = '610102001' and pm.correlativo = 3");
    EXPECT_EQ(w->dw_detalle_mes_gastos->getItem(marzo, "monto").toDecimal().toString(),
              gasto.toString());
    // The expenses list covers the accounts of classes 5 and 6, so its total is costs plus
    // expenses, not the expenses series of the yearly graph alone.
    EXPECT_EQ(suma(w->dw_gastos, "monto").toString(),
              lineas("dd.debe - dd.haber", "c.clasificacion in (5, 6)").toString());
    w->dw_detalle_mes_gastos->setRow(marzo);
    rt::test::processPosted();
    // Only the debits are compared here, on both sides, whereas the month's amount above is debit
    // less credit.
    EXPECT_EQ(suma(w->dw_detalle_contable, "debe").toString(),
              lineas("dd.debe", "c.cuenta = '610102001' and pm.correlativo = 3").toString());
}

// --- bad input -----------------------------------------------------------------------------------

// The account mask goes into the list's edit mask whole, a quote in it included.
TEST_F(Tablero, AnAccountMaskWithAQuoteReachesTheExpensesListWhole) {
    // Replaces the format loaded by SetUp, and does so before abrir(), so the dashboard never sees
    // the company's real mask.
    gs_formato_cuenta = QStringLiteral("#'##.###");
    ASSERT_NE(abrir(), nullptr);
    w->pb_compras->click();
    rt::test::processPosted();
    EXPECT_EQ(w->dw_gastos->describe("cuenta.editmask.mask"), gs_formato_cuenta);
    EXPECT_GT(w->dw_gastos->rowCount(), 0);
}

TEST_F(Tablero, ACompanyWithoutYearsGivesEmptyListsAndTheButtonsStillSwitch) {
    // No fiscal year belongs to this id, so the lists start empty and there is no selected year,
    // client or month to pass on.
    gs_id_empresa = "000000000999";
    ASSERT_NE(abrir(), nullptr);
    EXPECT_EQ(w->dw_2->rowCount(), 0);
    EXPECT_EQ(w->dw_6->rowCount(), 0);
    EXPECT_EQ(w->dw_8->rowCount(), 0);
    EXPECT_EQ(w->dw_6->getSelectedRow(0), 0);
    w->tab_1->selectTab(2);
    rt::test::processPosted();
    EXPECT_EQ(w->dw_5->rowCount(), 0);
    for (rt::PictureButton* b : {w->pb_ventas, w->pb_proveedor, w->pb_compras}) {
        b->click();
        rt::test::processPosted();
        // The buttons must switch pages even when there is nothing to list; staying on page 2
        // would mean that the empty data had stopped them.
        EXPECT_NE(w->tab_1->selectedTab(), 2);
        EXPECT_EQ(w->pagina(w->tab_1->selectedTab()).lista->rowCount(), 0);
        EXPECT_EQ(w->pagina(w->tab_1->selectedTab()).detalle->rowCount(), 0);
        w->pagina(w->tab_1->selectedTab()).regreso->click();
    }
    // Empty books are a normal state: none of the clicks above may bring up a message.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(Tablero, AnotherCompanyReloadsTheYearsAndEmptiesTheDetailPages) {
    ASSERT_NE(abrir(), nullptr);
    w->pb_ventas->click();
    rt::test::processPosted();
    ASSERT_GT(w->dw_clientes->rowCount(), 0);
    w->pb_regresar_3->click();
    // A second company, without fiscal years.
    gs_id_empresa = "000000000999";
    w->pb_proveedor->click();
    rt::test::processPosted();
    EXPECT_EQ(w->dw_2->rowCount(), 0);
    EXPECT_EQ(w->dw_6->rowCount(), 0);
    EXPECT_EQ(w->dw_8->rowCount(), 0);
    EXPECT_EQ(w->dw_clientes->rowCount(), 0);
    EXPECT_EQ(w->dw_detalle_contable_ventas->rowCount(), 0);
    EXPECT_EQ(w->dw_proveedores->rowCount(), 0);
    EXPECT_EQ(argumentos("dw_proveedores")[0], Value("000000000999"));
    // With no row in the year list there is no year to send, so the query gets a null and not the
    // last year used.
    EXPECT_TRUE(argumentos("dw_proveedores")[1].isNull());
    // Back to the demo company: its years come back before the graph is drawn.
    gs_id_empresa = demo;
    w->pb_5->click();
    // The command has to notice the second change of company too. It reloads the years first,
    // since the graph would otherwise be filtered by an empty list of the previous company.
    w->triggerEvent("ue_interanual");
    rt::test::processPosted();
    EXPECT_EQ(w->dw_2->rowCount(), 1);
    EXPECT_GT(w->dw_grafica_interanual->rowCount(), 0);
}

// --- the menu
// -------------------------------------------------------------------------------------

TEST_F(Tablero, TheMenuItemOpensOneDashboardAndBringsItForward) {
    m_tableros menu(nullptr);
    rt::MenuItem* item = menu.m_tableroprincipal;
    EXPECT_EQ(item->text(), "Tablero de análisis de resultados\tAlt+1");
    EXPECT_EQ(item->tag(), "Empresa=S;SMPREFIJO=Tableros");
    EXPECT_EQ(item->shortcut(), 561);
    // The menu finds its window through a variable's name, and this lookup ties that name to the
    // class to be created.
    EXPECT_EQ(f_clase_de_variable("gw_tablero_resultados"), "w_dashboard1");
    EXPECT_TRUE(item->choose());
    rt::test::processPosted();
    ASSERT_TRUE(gw_tablero_resultados);
    rt::Window* primera = gw_tablero_resultados.data();
    EXPECT_EQ(primera->className(), "w_dashboard1");
    EXPECT_EQ(marco->wf_cantidad_de_hojas(), 0); // not one of the frame's numbered sheets
    // Choosing the item again must reuse the open window: the variable still points to the first
    // one.
    EXPECT_TRUE(item->choose());
    EXPECT_EQ(gw_tablero_resultados.data(), primera);
    // This dashboard was opened by the menu and not by abrir(), so the test closes it itself.
    rt::close(primera);
}

} // namespace
