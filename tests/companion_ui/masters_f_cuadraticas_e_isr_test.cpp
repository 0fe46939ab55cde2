/*
 * Runs the cuentas cuadraticas list, the ISR withholding brackets and the generic account types
 * against the demo database. The fixtures open a window or a data store, the tests change rows in
 * memory, and scalar queries then show what really reached the tables. A dialog's answer is queued
 * before the action that raises it, the opening of a window included. Rows deleted or changed
 * directly by SQL are committed before the window or store reads them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>

#include "companion/ui/w_mantenimiento.h"
#include "masters/tipos_de_cuenta_genericos.h"
#include "masters/w_cuentas_cuadraticas.h"
#include "masters/w_tablas_retencion_isr.h"
#include "periods/w_periodos_fiscales.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/units.h"
#include "tests/companion_ui/masters_a_support.h"

namespace {

// Serves both to queue the answer and to count how often the question came up.
const QString kPregunta =
    QStringLiteral("Cargar las cuentas cuadráticas genéricas. ¿Desea hacerlo?");

class Cuadraticas : public masters_a::MastersTest {
protected:
    // Has to run before the window opens, because the opening itself retrieves the list and asks
    // when it is empty.
    void vaciar() {
        ASSERT_EQ(tr().execute("delete from cuentas_cuadraticas"), 0);
        tr().commit();
    }
};

TEST_F(Cuadraticas, EmptyTableOffersTheGenericAccountsAsNewRowsThatTheSaveStores) {
    vaciar();
    // Answer 1 is Yes of the Yes/No/Cancel box; the next test gives 2 for No and 3 for Cancel.
    dialogs.answer(kPregunta, 1);
    auto* w = static_cast<w_cuentas_cuadraticas*>(open("w_cuentas_cuadraticas"));
    ASSERT_NE(w, nullptr);
    rt::DataWindow* dw = w->dw_1;
    ASSERT_EQ(dw->rowCount(), 22);
    EXPECT_EQ(dialogs.last()->buttons, rt::Buttons::YesNoCancel);
    EXPECT_EQ(dialogs.last()->title, "Confirme");
    const char* const esperadas[][2] = {{"CCCL", "1010"}, {"DPRE", "6100"}, {"OTRI", "4999"},
                                        {"CPRL", "6100"}, {"OTRE", "9099"}};
    // Rows picked at both ends and inside the list, so a shifted or reordered one is noticed:
    // filas[1] is 10, which must hold DPRE with short name 6100.
    const long filas[] = {1, 10, 11, 19, 22};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(dw->store().getItemString(filas[i], "id_cuenta_cuadratica").toString(),
                  esperadas[i][0]);
        EXPECT_EQ(dw->store().getItemString(filas[i], "nombre_corto").toString(),
                  esperadas[i][1]);
        // Column 0 asks for the status of the whole row. NewModified is what makes the save insert
        // it.
        EXPECT_EQ(dw->getItemStatus(filas[i], 0), rt::ItemStatus::NewModified);
        EXPECT_EQ(dw->store().objectProperty("id_cuenta_cuadratica", "background.mode",
                                             filas[i]),
                  "0");
    }
    EXPECT_EQ(dw->store().getItemString(10, "nombre").toString(), "Desembolso préstamos");
    // Until the save the 22 accounts exist only in the window.
    EXPECT_EQ(scalar("select count(*) from cuentas_cuadraticas").toInt(), 0);
    press(w, "pb_salvar");
    EXPECT_EQ(scalar("select count(*) from cuentas_cuadraticas").toInt(), 22);
    // Stored now: a retrieval asks nothing and draws the codes transparent.
    press(w, "pb_recuperar");
    // The one question counted is that of the opening, so the retrieval after the save added none.
    EXPECT_EQ(dialogs.count(kPregunta), 1);
    EXPECT_EQ(dw->store().objectProperty("id_cuenta_cuadratica", "background.mode", 1), "1");
}

TEST_F(Cuadraticas, NoOrCancelAddsNothingAndTheNextRetrievalAsksAgain) {
    vaciar();
    dialogs.answer(kPregunta, 2);
    auto* w = open("w_cuentas_cuadraticas");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    // The refusal is not remembered: the table is still empty, so this retrieval asks a second
    // time and the count ends at 2.
    dialogs.answer(kPregunta, 3);
    press(w, "pb_recuperar");
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    EXPECT_EQ(dialogs.count(kPregunta), 2);
}

TEST_F(Cuadraticas, ListWithAnyAccountIsNeverAsked) {
    // A single account left, PROV, is enough to keep the question away, so no answer is queued
    // here.
    ASSERT_EQ(tr().execute("delete from cuentas_cuadraticas where id_cuenta_cuadratica <> 'PROV'"),
              0);
    tr().commit();
    auto* w = open("w_cuentas_cuadraticas");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(dialogs.count(kPregunta), 0);
}

class TablasIsr : public masters_a::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // window would be opened on a half-prepared fixture.
        if (HasFatalFailure())
            return;
        w = static_cast<w_tablas_retencion_isr*>(open("w_tablas_retencion_isr"));
        ASSERT_NE(w, nullptr);
    }
    // Inserts a bracket through the window's button and fills it with setItem, not through the
    // edit control, so bad values stay in the row until the save judges them. A null superior or
    // tasa leaves that column unset; inferior and fijo are parsed in every call and cannot be
    // null. Returns the new row, which is also the current one.
    long tramo(const char* regimen, const QDate& desde, const char* inferior, const char* superior,
               const char* tasa, const char* fijo = "0") {
        press(w, "pb_insertar");
        const long fila = w->dw_1->getRow();
        rt::DataWindow* dw = w->dw_1;
        dw->setItem(fila, "regimen_isr", rt::Value(regimen));
        dw->setItem(fila, "vigente_desde", rt::Value(desde));
        dw->setItem(fila, "limite_inferior", rt::Value(rt::Decimal::parse(inferior).value()));
        if (superior)
            dw->setItem(fila, "limite_superior",
                        rt::Value(rt::Decimal::parse(superior).value()));
        dw->setItem(fila, "importe_fijo", rt::Value(rt::Decimal::parse(fijo).value()));
        if (tasa)
            dw->setItem(fila, "tasa", rt::Value(rt::Decimal::parse(tasa).value()));
        return fila;
    }
    int filas() { return scalar("select count(*) from tablas_retencion_isr").toInt(); }
    w_tablas_retencion_isr* w = nullptr;
};

TEST_F(TablasIsr, NewTableIsKeyedByTheAncestorAndSaved) {
    ASSERT_EQ(w->dw_1->rowCount(), 2);
    tramo("RET", QDate(2025, 1, 1), "0", "30000", "5");
    // The second bracket starts where the first ends, which does not count as an overlap. Its
    // fixed amount is the tax of the first one in full: 5 % of 30,000 is 1,500.
    tramo("RET", QDate(2025, 1, 1), "30000", nullptr, "7", "1500");
    EXPECT_EQ(w->wf_salvar(), 1);
    EXPECT_EQ(filas(), 4);
    // tramo sets no key, so two distinct keys of 12 characters show that the window gave each new
    // row its own.
    EXPECT_EQ(scalar("select count(distinct id_tabla_retencion_isr) from tablas_retencion_isr "
                     "where vigente_desde = '2025-01-01' and char_length(id_tabla_retencion_isr) "
                     "= 12")
                  .toInt(),
              2);
}

// One faulty bracket and a part of the message that refuses it. The name ends up in the test's
// name, so it takes only letters, digits and underscores. A null tasa means that no rate was
// entered.
struct TramoMalo {
    const char* name;
    const char* inferior;
    const char* superior; // null: no upper limit
    const char* tasa;
    const char* fijo;
    const char* mensaje;
};

class TramosMalos : public TablasIsr, public ::testing::WithParamInterface<TramoMalo> {};

// Each is set beside the stored table RET of 2024 (0 - 30,000 and 30,000 without limit).
TEST_P(TramosMalos, AreRefusedBeforeAnythingIsWritten) {
    const TramoMalo& c = GetParam();
    tramo("RET", QDate(2024, 1, 1), c.inferior, c.superior, c.tasa, c.fijo);
    // A correct table in the same save is not written either.
    tramo("ISR2", QDate(2025, 1, 1), "0", nullptr, "5");
    dialogs.answer(QString::fromUtf8(c.mensaje));
    EXPECT_EQ(w->wf_salvar(), -1);
    // The count stays at the two stored rows: one bad bracket holds back the whole save.
    EXPECT_EQ(filas(), 2);
    // The bad bracket is row 3 and the correct one, inserted last, left row 4 current, so the
    // refused save has moved back to the row at fault.
    EXPECT_EQ(w->dw_1->getRow(), 3);
}

// SeTraslapa, 20,000 to 40,000, cuts into the stored 0 to 30,000. DespuesDeUnoAbierto starts at
// 90,000, after the stored bracket that never ends. SinTasa and FijoNegativo collide with stored
// brackets too, yet expect the message about their own field: a row's own values are judged before
// its neighbours.
INSTANTIATE_TEST_SUITE_P(
    Isr, TramosMalos,
    ::testing::Values(
        TramoMalo{"Invertido", "80000", "60000", "8", "0", "debe ser mayor que su límite inferior"},
        TramoMalo{"SinAncho", "60000", "60000", "8", "0", "debe ser mayor que su límite inferior"},
        TramoMalo{"TasaNegativa", "0", "1000", "-1", "0", "La tasa de la fila 3 no puede ser"},
        TramoMalo{"SinTasa", "0", "1000", nullptr, "0", "Escriba la tasa de la fila 3"},
        TramoMalo{"InferiorNegativo", "-5", "0", "1", "0", "debe ser cero o mayor"},
        TramoMalo{"FijoNegativo", "90000", nullptr, "8", "-1", "importe fijo de la fila 3"},
        TramoMalo{"SeTraslapa", "20000", "40000", "6", "0", "se traslapan"},
        TramoMalo{"DespuesDeUnoAbierto", "90000", nullptr, "8", "0", "sin límite superior"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TablasIsr, FittingAndResizeFollowTheirOwnLayout) {
    w->wf_ajustar_ventana();
    // Widgets have whole pixels, so a width turned back into units is a little off; hence the
    // tolerance of 8 units.
    EXPECT_NEAR(rt::pixelsToUnitsX(w->dw_1->widget()->width()),
                rt::pixelsToUnitsX(w->tabpage_1->width()) - w->ii_holgura_ancho - 10, 8);
    EXPECT_EQ(w->dw_1->widget()->x(), rt::unitsToPixelsX(5));

    // A resize while the window is being fitted changes nothing.
    const QSize tab = w->tab_1->size();
    const QSize lista = w->dw_1->widget()->size();
    // Set by hand to imitate a fitting in progress. It must be cleared again, or the real resize
    // further down would be ignored as well.
    w->ib_ajustando = true;
    w->triggerEvent("resize", {rt::Value(0), rt::Value(4000), rt::Value(2500)});
    w->ib_ajustando = false;
    EXPECT_EQ(w->tab_1->size(), tab);
    EXPECT_EQ(w->dw_1->widget()->size(), lista);

    // The window itself resized: its tab page reflows the lists with the window's own size.
    w->resize(4000, 2500);
    QApplication::processEvents();
    // The expected sizes start from what the widget really measures after the resize, not from the
    // 4000 by 2500 asked for.
    const int ancho = rt::pixelsToUnitsX(w->widget()->width());
    const int alto = rt::pixelsToUnitsY(w->widget()->height());
    EXPECT_EQ(w->tab_1->width(), rt::unitsToPixelsX(ancho - w->ii_holgura_ancho - 85));
    EXPECT_EQ(w->tab_1->height(), rt::unitsToPixelsY(alto - w->ii_holgura_alto - 180));
    // After a resize the list is just 10 units narrower than its page, whereas the fitting above
    // also took off ii_holgura_ancho.
    EXPECT_EQ(w->dw_1->widget()->width(), w->tabpage_1->width() - rt::unitsToPixelsX(10));
}

class TiposDeCuenta : public masters_a::MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(ds.setDataObject("d_tipos_de_cuenta"), 1);
        ds.setTransObject(&tr());
        // Counts the finished updates of the store, which tells one update per added type from a
        // single update for all of them.
        ds.onUpdateEnd = [this](long, long, long) { ++actualizaciones; };
    }
    QStringList ids() {
        QStringList l;
        for (long r = 1; r <= ds.rowCount(); ++r)
            l << ds.getItemString(r, "id_tipo_de_cuenta").toString();
        return l;
    }
    rt::DataStore ds;
    int actualizaciones = 0;
};

TEST_F(TiposDeCuenta, OnlyTheMissingTypesAreAppendedInOrderAndStoredOneByOne) {
    // Three types no demo account uses go; a changed one keeps its name and class.
    ASSERT_EQ(tr().execute("delete from tipos_de_cuenta where id_tipo_de_cuenta in "
                           "('0007', '0014', '0017')"),
              0);
    ASSERT_EQ(tr().execute("update tipos_de_cuenta set nombre = 'Gastos de operación', "
                           "clasificacion = 5 where id_tipo_de_cuenta = '0009'"),
              0);
    tr().commit();
    // The store has to hold the remaining types before the load, which adds just those it lacks:
    // 18 less 3 leaves 15.
    ASSERT_GT(ds.retrieve(), 0);
    const long antes = ds.rowCount();
    const int faltan = 3;
    ASSERT_EQ(antes, 18 - faltan);
    EXPECT_EQ(tipos_de_cuenta_genericos::cargar(ds), 1);
    tr().commit();
    EXPECT_EQ(actualizaciones, faltan);
    EXPECT_EQ(ds.rowCount(), 18);
    // Rows 1 to 15 were there before, so mid(15) gives the appended rows 16 to 18, in code order.
    EXPECT_EQ(ids().mid(int(antes)), (QStringList{"0007", "0014", "0017"}));
    EXPECT_EQ(scalar("select count(*) from tipos_de_cuenta").toInt(), 18);
    EXPECT_EQ(scalar("select nombre from tipos_de_cuenta where id_tipo_de_cuenta = '0017'")
                  .toString(),
              "Otras deudores corrientes");
    // The generic class of '0009' is 6, so the 5 set above proves that the load leaves existing
    // types alone.
    EXPECT_EQ(scalar("select clasificacion from tipos_de_cuenta where id_tipo_de_cuenta = '0009'")
                  .toInt(),
              5);

    // A second time finds them all: nothing inserted, nothing updated.
    EXPECT_EQ(tipos_de_cuenta_genericos::cargar(ds), 1);
    EXPECT_EQ(actualizaciones, faltan);
    EXPECT_EQ(ds.rowCount(), 18);
}

TEST_F(TiposDeCuenta, EmptyStoreGetsTheEighteenWithTheirClasses) {
    // The accounts drop their types first, so that no reference to a type stands in the way of the
    // delete.
    ASSERT_EQ(tr().execute("update cuentas_contables set idf_tipo_de_cuenta = null"), 0);
    ASSERT_EQ(tr().execute("delete from tipos_de_cuenta"), 0);
    tr().commit();
    ASSERT_EQ(ds.retrieve(), 0);
    tipos_de_cuenta_genericos::cargar(ds);
    tr().commit();
    EXPECT_EQ(actualizaciones, 18);
    // Position i belongs to code i + 1 padded to four digits: i = 8 is '0009' with class 6, and i
    // = 17 is '0018' with class 3.
    const int clases[] = {2, 1, 2, 1, 5, 3, 3, 3, 6, 1, 4, 1, 2, 1, 1, 2, 2, 3};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(scalar("select clasificacion from tipos_de_cuenta where id_tipo_de_cuenta = ?",
                         {QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0'))})
                      .toInt(),
                  clases[i])
            << i + 1;
    EXPECT_EQ(scalar("select nombre from tipos_de_cuenta where id_tipo_de_cuenta = '0006'")
                  .toString(),
              "Utilidades del período");
}

// The fiscal-year window offers the same list: one copy, eighteen types, "Gastos" class 6.
TEST_F(TiposDeCuenta, TheFiscalYearWindowLoadsTheSameEighteen) {
    ASSERT_EQ(tr().execute("update cuentas_contables set idf_tipo_de_cuenta = null"), 0);
    ASSERT_EQ(tr().execute("delete from tipos_de_cuenta"), 0);
    tr().commit();
    ASSERT_EQ(ds.retrieve(), 0);
    // The window is never opened; its loader is called directly on the test's store, so the same
    // counter sees its updates.
    w_periodos_fiscales w;
    EXPECT_EQ(w.wf_cargar_tipos_de_cuenta(ds), 1);
    tr().commit();
    EXPECT_EQ(actualizaciones, 18);
    EXPECT_EQ(scalar("select count(*) from tipos_de_cuenta").toInt(), 18);
    EXPECT_EQ(scalar("select clasificacion from tipos_de_cuenta where id_tipo_de_cuenta = '0009'")
                  .toInt(),
              6);
    EXPECT_EQ(
        scalar("select nombre from tipos_de_cuenta where id_tipo_de_cuenta = '0018'").toString(),
        "Patrimonio");
}

} // namespace
