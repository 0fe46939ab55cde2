#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QRadioButton>

#include "companion/core/globals.h"
#include "controls/vo_barra_de_botones.h"
#include "masters/w_reconciliacion.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"
#include "runtime/dw/render.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/keys.h"
#include "tests/periods/periodos_support.h"

namespace {

// The bank account A of a company with documents from January to April 2024: D00001
// (January, reconciled in January), D00002 and D00003 (February and March, not reconciled),
// D00004 (April), D00005 (February, no line on A) and D00006 (January, reconciled in April).
// Reconciling March lists D00001, D00002 and D00003.
class Reconciliacion : public periodos_test::Libros {
protected:
    void SetUp() override {
        Libros::SetUp();
        agregarAno(2024);
        agregarDocumento(mes(2024, 1), {{"A", "100.00"}, {"B", "-100.00"}});
        agregarDocumento(mes(2024, 2), {{"A", "-50.00"}, {"C", "50.00"}});
        agregarDocumento(mes(2024, 3), {{"B", "-200.00"}, {"A", "200.00"}});
        agregarDocumento(mes(2024, 4), {{"A", "10.00"}, {"B", "-10.00"}});
        agregarDocumento(mes(2024, 2), {{"B", "5.00"}, {"C", "-5.00"}});
        agregarDocumento(mes(2024, 1), {{"A", "7.00"}, {"B", "-7.00"}});
        sql("update documentos_contables set idf_periodo_conciliacion = ? "
            "where id_documento_contable = 'D00001'",
            {mes(2024, 1)});
        sql("update documentos_contables set idf_periodo_conciliacion = ? "
            "where id_documento_contable = 'D00006'",
            {mes(2024, 4)});
    }

    void elegir(const QString& cuenta, const QString& periodo) {
        responses.on("w_seleccion_cuenta",
                     [cuenta](rt::Window* v) { rt::closeWithReturn(v, rt::Value(cuenta)); });
        if (!cuenta.isEmpty())
            responses.on("w_seleccion_periodo_mensual", [periodo](rt::Window* v) {
                rt::closeWithReturn(v, rt::Value(periodo));
            });
    }
    w_reconciliacion* abrir(const QString& periodo = mes(2024, 3)) {
        elegir("11", periodo); // account A
        if (rt::open(var, "w_reconciliacion") != 1)
            return nullptr;
        rt::test::processPosted();
        return static_cast<w_reconciliacion*>(var.data());
    }
    long fila(const QString& documento) {
        for (long f = 1; f <= w->dw_1->rowCount(); ++f)
            if (w->dw_1->getItem(f, "id_documento_contable").toString() == documento)
                return f;
        return 0;
    }
    QString periodo(long f) { return w->dw_1->getItem(f, "idf_periodo_conciliacion").toString(); }
    QString marca(long f) { return w->dw_1->getItem(f, "mes_nombre").toString(); }
    QStringList documentos() {
        QStringList r;
        for (long f = 1; f <= w->dw_1->rowCount(); ++f)
            r << w->dw_1->getItem(f, "id_documento_contable").toString();
        return r;
    }
    void tecla(long f, const QString& columna, int vk) {
        w->dw_1->setRow(f);
        w->dw_1->setColumn(columna);
        rt::test::keyClick(w->dw_1->widget(), vk);
        rt::test::processPosted();
    }
    void dobleClic(long f) {
        w->dw_1->setRow(f);
        w->dw_1->setColumn("mes_nombre");
        w->dw_1->triggerEvent("doubleclicked",
                              {rt::Value(0), rt::Value(0), rt::Value(int(f)), rt::Value("mes_nombre")});
    }
    void quitar(long f) {
        w->dw_1->triggerEvent("buttonclicked",
                              {rt::Value(int(f)), rt::Value(0), rt::Value("b_quitar")});
        rt::test::processPosted();
    }

    rt::WindowPtr var;
    w_reconciliacion* w = nullptr;
};

TEST_F(Reconciliacion, ListsTheAccountsDocumentsUpToThePeriodUnderItsTitle) {
    w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), "Marcando documentos A como conciliados el periodo Mes 3 de 2024");
    EXPECT_EQ(documentos(), (QStringList{"D00001", "D00002", "D00003"}));
    EXPECT_EQ(marca(fila("D00001")), "Mes 1 de 2024");
    EXPECT_EQ(w->dw_1->getItem(fila("D00003"), "debe").toString(), "200.00");
    // The periods' drop-down ends with one empty entry.
    rt::DataStore* hijo = w->dw_1->getChild("idf_periodo_conciliacion");
    ASSERT_NE(hijo, nullptr);
    ASSERT_EQ(hijo->rowCount(), 14);
    EXPECT_TRUE(hijo->getItem(14, "id_periodo_mensual").isNull());
    // The bar shows its filter and sort buttons.
    EXPECT_TRUE(w->uo_barra->boton("pb_filtrar")->visible());
    EXPECT_TRUE(w->uo_barra->boton("pb_ordenar")->visible());
}

struct Cancelacion {
    const char* nombre;
    const char* empresa;
    const char* cuenta;
    QStringList pickers;
};

class ReconciliacionCancelada : public Reconciliacion,
                                public ::testing::WithParamInterface<Cancelacion> {};

// Without a company, or with a picker left empty, the window closes and lists nothing.
TEST_P(ReconciliacionCancelada, ClosesTheWindow) {
    const Cancelacion& c = GetParam();
    gs_id_empresa = QString::fromLatin1(c.empresa);
    if (!gs_id_empresa.isEmpty())
        elegir(QString::fromLatin1(c.cuenta), QString());
    rt::open(var, "w_reconciliacion");
    rt::test::processPosted();
    EXPECT_TRUE(var.isNull() || !var->isOpen());
    EXPECT_EQ(responses.opened(), c.pickers);
}

INSTANTIATE_TEST_SUITE_P(
    Picker, ReconciliacionCancelada,
    ::testing::Values(Cancelacion{"SinEmpresa", "", "", {}},
                      Cancelacion{"SinCuenta", "E1", "", {"w_seleccion_cuenta"}},
                      Cancelacion{"SinPeriodo", "E1", "11",
                                  {"w_seleccion_cuenta", "w_seleccion_periodo_mensual"}}),
    [](const auto& i) { return std::string(i.param.nombre); });

// Keypad "*": nothing outside mes_nombre; marks a row that is not reconciled; never replaces a
// period already set, and says how to clear it.
TEST_F(Reconciliacion, KeypadStarMarksOnlyUnreconciledRowsOnTheMark) {
    w = abrir();
    ASSERT_NE(w, nullptr);
    const long d2 = fila("D00002"), d1 = fila("D00001");
    tecla(d2, "numero", rt::vk::Multiply);
    EXPECT_TRUE(w->dw_1->getItem(d2, "idf_periodo_conciliacion").isNull());
    tecla(d2, "mes_nombre", rt::vk::Multiply);
    EXPECT_EQ(periodo(d2), mes(2024, 3));
    EXPECT_EQ(marca(d2), "Mes 3 de 2024");
    dialogs.answer("Para quitar el periodo de conciliación debe oprimir el botón respectivo");
    tecla(d1, "mes_nombre", rt::vk::Multiply);
    EXPECT_EQ(dialogs.count("Alerta"), 1);
    EXPECT_EQ(periodo(d1), mes(2024, 1));
    EXPECT_EQ(marca(d1), "Mes 1 de 2024");
}

// A double-click on the mark clears a reconciled row without asking; the next one marks it with
// the period being reconciled.
TEST_F(Reconciliacion, DoubleClickTogglesTheMark) {
    w = abrir();
    ASSERT_NE(w, nullptr);
    const long d1 = fila("D00001");
    dobleClic(d1);
    EXPECT_TRUE(w->dw_1->getItem(d1, "idf_periodo_conciliacion").isNull());
    EXPECT_TRUE(w->dw_1->getItem(d1, "mes_nombre").isNull());
    dobleClic(d1);
    EXPECT_EQ(periodo(d1), mes(2024, 3));
    EXPECT_EQ(marca(d1), "Mes 3 de 2024");
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Elsewhere than on the mark a double-click does nothing.
    w->dw_1->setColumn("numero");
    w->dw_1->triggerEvent("doubleclicked",
                          {rt::Value(0), rt::Value(0), rt::Value(int(d1)), rt::Value("numero")});
    EXPECT_EQ(periodo(d1), mes(2024, 3));
}

// b_quitar asks first: No keeps the row, Yes clears it, also on a row that was not marked.
TEST_F(Reconciliacion, RemoveButtonAsksAndClears) {
    w = abrir();
    ASSERT_NE(w, nullptr);
    const long d1 = fila("D00001"), d2 = fila("D00002");
    const QString pregunta = "Quitar el periodo de conciliación es una operación delicada";
    dialogs.answer(pregunta, 2);
    quitar(d1);
    EXPECT_EQ(periodo(d1), mes(2024, 1));
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->defaultButton, 2);
    dialogs.answer(pregunta, 1);
    quitar(d1);
    EXPECT_TRUE(w->dw_1->getItem(d1, "idf_periodo_conciliacion").isNull());
    EXPECT_TRUE(w->dw_1->getItem(d1, "mes_nombre").isNull());
    EXPECT_EQ(w->dw_1->getColumnName(), "mes_nombre");
    dialogs.answer(pregunta, 1);
    quitar(d2);
    EXPECT_TRUE(w->dw_1->getItem(d2, "idf_periodo_conciliacion").isNull());
}

// The filters apply when a radio button is clicked: a row marked since stays until the next
// click. Each filter keeps the sort the user chose.
TEST_F(Reconciliacion, RadioFiltersApplyOnClickAndKeepTheSort) {
    w = abrir();
    ASSERT_NE(w, nullptr);
    dialogs.answerSort("numero D");
    w->triggerEvent("ue_boton_ordenar");
    EXPECT_EQ(documentos(), (QStringList{"D00003", "D00002", "D00001"}));
    w->rb_sinmarcar->click();
    EXPECT_EQ(documentos(), (QStringList{"D00003", "D00002"}));
    dobleClic(fila("D00002"));
    EXPECT_EQ(documentos(), (QStringList{"D00003", "D00002"}));
    w->rb_marcados->click();
    EXPECT_EQ(documentos(), (QStringList{"D00002", "D00001"}));
    w->rb_todos->click();
    EXPECT_EQ(documentos(), (QStringList{"D00003", "D00002", "D00001"}));
}

// Without a sort of the user's, going back to all documents brings the list back in its own
// order (date, series, number), not with the rows the filter had hidden at the end.
TEST_F(Reconciliacion, BackToAllTheListIsInDateOrderAgain) {
    w = abrir();
    ASSERT_NE(w, nullptr);
    w->rb_sinmarcar->click();
    EXPECT_EQ(documentos(), (QStringList{"D00002", "D00003"}));
    w->rb_todos->click();
    EXPECT_EQ(documentos(), (QStringList{"D00001", "D00002", "D00003"}));
    w->rb_marcados->click();
    w->rb_todos->click();
    EXPECT_EQ(documentos(), (QStringList{"D00001", "D00002", "D00003"}));
}

// Every value and heading of the list shows whole, with a bank account's full code, a DTE
// series, a long number and six-figure amounts.
TEST_F(Reconciliacion, ShowsEveryValueAndHeadingWhole) {
    sql("update cuentas_contables set cuenta = '110102001' where id_cuenta_contable = 'A'");
    sql("update documentos_contables set serie = 'A1B2C3D4', numero = '100000001' "
        "where id_documento_contable = 'D00002'");
    sql("update detalles_de_diario set debe = 250000, haber = 999999.99 "
        "where idf_documento_contable = 'D00002' and idf_cuenta_contable = 'A'");
    elegir("110102001", mes(2024, 3));
    ASSERT_EQ(rt::open(var, "w_reconciliacion"), 1);
    rt::test::processPosted();
    w = static_cast<w_reconciliacion*>(var.data());
    ASSERT_EQ(w->dw_1->rowCount(), 3);
    rt::Renderer& r = w->dw_1->renderer();
    QStringList cortados;
    for (const rt::RenderObject& o : r.objects()) {
        const bool valor = o.band == "detail" && o.type == "column";
        const bool titulo = o.band == "header" && o.type == "text";
        if (!valor && !titulo)
            continue;
        for (long f = 1; f <= (valor ? w->dw_1->rowCount() : 1); ++f) {
            if (!r.isVisible(o.index, f))
                continue;
            const QString texto = r.displayText(o.index, f);
            if (QFontMetricsF(r.font(o.index, f)).horizontalAdvance(texto) + 4 > o.rect.width())
                cortados << o.name + ": " + texto;
        }
    }
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(", ").toStdString();
}

// The bar's insert and delete change nothing here.
TEST_F(Reconciliacion, InsertAndDeleteDoNothing) {
    w = abrir();
    ASSERT_NE(w, nullptr);
    w->dw_1->setRow(1);
    w->triggerEvent("ue_boton_insertar");
    w->triggerEvent("ue_boton_eliminar");
    rt::test::processPosted();
    EXPECT_EQ(w->dw_1->rowCount(), 3);
    EXPECT_EQ(w->dw_1->modifiedCount(), 0);
    EXPECT_EQ(w->dw_1->deletedCount(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The save stores only the documents' reconciliation period; a new retrieval shows the marks.
TEST_F(Reconciliacion, MarksAreSavedAndReadBack) {
    w = abrir();
    ASSERT_NE(w, nullptr);
    dobleClic(fila("D00001"));
    tecla(fila("D00002"), "mes_nombre", rt::vk::Multiply);
    ASSERT_EQ(w->wf_salvar(), 1);
    EXPECT_TRUE(scalar("select idf_periodo_conciliacion from documentos_contables "
                       "where id_documento_contable = 'D00001'")
                    .isNull());
    EXPECT_EQ(scalar("select idf_periodo_conciliacion from documentos_contables "
                     "where id_documento_contable = 'D00002'")
                  .toString(),
              mes(2024, 3));
    EXPECT_EQ(scalar("select count(*) from documentos_contables where numero = '2' and "
                     "idf_periodo_mensual = ?",
                     {mes(2024, 2)})
                  .toInt(),
              1);
    elegir("11", mes(2024, 3));
    w->triggerEvent("ue_boton_recuperar");
    rt::test::processPosted();
    EXPECT_TRUE(w->dw_1->getItem(fila("D00001"), "idf_periodo_conciliacion").isNull());
    EXPECT_EQ(marca(fila("D00002")), "Mes 3 de 2024");
}

// A save the database refuses answers -1, not 1, and keeps the marks pending.
TEST_F(Reconciliacion, RefusedSaveIsNotReportedAsSaved) {
    w = abrir();
    ASSERT_NE(w, nullptr);
    w->is_id_periodo_conciliacion = "NO-EXISTE";
    const long d2 = fila("D00002");
    w->wf_marcar(d2);
    dialogs.allow("Error de base de datos").allow("Error al guardar");
    EXPECT_EQ(w->dw_1->triggerEvent("ue_salvar").toInt(), -1);
    EXPECT_EQ(w->dw_1->modifiedCount(), 1);
    EXPECT_TRUE(scalar("select idf_periodo_conciliacion from documentos_contables "
                       "where id_documento_contable = 'D00002'")
                    .isNull());
}

} // namespace
