/*
 * Exercises the tools of the report window on small test reports: row marker, reading lines,
 * account roll-up, period look-ups, hiding of objects, filters, sorting and saved views. Most
 * tests fill dw_1, trigger an event as the user would and then read the outcome from the rows or
 * from describe(). Some events take their argument from the shared rt::message(), which has to be
 * set just before the trigger. Answers to dialogs and response windows are queued before the event
 * that opens them. Saved views and preferences live in a store shared by the whole run, so what
 * one test leaves there another can see.
 */
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "companion/core/f_cuenta_superior.h"
#include "companion/core/globals.h"
#include "companion/core/m_filtra_facil_celda.h"
#include "companion/core/preferencias.h"
#include "companion/core/vistas_de_reporte.h"
#include "reports/framework/reporte_de_datawindow.h"
#include "reports/framework/w_selector_reporte.h"
#include "runtime/sys/clipboard.h"
#include "runtime/ui/message.h"
#include "tests/reports/reportes_support.h"

namespace {

using reportes_test::Reportes;
using rt::Value;

// The rows of dw_1 where an object's visible expression evaluates to 1.
QList<long> filasVisibles(w_torvenalpc_reporte* w, const QString& objeto) {
    // The visible property is evaluated row by row, and the rows come out in ascending order,
    // ready to compare with a literal list.
    QList<long> filas;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r)
        if (w->dw_1->store().objectProperty(objeto, "visible", r) == "1")
            filas << r;
    return filas;
}

TEST_F(Reportes, MarkerSpansTheBottomLineAndShowsOnSelectedRows) {
    w_torvenalpc_reporte* w = conFilas("d_prueba_reporte", 6);
    // The event is a toggle: this call turns the marker on, the next one off and the third on
    // again.
    w->triggerEvent("ue_marcador");
    EXPECT_TRUE(w->ib_marcador);
    EXPECT_FALSE(w->r_marcador->isHidden());
    EXPECT_EQ(w->dw_1->describe("rr_marcador.x"), "0");
    EXPECT_EQ(w->dw_1->describe("rr_marcador.y"), "4");
    EXPECT_EQ(w->dw_1->describe("rr_marcador.height"), "72");
    EXPECT_EQ(w->dw_1->describe("rr_marcador.width"), "815");
    // The third argument is the row clicked. A click selects row 3, a click on row 0, outside the
    // rows, changes nothing, and a second click on row 3 deselects it.
    w->dw_1->triggerEvent("clicked", {Value(0), Value(0), Value(3)});
    w->dw_1->triggerEvent("clicked", {Value(0), Value(0), Value(0)});
    EXPECT_EQ(filasVisibles(w, "rr_marcador"), QList<long>{3});
    w->dw_1->triggerEvent("clicked", {Value(0), Value(0), Value(3)});
    EXPECT_TRUE(filasVisibles(w, "rr_marcador").isEmpty());
    w->dw_1->triggerEvent("clicked", {Value(0), Value(0), Value(5)});
    w->triggerEvent("ue_marcador");
    EXPECT_FALSE(w->ib_marcador);
    EXPECT_TRUE(w->r_marcador->isHidden());
    // describe() answers "!" for an object that does not exist, so switching off removes the
    // rectangle and does not merely hide it.
    EXPECT_EQ(w->dw_1->describe("rr_marcador.width"), "!");
    // Marker off: clicks select nothing; back on, the row still selected shows again.
    w->dw_1->triggerEvent("clicked", {Value(0), Value(0), Value(2)});
    w->triggerEvent("ue_marcador");
    EXPECT_EQ(filasVisibles(w, "rr_marcador"), QList<long>{5});
}

TEST_F(Reportes, WithoutBottomLineTheMarkerStaysOnAndDrawsNothing) {
    w_torvenalpc_reporte* w = conFilas("d_prueba_sin_linea", 3);
    // On a report with a bottom line the second trigger would switch the marker off; here the flag
    // stays set and no rectangle is created.
    w->triggerEvent("ue_marcador");
    w->triggerEvent("ue_marcador");
    EXPECT_TRUE(w->ib_marcador);
    EXPECT_FALSE(w->r_marcador->isHidden());
    EXPECT_EQ(w->dw_1->describe("rr_marcador.width"), "!");
    // The reading lines need the bottom line as well: asking for one every 2 rows creates no
    // object.
    rt::message().longParm = 2;
    w->triggerEvent("ue_lineas_ejecutar");
    EXPECT_EQ(w->dw_1->describe("l_linea_indicadora.x2"), "!");
}

// One case of the reading-line test. In modo, a small number n asks for a line every n rows and
// 100 + n for the same in rotating colours. casos runs parallel to conLinea, so it may be shorter
// but not longer, and it is empty for plain modes.
struct Lineas {
    const char* nombre;
    int modo;
    long filas;
    QList<long> conLinea;
    // For coloured modes: the colour case (1..7) of the first rows with a line.
    QList<int> casos;
};

class LineasDeLectura : public Reportes, public ::testing::WithParamInterface<Lineas> {};

TEST_P(LineasDeLectura, LineBelowEveryNthRowButTheLast) {
    const Lineas& c = GetParam();
    w_torvenalpc_reporte* w = conFilas("d_prueba_reporte", c.filas);
    // A line every 3 rows is drawn first, so the checks below also prove that a new mode replaces
    // the one in force.
    rt::message().longParm = 3;
    w->triggerEvent("ue_lineas_ejecutar");
    rt::message().longParm = c.modo;
    w->triggerEvent("ue_lineas_ejecutar");
    EXPECT_EQ(w->dw_1->describe("l_linea_indicadora.x1"), "0");
    EXPECT_EQ(w->dw_1->describe("l_linea_indicadora.x2"), "800");
    EXPECT_EQ(w->dw_1->describe("l_linea_indicadora.y1"), "70");
    EXPECT_EQ(filasVisibles(w, "l_linea_indicadora"), c.conLinea);
    // Indexed by colour case, so entry 0 is a filler. Cases 2 and 6 have the same colour.
    static const QStringList colores = {"", "13421670", "6710988", "6737100", "13395558",
                                        "6736998", "6710988", "6710886"};
    for (int i = 0; i < c.casos.size(); ++i)
        EXPECT_EQ(w->dw_1->store().objectProperty("l_linea_indicadora", "pen.color", c.conLinea[i]),
                  colores[c.casos[i]])
            << c.conLinea[i];
    // Mode 0 takes the line object away.
    rt::message().longParm = 0;
    w->triggerEvent("ue_lineas_ejecutar");
    EXPECT_EQ(w->dw_1->describe("l_linea_indicadora.x2"), "!");
}

// The last row gets no line even when it is a multiple of the step: mode 2 over 6 rows gives 2 and
// 4. The expected colour cases follow (row * n) mod 7 + 1, with n the step. Mode 102 at row 4
// gives 8 mod 7 + 1 = 2, and mode 103 at row 9 gives 27 mod 7 + 1 = 7.
INSTANTIATE_TEST_SUITE_P(
    Modos, LineasDeLectura,
    ::testing::Values(Lineas{"cada_2", 2, 6, {2, 4}, {}}, Lineas{"cada_1", 1, 4, {1, 2, 3}, {}},
                      Lineas{"colores_1", 101, 9, {1, 2, 3, 4, 5, 6, 7, 8}, {2, 3, 4, 5, 6, 7, 1, 2}},
                      Lineas{"colores_2", 102, 9, {2, 4, 6, 8}, {5, 2, 6, 3}},
                      Lineas{"colores_3", 103, 10, {3, 6, 9}, {3, 5, 7}}),
    [](const ::testing::TestParamInfo<Lineas>& i) { return std::string(i.param.nombre); });

TEST_F(Reportes, LinesPopupSendsTheModeOfTheEntryChosen) {
    w_torvenalpc_reporte* w = conFilas("d_prueba_reporte", 6);
    QList<int> modos;
    // The mode travels in the shared message, so it is recorded while the event runs, before the
    // next choice overwrites it.
    w->on("ue_lineas_ejecutar", [&](const rt::Args&) {
        modos << rt::message().longParm;
        return Value();
    });
    rt::test::PopupChooser elegir;
    // The choices are used up in this order, one for each popup opened by the loop.
    elegir.choose("m_cada2líneasconcolores").choose("m_cada2líneas").choose("m_sinl").choose("");
    for (int i = 0; i < 4; ++i)
        w->triggerEvent("ue_Lineas");
    // Four popups but three modes: the last one closes without an entry and sends no event.
    EXPECT_EQ(modos, QList<int>({102, 2, 0}));
    EXPECT_EQ(elegir.popped().size(), 4);
}

TEST(CuentaSuperior, OneLevelUpUnderTheMask) {
    // The groups of the mask hold 1, 1, 2, 2 and 3 digits, so levels 1 to 5 end after 1, 2, 4, 6
    // and 9 digits. A level 5 account is cut to 6 digits and a level 3 one to 2, while level 1 has
    // nothing above it. An account written with dots keeps them.
    const QString m = "#.#.##.##.###";
    EXPECT_EQ(f_cuenta_superior(m, 5, 5, "110101001"), "110101");
    EXPECT_EQ(f_cuenta_superior(m, 5, 3, "1101"), "11");
    EXPECT_EQ(f_cuenta_superior(m, 5, 2, "11"), "1");
    EXPECT_EQ(f_cuenta_superior(m, 5, 1, "1"), "");
    EXPECT_EQ(f_cuenta_superior(m, 5, 4, "1.1.01.01"), "1.1.01");
}

class Acumulacion : public Reportes {
protected:
    // Builds a report with just the given rows, in the given order. The account name is left
    // unset, so a row that later shows "Cuenta agregada" was added by the roll-up.
    w_torvenalpc_reporte* con(const QList<std::tuple<QString, int, double, double>>& filas) {
        w_torvenalpc_reporte* w = conFilas("d_prueba_reporte", 0);
        for (const auto& [cuenta, nivel, debe, haber] : filas) {
            const long r = w->dw_1->insertRow(0);
            w->dw_1->setItem(r, "cuenta", Value(cuenta));
            w->dw_1->setItem(r, "nivel_de_la_cuenta", Value(nivel));
            w->dw_1->setItem(r, "debe", Value(rt::Decimal::fromDouble(debe)));
            w->dw_1->setItem(r, "haber", Value(rt::Decimal::fromDouble(haber)));
            // A fixed 10 in each row makes the opening balance of a summary tell how many rows
            // went into it: 20 means two. The row number in clasificacion shows which row a
            // summary copied it from.
            w->dw_1->setItem(r, "saldo_anterior", Value(rt::Decimal::fromDouble(10)));
            w->dw_1->setItem(r, "clasificacion", Value(int(r)));
        }
        return w;
    }
    // Puts a row into one string so that a single comparison covers all its figures. It takes the
    // first row of the account and answers "ninguna" when there is none.
    static QString fila(w_torvenalpc_reporte* w, const QString& cuenta) {
        const long r = w->dw_1->find("cuenta='" + cuenta + "'", 1, 99999999);
        if (r <= 0)
            return "ninguna";
        auto d = [&](const char* c) { return w->dw_1->getItem(r, c).toDecimal().toString(); };
        return QStringLiteral("%1 %2/%3 ant %4 cl %5 %6")
            .arg(w->dw_1->getItem(r, "nivel_de_la_cuenta").toString(), d("debe"), d("haber"),
                 d("saldo_anterior"), w->dw_1->getItem(r, "clasificacion").toString(),
                 w->dw_1->getItem(r, "nombre_de_la_cuenta").toString());
    }
};

TEST_F(Acumulacion, SummaryRowsCarryTheNetOfTheirSubtree) {
    w_torvenalpc_reporte* w = con({{"110101001", 5, 100, 30}, {"110101002", 5, 0, 100}});
    EXPECT_EQ(w->wf_acumular_cuentas(1), 1);
    // The two accounts share their ancestors, so four rows are added: 110101, 1101, 11 and 1.
    EXPECT_EQ(w->dw_1->rowCount(), 6);
    // The debits add up to 100 and the credits to 130. A summary shows the net on one side only,
    // here 30 of credit, while the detail rows keep both of their amounts.
    EXPECT_EQ(fila(w, "110101"), "4 0.00/30.00 ant 20.00 cl 1 Cuenta agregada");
    EXPECT_EQ(fila(w, "1101"), "3 0.00/30.00 ant 20.00 cl 1 Cuenta agregada");
    EXPECT_EQ(fila(w, "1"), "1 0.00/30.00 ant 20.00 cl 1 Cuenta agregada");
    EXPECT_EQ(fila(w, "110101001"), "5 100.00/30.00 ant 10.00 cl 1 ");
    // Pruning keeps the chart down to a level.
    w->wf_eliminar_niveles_mayores(2);
    // Levels 1 and 2 remain, one row each; the next call also drops level 1.
    EXPECT_EQ(w->dw_1->rowCount(), 2);
    w->wf_eliminar_niveles_menores(2);
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(fila(w, "11"), "2 0.00/30.00 ant 20.00 cl 1 Cuenta agregada");
}

TEST_F(Acumulacion, ExistingSummaryRowIsNotDuplicatedAndZeroNetsBothSides) {
    // The level 4 account is already there with 50 of debit, and its child brings 50 of credit.
    w_torvenalpc_reporte* w = con({{"110101", 4, 50, 0}, {"110101001", 5, 0, 50}});
    w->wf_acumular_cuentas(3);
    // Rolling up to level 3 adds just 1101.
    EXPECT_EQ(w->dw_1->rowCount(), 3);
    // The existing row takes in its child: 50 less 50 leaves zero on both sides, and 10 + 10 gives
    // 20. The empty name shows that it is the original row.
    EXPECT_EQ(fila(w, "110101"), "4 0.00/0.00 ant 20.00 cl 1 ");
    EXPECT_EQ(fila(w, "1101"), "3 0.00/0.00 ant 20.00 cl 1 Cuenta agregada");
    // At or below the deepest level nothing happens, and pruning at it deletes nothing.
    const long antes = w->dw_1->rowCount();
    // The deepest level present is 5, so there is nothing below it to add up or to prune.
    w->wf_acumular_cuentas(5);
    w->wf_eliminar_niveles_mayores(5);
    EXPECT_EQ(w->dw_1->rowCount(), antes);
}

TEST_F(Acumulacion, CountsRowsBeyondSixteenBits) {
    // Row counters of 16 bits stopped the roll-up of reports past 32767 rows.
    w_torvenalpc_reporte* w = conFilas("d_prueba_reporte", 0);
    w->dw_1->setRedraw(false);
    // With redraw off, the rows go straight into the store behind the control.
    for (long i = 1; i <= 32770; ++i)
        w->dw_1->store().insertRow(0);
    // Row 32770 is the only one with an account, so a summary of 7.00 can appear only if the loop
    // gets past 32767.
    const long ultima = w->dw_1->rowCount();
    w->dw_1->setItem(ultima, "cuenta", Value(QStringLiteral("110101001")));
    w->dw_1->setItem(ultima, "nivel_de_la_cuenta", Value(5));
    w->dw_1->setItem(ultima, "debe", Value(rt::Decimal::fromDouble(7)));
    w->wf_acumular_cuentas(4);
    // A balance that was never set adds up as 0.00, while an unset clasificacion stays empty in
    // the summary.
    EXPECT_EQ(fila(w, "110101"), "4 7.00/0.00 ant 0.00 cl  Cuenta agregada");
}

TEST_F(Reportes, PeriodLookUpsAnswerNullAtTheEnds) {
    w_torvenalpc_reporte* w = abrir();
    rt::test::processPosted();
    // The look-ups work on dw_2, which therefore needs the list of periods and a transaction
    // first.
    w->dw_2->setDataObject("d_w_seleccion_periodo_mensual");
    w->dw_2->setTransObject(&tr());
    EXPECT_EQ(w->wf_periodo_siguiente(periodo(1)).toString(), periodo(2));
    EXPECT_EQ(w->wf_periodo_anterior(periodo(2)).toString(), periodo(1));
    // Kept to check that look-ups without an answer leave the rows of dw_2 as they were.
    const long filas = w->dw_2->rowCount();
    EXPECT_TRUE(w->wf_periodo_anterior(periodo(1)).isNull());
    EXPECT_TRUE(w->wf_periodo_siguiente(periodo(13)).isNull());
    // The quote would break a search expression if it were pasted in as it stands; the answer has
    // to be null, as for any unknown period.
    EXPECT_TRUE(w->wf_periodo_siguiente("no existe'").isNull());
    EXPECT_EQ(w->dw_2->rowCount(), filas);
}

TEST_F(Reportes, ObjectsFromALimitOnAreHidden) {
    w_torvenalpc_reporte* w = conFilas("d_prueba_reporte", 1);
    // saldo_anterior starts at the limit or beyond, so it is hidden and also moved to x 0. haber
    // stays although it may reach past the limit, because only the start of an object counts.
    w->wf_ocultar_objetos_desde_x(w->dw_1, 1080);
    EXPECT_EQ(w->dw_1->describe("saldo_anterior.visible"), "0");
    EXPECT_EQ(w->dw_1->describe("saldo_anterior.x"), "0");
    EXPECT_EQ(w->dw_1->describe("haber.visible"), "1"); // starts before the limit
    EXPECT_EQ(w->dw_1->describe("l_inferior.visible"), "1");
    // A line is judged by its x1 and keeps it.
    w->wf_ocultar_objetos_desde_x(w->dw_1, 100);
    // Its x1 is exactly 100, so an object that starts on the limit is hidden too.
    EXPECT_EQ(w->dw_1->describe("l_inferior.visible"), "0");
    EXPECT_EQ(w->dw_1->describe("l_inferior.x1"), "100");
    EXPECT_EQ(w->dw_1->describe("texto.visible"), "1");
}

class Filtros : public Reportes {
protected:
    // Three rows go in unsorted and are then ordered by group and text, which gives
    // "dos,tres,uno". The filter tests start from that order and from amounts of 20, 5 and 10.
    w_torvenalpc_reporte* grupos() {
        w_torvenalpc_reporte* w = conFilas("d_prueba_reporte", 0);
        const char* datos[][3] = {{"B", "uno", "10"}, {"A", "dos", "20"}, {"A", "tres", "5"}};
        for (auto& d : datos) {
            const long r = w->dw_1->insertRow(0);
            w->dw_1->setItem(r, "grupo", Value(QString::fromLatin1(d[0])));
            w->dw_1->setItem(r, "texto", Value(QString::fromLatin1(d[1])));
            w->dw_1->setItem(r, "debe", Value(*rt::Decimal::parse(QString::fromLatin1(d[2]))));
        }
        w->dw_1->setSort("grupo A, texto A");
        w->dw_1->sort();
        return w;
    }
    // The texts of the rows in view, in their current order, so that one comparison checks both
    // the filter and the sort.
    static QString textos(w_torvenalpc_reporte* w) {
        QStringList t;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            t << w->dw_1->getItem(r, "texto").toString();
        return t.join(",");
    }
};

TEST_F(Filtros, EveryFilterPathSortsAgainAndRecomputesTotals) {
    w_torvenalpc_reporte* w = grupos();
    // The condition drops the 5 of "tres", leaving 20 + 10 = 30 in the total.
    rt::message().stringParm = "debe >= 10";
    w->dw_1->triggerEvent("ue_filtro_condicion");
    EXPECT_EQ(textos(w), "dos,uno");
    EXPECT_EQ(w->dw_1->describe("Evaluate('sum(debe for all)',1)"), "30.00");
    // The dialog path too, once it stale group totals.
    dialogs.answerText("Filtrar", "texto <> 'dos'");
    w->dw_1->triggerEvent("ue_filtro_dialogo");
    // A new filter replaces the earlier one and does not narrow it: "tres" is back, and the total
    // is 5 + 10 = 15.
    EXPECT_EQ(textos(w), "tres,uno");
    EXPECT_EQ(w->dw_1->describe("Evaluate('sum(debe for all)',1)"), "15.00");
    w->dw_1->triggerEvent("ue_filtro_quitar");
    EXPECT_EQ(textos(w), "dos,tres,uno");
}

TEST_F(Filtros, ABadConditionIsExplainedAndTheReportKeepsItsRows) {
    w_torvenalpc_reporte* w = grupos();
    // The answer to the error message has to be queued before the bad condition is applied.
    dialogs.answer("Filtro");
    rt::message().stringParm = "debe >>> 'x";
    w->dw_1->triggerEvent("ue_filtro_condicion");
    EXPECT_EQ(textos(w), "dos,tres,uno");
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.last()->text.startsWith("El filtro no es válido"));
    // Two answers for one event: the text typed in the filter dialog, then the reply to the
    // message that refuses it.
    dialogs.answerText("Filtrar", "texto = ");
    dialogs.answer("Filtrar");
    w->dw_1->triggerEvent("ue_filtro_dialogo");
    EXPECT_EQ(textos(w), "dos,tres,uno");
    // A cancelled sort dialog keeps the order.
    dialogs.answerSort(QString(), 0);
    w->triggerEvent("ue_ordenar");
    EXPECT_EQ(textos(w), "dos,tres,uno");
    // Descending by amount: 20, 10, 5.
    dialogs.answerSort("debe D");
    w->triggerEvent("ue_ordenar");
    EXPECT_EQ(textos(w), "dos,uno,tres");
    // The picker offers the report's columns.
    ASSERT_EQ(dialogs.sortDialogs().size(), 2);
    EXPECT_TRUE(dialogs.sortDialogs()[1].contains("debe"));
}

// A view kept with no order, or with an empty one, clears the order when applied: it never asks
// for one. Nor does a refused view, which puts back the order in force, on a report whose order
// was never set.
TEST_F(Filtros, ViewsWithoutAnOrderNeverOpenTheSortDialog) {
    struct Caso {
        const char* nombre;
        const char* vistas; // as the station's settings keep them
        const char* filas;  // after applying the view
    };
    const Caso casos[] = {
        {"SinOrden", R"([{"nombre":"v","filtro":"debe > 6"}])", "dos,uno"},
        {"OrdenVacio", R"([{"nombre":"v","filtro":"debe > 6","orden":""}])", "dos,uno"},
        {"SinFiltroNiOrden", R"([{"nombre":"v"}])", "dos,tres,uno"},
    };
    const QString llave = f_llave_de_preferencias_de_reporte("w_torvenalpc_reporte") + "\\contador";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        w_torvenalpc_reporte* w = grupos();
        // The raw JSON is written directly so that a view with no "orden" key can be told apart
        // from one with an empty value.
        ASSERT_EQ(f_guardar_preferencia(llave, "Vistas", QString::fromUtf8(c.vistas)), 1);
        const QList<VistaDeReporte> vistas = f_vistas_de_reporte("contador", "w_torvenalpc_reporte");
        ASSERT_EQ(vistas.size(), 1);
        // A null QString and an empty one compare equal, so isNull() is needed to show that a
        // missing order is read as an empty one.
        EXPECT_FALSE(vistas[0].orden.isNull());
        EXPECT_EQ(f_aplicar_vista(w->dw_1, vistas[0]), 1);
        // Clearing the order does not move the rows: those that pass the filter stay in the
        // sequence grupos() gave them.
        EXPECT_EQ(textos(w), QString::fromLatin1(c.filas));
        EXPECT_EQ(w->dw_1->store().sortText(), "");
        EXPECT_TRUE(dialogs.sortDialogs().isEmpty());
    }
    // The station's preferences are shared by every test of the run.
    f_guardar_preferencia(llave, "Vistas", "[]");
    // A fresh report has no order of its own yet; the refused view leaves it so.
    w_torvenalpc_reporte* w = conFilas("d_prueba_reporte", 0);
    EXPECT_FALSE(w->dw_1->store().sortText().isNull());
    dialogs.answer("Vistas del reporte");
    // The bad filter makes the whole view fail with -1, so its order "texto D" must not stay
    // behind.
    EXPECT_EQ(f_aplicar_vista(w->dw_1, {"Mala", "debe >>> 1", "texto D"}), -1);
    EXPECT_EQ(w->dw_1->store().sortText(), "");
    EXPECT_TRUE(dialogs.sortDialogs().isEmpty());
}

TEST_F(Filtros, CellPopupFiltersByTheValueWithQuotesEscaped) {
    w_torvenalpc_reporte* w = grupos();
    // The text has outer spaces, a single quote, a tilde and double quotes, which are the
    // characters that matter inside a filter expression.
    w->dw_1->setItem(1, "texto", Value(QStringLiteral("  O'Brien ~\"x\"  ")));
    // Text trimmed, decimals plain, "tipo" for other types.
    EXPECT_EQ(w->wf_valor_de_celda({"texto", "column", "detail", 1}, 1), "O'Brien ~\"x\"");
    // Row 2 is "tres", whose amount of 5 comes out with its two decimals.
    EXPECT_EQ(w->wf_valor_de_celda({"debe", "column", "detail", 6}, 2), "5.00");
    // A plain text object has no cell value, so the answer is empty.
    EXPECT_EQ(w->wf_valor_de_celda({"t_titulo", "text", "header", 0}, 1), "");
    dialogs.answer("tipo");
    EXPECT_EQ(w->wf_valor_de_celda({"fecha", "column", "detail", 9}, 1), "");
    EXPECT_EQ(dialogs.last()->text, "date");
    m_filtra_facil_celda menu;
    menu.mf_asignar_datawindow(w->dw_1, {"texto", "column", "detail", 1});
    // Stored again without the outer spaces, so that the cell equals the value given to the menu.
    w->dw_1->setItem(1, "texto", Value(QStringLiteral("O'Brien ~\"x\"")));
    menu.mf_asignar_valor("O'Brien ~\"x\"");
    // The condition must escape the quote and the tilde, the escape character of these
    // expressions; otherwise it would be refused or would match no row.
    rt::message().stringParm = menu.mf_condicion("=");
    w->dw_1->triggerEvent("ue_filtro_condicion");
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(w->dw_1->getItem(1, "texto").toString().trimmed(), "O'Brien ~\"x\"");
}

// "Contiene" looks for the text as typed: "%" and "_" are characters, not wildcards.
TEST_F(Filtros, ContainsTakesWildcardsAsCharacters) {
    w_torvenalpc_reporte* w = grupos();
    const char* textos_[] = {"50% menos", "500 unidades", "a_b", "axb"};
    for (long r = 1; r <= 3; ++r)
        w->dw_1->setItem(r, "texto", Value(QString::fromUtf8(textos_[r - 1])));
    // grupos() supplies three rows, so the fourth text needs one of its own.
    w->dw_1->setItem(w->dw_1->insertRow(0), "texto", Value(QString::fromUtf8(textos_[3])));
    struct Caso {
        const char* valor;
        const char* quedan;
    };
    // As a wildcard, "0%" would also match "500 unidades" and "_" would match all the rows. "A_B"
    // finds "a_b", so case is ignored, but not "axb". An empty value keeps all four rows.
    for (const Caso& c : {Caso{"0%", "50% menos"}, Caso{"A_B", "a_b"}, Caso{"%", "50% menos"},
                          Caso{"_", "a_b"}, Caso{"", "50% menos,500 unidades,a_b,axb"}}) {
        SCOPED_TRACE(c.valor);
        // Each case starts again from all four rows.
        w->dw_1->triggerEvent("ue_filtro_quitar");
        m_filtra_facil_celda menu;
        menu.mf_asignar_datawindow(w->dw_1, {"texto", "column", "detail", 1});
        menu.mf_asignar_valor(QString::fromUtf8(c.valor));
        rt::message().stringParm = menu.mf_condicion("contiene");
        w->dw_1->triggerEvent("ue_filtro_condicion");
        w->dw_1->setSort("texto A");
        w->dw_1->sort();
        EXPECT_EQ(textos(w), QString::fromUtf8(c.quedan));
    }
}

TEST_F(Filtros, EmptyReportOpensNoCellPopup) {
    w_torvenalpc_reporte* w = conFilas("d_prueba_reporte", 0);
    rt::test::PopupChooser elegir;
    // Row 0 stands for a click outside the rows; neither button may open a popup here.
    w->dw_1->triggerEvent("rbuttondown", {Value(0), Value(0), Value(0)});
    w->dw_1->triggerEvent("doubleclicked", {Value(0), Value(0), Value(0)});
    EXPECT_TRUE(elegir.popped().isEmpty());
}

TEST_F(Filtros, EasyFilterLineListsOnlyObjectsOfNoBand) {
    w_torvenalpc_reporte* w = grupos();
    dialogs.answer("Campos");
    // With Ctrl and Shift held, the double click produces a settings line in place of the cell
    // popup.
    sostener(Qt::ControlModifier | Qt::ShiftModifier);
    w->dw_1->triggerEvent("doubleclicked", {Value(0), Value(0), Value(1)});
    // The line holds the report's class, a tab and the key. Nothing follows the equals sign,
    // because no object of this report lacks a band.
    EXPECT_EQ(rt::clipboardText(), "w_torvenalpc_reporte\tFiltraFacil.ocultar=");
    EXPECT_EQ(dialogs.last()->text, rt::clipboardText());
}

TEST_F(Filtros, CellValueOfAComputeIsItsValueAtTheRow) {
    w_torvenalpc_reporte* w = grupos();
    // 20 + 5 + 10 = 35 over all the rows; with the filter below, the same compute gives 30, so the
    // value is worked out afresh and not remembered.
    EXPECT_EQ(w->wf_valor_de_celda({"c_total", "compute", "summary", 0}, 1), "35.00");
    rt::message().stringParm = "debe >= 10";
    w->dw_1->triggerEvent("ue_filtro_condicion");
    EXPECT_EQ(w->wf_valor_de_celda({"c_total", "compute", "summary", 0}, 1), "30.00");
}

TEST_F(Reportes, AViewAppliedFromTheSelectorRefreshesRowsTotalsAndPageLabel) {
    // 400 rows take more than one page, so the label has to change when the view leaves three.
    // Each row's amount is then set to its own number.
    w_torvenalpc_reporte* w = conFilas("d_prueba_reporte", 400);
    for (long r = 1; r <= w->dw_1->rowCount(); ++r)
        w->dw_1->setItem(r, "debe", Value(*rt::Decimal::parse(QString::number(r))));
    w->dw_1->triggerEvent("ue_filtro_quitar");
    const QString todas = w->st_billboard->text();
    ASSERT_TRUE(todas.startsWith("Página 1 de ")) << qPrintable(todas);
    ASSERT_NE(todas, "Página 1 de 1");
    ASSERT_EQ(f_guardar_vista_de_reporte("contador", "w_torvenalpc_reporte",
                                         {"Tres", "debe <= 3", "debe D"}),
              1);
    // Runs when the selector opens, inside the event triggered below, so it must be registered
    // first. It picks the view by its exact name and presses the apply button.
    responses.on("w_selector_reporte", [](rt::Window* s) {
        auto* selector = dynamic_cast<w_selector_reporte*>(s);
        ASSERT_NE(selector, nullptr);
        const QList<QListWidgetItem*> items =
            selector->lb_vistas->findItems("Tres", Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        selector->lb_vistas->setCurrentItem(items[0]);
        selector->cb_aplicar->click();
    });
    w->dw_1->triggerEvent("ue_abrir_selector");
    // Amounts 3, 2 and 1 pass the filter. Descending order puts 3.00 first, and the total is 6.
    EXPECT_EQ(w->dw_1->rowCount(), 3);
    EXPECT_EQ(w->dw_1->getItem(1, "debe").toDecimal().toString(), "3.00");
    EXPECT_EQ(w->dw_1->describe("Evaluate('sum(debe for all)',1)"), "6.00");
    EXPECT_EQ(w->st_billboard->text(), "Página 1 de 1");
    // The station's store outlives the test.
    f_borrar_vista_de_reporte("contador", "w_torvenalpc_reporte", "Tres");
}

TEST_F(Reportes, SelectorAnswerOpensTheAdministratorOnlyForTheExactCode) {
    w_torvenalpc_reporte* w = conFilas("d_prueba_reporte", 2);
    f_guardar_vista_de_reporte("contador", "w_torvenalpc_reporte", {"Mayores", "debe > 0", "texto D"});
    QString modo;
    // The same code in lower case: the selector closes and the administrator must not open.
    responses.on("w_selector_reporte", [](rt::Window* s) {
        rt::closeWithReturn(s, Value(QStringLiteral("$adm$")));
    });
    w->dw_1->triggerEvent("ue_abrir_selector");
    responses.on("w_selector_reporte", [](rt::Window* s) {
        rt::closeWithReturn(s, Value(QStringLiteral("$ADM$")));
    });
    // The mode is read while the administrator is open, as that is when the report window holds
    // the value meant for it.
    responses.on("w_administrador_reporte", [&](rt::Window* a) {
        modo = w->is_modo;
        rt::close(a);
    });
    w->dw_1->triggerEvent("ue_abrir_selector");
    EXPECT_EQ(modo, "AGREGAR");
    responses.on("w_administrador_reporte", [&](rt::Window* a) {
        modo = w->is_modo;
        rt::close(a);
    });
    w->dw_1->triggerEvent("ue_abrir_administrador");
    // Opened directly, without going through the selector, the administrator gets an empty mode.
    EXPECT_EQ(modo, "");
    // The order of opening shows that the first selector answer led nowhere and the second one led
    // to the administrator.
    EXPECT_EQ(responses.opened(), QStringList({"w_selector_reporte", "w_selector_reporte",
                                               "w_administrador_reporte",
                                               "w_administrador_reporte"}));
    // This counts all the views the user has for the report, so views left behind by another test
    // would break it. The other user sees none, since views are kept per user.
    EXPECT_EQ(f_vistas_de_reporte("contador", "w_torvenalpc_reporte").size(), 1);
    EXPECT_TRUE(f_vistas_de_reporte("auxiliar", "w_torvenalpc_reporte").isEmpty());
}

} // namespace
