/*
 * Opens the report parameter form over a list built by each test, works it through keys, buttons
 * and events, and checks what comes back. `abrir` registers a handler under the form's name and
 * then opens it; the handler runs while the form is open and has to close it. Pickers opened from
 * the form are answered by further handlers, which must be registered before the key or button
 * that needs them. Accepting writes the values into the list, where of_valor(n) follows the order
 * in which the parameters were added. The company globals feed the form's initial values, so a
 * test changes them before calling `abrir`.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "companion/core/globals.h"
#include "dialogs/w_seleccion_base.h"
#include "dialogs/w_seleccion_fecha.h"
#include "dialogs/wp_basica.h"
#include "controls/u_ddcal.h"
#include "reports/framework/n_parametros_de_reportes.h"
#include "runtime/core/datetime.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/keys.h"
#include "tests/dialogs/dialogs_support.h"

namespace {

using rt::Value;

class WpBasica : public dialogs_test::DemoBooks {
protected:
    // Opens the form for the list; `mientras` acts on it while it is open and must close it.
    void abrir(n_parametros_de_reportes& lista, std::function<void(wp_basica*)> mientras) {
        // The callback is captured by reference, which holds because it is used only while the
        // open call below is running. A failed ASSERT in here leaves the lambda, not the test.
        responses.on("wp_basica", [&](rt::Window* w) {
            auto* form = dynamic_cast<wp_basica*>(w);
            ASSERT_NE(form, nullptr);
            mientras(form);
        });
        rt::WindowPtr var;
        ASSERT_EQ(rt::openWithParm(var, rt::PowerObject(&lista), "wp_basica"), 1);
    }
    // Reads the object left in the shared message when the form closes: the list itself after
    // accepting, null after cancelling. Pickers receive their parameters through the same message,
    // so call this once `abrir` is back.
    n_parametros_de_reportes* devuelto() {
        return rt::message().powerObjectParm.as<n_parametros_de_reportes>();
    }
    // Finds a month's key by the legal fiscal year and the month's position in it, within the
    // current company, so that expected values need no fixed keys.
    static QString periodo(int ano, int correlativo) {
        return scalar("select pm.id_periodo_mensual from periodos_mensuales pm join "
                      "periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
                      "where pa.idf_empresa = ? and pa.ano_fiscal_legal = ? and pm.correlativo = ?",
                      {Value(empresa()), Value(ano), Value(correlativo)})
            .toString();
    }
    // A picker answers the key of the row it is left on.
    void elegirFila(const QString& clase, long fila, QString* parm = nullptr,
                    QString* clave = nullptr) {
        // Captures by copy because the handler runs after elegirFila has returned. The two
        // pointers are copied as pointers, so what they point to must outlive the opening of the
        // picker.
        responses.on(clase, [=](rt::Window* w) {
            auto* p = dynamic_cast<w_seleccion_base*>(w);
            ASSERT_NE(p, nullptr);
            if (parm)
                *parm = p->parametro();
            ASSERT_GE(p->dw_1->rowCount(), fila) << qPrintable(clase);
            p->dw_1->setRow(fila);
            // The key is the first column of the chosen row. It has to be read before wf_aceptar,
            // which closes the picker.
            if (clave)
                *clave = p->dw_1->getItem(fila, 1).toString().trimmed();
            p->wf_aceptar();
        });
    }
    // F2 acts on the current column, so the cursor is placed first. Function key codes are
    // consecutive, which makes F1 + 1 the code of F2.
    void pulsarF2(wp_basica* f, const QString& columna) {
        ASSERT_EQ(f->dw_1->setColumn(columna), 1) << qPrintable(columna);
        rt::test::keyClick(f->dw_1->widget(), rt::vk::F1 + 1);
    }
};

// Covers the form's initial values in one pass: most parameters are added with an empty value, and
// the checks after accepting show what the form put in each. Position matters, since of_valor(3)
// is cuenta_inicial only because it was the third one added.
TEST_F(WpBasica, LaysOutTheListAndReadsRowOneBackOnAccept) {
    n_parametros_de_reportes lista;
    lista.of_set_titulo("Todos los asientos");
    lista.of_agregar_parametro("periodo_inicio", "");
    lista.of_agregar_parametro_con_titulo("fecha_inicio", "01/03/2024", "Desde el día");
    lista.of_agregar_parametro("cuenta_inicial", "");
    lista.of_agregar_parametro("cuenta_final", "");
    lista.of_agregar_parametro("nivel", "");
    lista.of_agregar_parametro("moneda", "USD");
    lista.of_agregar_parametro("nit", "");
    // The quotes inside the caption must survive being set as a text property; describe has to
    // give the caption back whole.
    lista.of_agregar_parametro_con_titulo("folio", "7", "Folio de 'inicio'");
    lista.of_agregar_parametro("excluir_cierres", "S");
    lista.of_agregar_parametro("ano", "");
    QString titulo;
    abrir(lista, [&](wp_basica* f) {
        titulo = f->title();
        EXPECT_EQ(f->dw_1->rowCount(), 1);
        EXPECT_EQ(f->dw_1->describe("sucursal.protect"), "1"); // not asked: protected
        EXPECT_EQ(f->dw_1->describe("nit.protect"), "0");
        EXPECT_EQ(f->dw_1->describe("t_fecha_inicio.text"), "Desde el día");
        EXPECT_EQ(f->dw_1->describe("t_folio.text"), "Folio de 'inicio'");
        EXPECT_EQ(f->dw_1->describe("t_nit.text"), "NIT"); // no caption: its own label
        EXPECT_EQ(f->dw_1->describe("t_nit.font.weight"), "700");
        EXPECT_EQ(f->dw_1->describe("libro.background.color"), "13434879");
        f->pb_aceptar->click();
    });
    EXPECT_EQ(titulo, "Reporte 'Todos los asientos'");
    ASSERT_EQ(devuelto(), &lista); // the very object the report handed over
    // The list was given no period, and the form falls back on the first month of 2024.
    EXPECT_EQ(lista.of_valor(1).toString(), periodo(2024, 1)); // no period of today's month
    EXPECT_EQ(lista.of_valor(2).toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(lista.of_valor(3).toString(),
              scalar("select min(cuenta) from cuentas_contables where idf_empresa = ?",
                     {Value(empresa())})
                  .toString()
                  .trimmed());
    EXPECT_EQ(lista.of_valor(4).toString(),
              scalar("select max(cuenta) from cuentas_contables where idf_empresa = ?",
                     {Value(empresa())})
                  .toString()
                  .trimmed());
    // The type is checked as well as the number: nivel comes back as an integer although it was
    // added as text.
    EXPECT_EQ(lista.of_valor(5).type(), Value::Type::Int32);
    EXPECT_EQ(lista.of_valor(5).toInt(), 5);
    EXPECT_EQ(lista.of_valor(6).toString(), "GTQ"); // the company's currency wins
    // A field left empty comes back as a null that still carries the string type, not as an empty
    // string.
    EXPECT_TRUE(lista.of_valor(7).isNull());
    EXPECT_EQ(lista.of_valor(7).type(), Value::Type::String);
    EXPECT_EQ(lista.of_valor(8).toInt(), 7);
    EXPECT_EQ(lista.of_valor(9).toString(), "S");
    // Takes the company's latest year, hence the descending order in the query.
    EXPECT_EQ(lista.of_valor(10).toString(),
              scalar("select first 1 id_periodo_anual from periodos_anuales where idf_empresa = ? "
                     "order by ano desc",
                     {Value(empresa())})
                  .toString());
    EXPECT_TRUE(lista.of_valor(11).isNull()); // beyond the list
}

// The parameter has an initial value, yet of_valor(1) is null after cancelling: values reach the
// list only when the form is accepted.
TEST_F(WpBasica, CancelReturnsNoObjectAndReadsNothing) {
    n_parametros_de_reportes lista;
    lista.of_agregar_parametro("nit", "1234567-8");
    abrir(lista, [&](wp_basica* f) { f->pb_cancelar->click(); });
    EXPECT_EQ(devuelto(), nullptr);
    EXPECT_TRUE(lista.of_valor(1).isNull());
}

TEST_F(WpBasica, AcceptWithARefusedEditKeepsTheFormOpen) {
    n_parametros_de_reportes lista;
    lista.of_agregar_parametro("fecha_final", "");
    dialogs.allow("");
    bool abierta = false;
    abrir(lista, [&](wp_basica* f) {
        ASSERT_EQ(f->dw_1->setColumn("fecha_final"), 1);
        // setText leaves the text pending in the edit. It is checked only when the accept button
        // tries to take it, and 13 is no month.
        f->dw_1->setText("45/13/2024");
        f->pb_aceptar->click();
        // The state is read between the two clicks, because the cancel that follows closes the
        // form in either case.
        abierta = f->isOpen();
        f->pb_cancelar->click();
    });
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(lista.of_valor(1).isNull());
}

TEST_F(WpBasica, CurrencyOfAnEmptyCompanyTextIsEscapedAndListsFollowTheCompany) {
    // A quote in a value pasted into a Modify must not cut the expression.
    gs_moneda_empresa = QStringLiteral("Q'X");
    n_parametros_de_reportes lista;
    lista.of_agregar_parametro("moneda", "");
    lista.of_agregar_parametro("sucursal", "");
    lista.of_agregar_parametro("documento", "");
    abrir(lista, [&](wp_basica* f) { f->pb_aceptar->click(); });
    EXPECT_EQ(lista.of_valor(1).toString(), "Q'X");
    // The expected branch is the first by name and the expected document the first by
    // abbreviation, not the lowest keys; both are limited to the company.
    EXPECT_EQ(
        lista.of_valor(2).toString(),
        scalar("select first 1 id_sucursal from sucursales where idf_empresa = ? order by sucursal",
               {Value(empresa())})
            .toString());
    EXPECT_EQ(lista.of_valor(3).toString(),
              scalar("select first 1 id_documento from documentos where idf_empresa = ? order by "
                     "abreviatura",
                     {Value(empresa())})
                  .toString());
}

// Adds a year and a month for today, so the test does not depend on the date it runs. Both period
// fields must then choose PM-HOY over the fallback seen in the first test.
TEST_F(WpBasica, PeriodOfTodaysYearAndMonthIsPreferred) {
    const QDate hoy = rt::today();
    ASSERT_EQ(
        tr().execute("insert into periodos_anuales (id_periodo_anual, idf_empresa, ano, "
                     "ano_fiscal_legal) values ('PA-HOY', ?, ?, ?)",
                     {Value(empresa()), Value(QString::number(hoy.year())), Value(hoy.year())}),
        0)
        << qPrintable(tr().sqlErrText());
    // The month row hangs from the year inserted above, so the order of the two inserts matters.
    // mes holds the first day of the month, and correlativo is its number.
    ASSERT_EQ(tr().execute("insert into periodos_mensuales (id_periodo_mensual, "
                           "idf_periodo_anual, correlativo, mes, nombre) values ('PM-HOY', "
                           "'PA-HOY', ?, ?, 'Este mes')",
                           {Value(hoy.month()), Value(QDate(hoy.year(), hoy.month(), 1))}),
              0)
        << qPrintable(tr().sqlErrText());
    n_parametros_de_reportes lista;
    lista.of_agregar_parametro("periodo_inicio", "");
    lista.of_agregar_parametro("periodo_final", "");
    long filaInicio = 0, filaFinal = 0;
    abrir(lista, [&](wp_basica* f) {
        // The drop-down lists must also stand on the chosen row, not just show its key. Both are
        // filled alike, so the row number has to be the same and above zero.
        filaInicio = f->dw_1->getChild("periodo_inicio")->getRow();
        filaFinal = f->dw_1->getChild("periodo_final")->getRow();
        f->pb_aceptar->click();
    });
    EXPECT_EQ(lista.of_valor(1).toString(), "PM-HOY");
    EXPECT_EQ(lista.of_valor(2).toString(), "PM-HOY");
    EXPECT_GT(filaInicio, 0);
    EXPECT_EQ(filaInicio, filaFinal);
}

TEST_F(WpBasica, CompanyWithoutPeriodsOrBranchesGetsNoInitialValue) {
    // No row in the books belongs to this company, so the queries behind the initial values find
    // nothing.
    gs_id_empresa = QStringLiteral("NO-EXISTE");
    n_parametros_de_reportes lista;
    lista.of_agregar_parametro("periodo_inicio", "");
    lista.of_agregar_parametro("sucursal", "");
    lista.of_agregar_parametro("cuenta_inicial", "");
    long filasSucursal = 0;
    abrir(lista, [&](wp_basica* f) {
        filasSucursal = f->dw_1->getChild("sucursal")->rowCount();
        f->pb_aceptar->click();
    });
    EXPECT_EQ(filasSucursal, 1); // the one empty row
    // Going through toString accepts a null and an empty text alike; what matters is that no key
    // of another company slips in.
    EXPECT_TRUE(lista.of_valor(1).toString().isEmpty());
    EXPECT_TRUE(lista.of_valor(2).toString().isEmpty());
    EXPECT_TRUE(lista.of_valor(3).toString().isEmpty());
}

struct NivelesCase {
    const char* name;
    int niveles;
    // Entries are separated by slashes, and each is a label, a tab and its value.
    const char* lista; // describe("nivel.values")
};

class Niveles : public WpBasica, public ::testing::WithParamInterface<NivelesCase> {};

// With 4 or 2 levels the list is rebuilt from the deepest level down to 1. With 1 or 7 the form's
// own list of five stays, in ascending order.
TEST_P(Niveles, LevelListFollowsTheCompanysLevels) {
    const NivelesCase& c = GetParam();
    gi_niveles_cuenta = c.niveles;
    n_parametros_de_reportes lista;
    lista.of_agregar_parametro("nivel", "");
    QString valores;
    abrir(lista, [&](wp_basica* f) {
        valores = f->dw_1->describe("nivel.values");
        f->pb_aceptar->click();
    });
    EXPECT_EQ(valores, QString::fromUtf8(c.lista));
    // The initial value follows the company even when the list does not: with 7 levels the list
    // ends at 5, and the answer is still 7.
    EXPECT_EQ(lista.of_valor(1).toInt(), c.niveles);
}

INSTANTIATE_TEST_SUITE_P(
    WpBasica, Niveles,
    ::testing::Values(NivelesCase{"cuatro", 4, "Nivel 4\t4/Nivel 3\t3/Nivel 2\t2/Nivel 1\t1"},
                      NivelesCase{"dos", 2, "Nivel 2\t2/Nivel 1\t1"},
                      NivelesCase{"uno_deja_la_lista_propia", 1,
                                  "Nivel 1\t1/Nivel 2\t2/Nivel 3\t3/Nivel 4\t4/Nivel 5\t5"},
                      NivelesCase{"siete_deja_la_lista_propia", 7,
                                  "Nivel 1\t1/Nivel 2\t2/Nivel 3\t3/Nivel 4\t4/Nivel 5\t5"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- F2 pickers ---------------------------------------------------------------------------------

struct PickerCase {
    const char* name;
    const char* columna;
    const char* clase;
    // "$empresa" stands for the current company's key, which is put in when the test runs.
    const char* parametro; // what the picker received
    bool tab;              // the cursor moved on
};

class Pickers : public WpBasica, public ::testing::WithParamInterface<PickerCase> {};

// The handler accepts row 2 and keeps its key, which must then come back as the parameter's value.
// The opened windows are compared as a whole list, so an extra picker would fail the test.
TEST_P(Pickers, F2OpensThePickerAndWritesItsAnswer) {
    const PickerCase& c = GetParam();
    n_parametros_de_reportes lista;
    lista.of_agregar_parametro(c.columna, "");
    // These two are never read back. They are asked for because fields that are not asked for are
    // protected, and the cursor needs an open field to move to.
    lista.of_agregar_parametro("titulo", "");
    lista.of_agregar_parametro("archivo", "");
    QString parm, clave;
    elegirFila(c.clase, 2, &parm, &clave);
    QString columnaDespues;
    abrir(lista, [&](wp_basica* f) {
        pulsarF2(f, c.columna);
        // Read before accepting, while the cursor is still where the picker's answer left it.
        columnaDespues = f->dw_1->getColumnName();
        f->pb_aceptar->click();
    });
    EXPECT_EQ(responses.opened(), (QStringList{"wp_basica", c.clase}));
    EXPECT_EQ(parm, QString::fromUtf8(c.parametro).replace("$empresa", empresa()));
    EXPECT_FALSE(clave.isEmpty());
    EXPECT_EQ(lista.of_valor(1).toString(), clave);
    EXPECT_EQ(columnaDespues != c.columna, c.tab);
}

// The last case differs from the others: documento takes the answer but keeps the cursor. The
// account picker is the only one here that receives a fixed letter.
INSTANTIATE_TEST_SUITE_P(
    WpBasica, Pickers,
    ::testing::Values(
        PickerCase{"documento_contable", "documento_contable", "w_seleccion_documento_contable",
                   "$empresa", true},
        PickerCase{"periodo_inicio", "periodo_inicio", "w_seleccion_periodo_mensual", "", true},
        PickerCase{"periodo_final", "periodo_final", "w_seleccion_periodo_mensual", "", true},
        PickerCase{"cuenta_final_tambien_A", "cuenta_final", "w_seleccion_cuenta", "A", true},
        PickerCase{"nit", "nit", "w_seleccion_nit", "", true},
        PickerCase{"tipo_de_documento_sin_tab", "documento", "w_seleccion_tipo_documento", "",
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// The row Enter would take stands out, and follows the arrow keys.
TEST_F(WpBasica, ThePickersCurrentRowStandsOutAsTheKeysMoveIt) {
    n_parametros_de_reportes lista;
    lista.of_agregar_parametro("periodo_inicio", "");
    QList<bool> marcadas;
    long antes = 0, despues = 0;
    responses.on("w_seleccion_periodo_mensual", [&](rt::Window* w) {
        auto* p = dynamic_cast<w_seleccion_base*>(w);
        ASSERT_NE(p, nullptr);
        // Down needs a row below the current one, so the test first makes sure that the list is
        // long enough.
        ASSERT_GT(p->dw_1->rowCount(), 2);
        antes = p->dw_1->getRow();
        marcadas << p->dw_1->isSelected(antes);
        rt::test::keyClick(p->dw_1->widget(), rt::vk::Down);
        despues = p->dw_1->getRow();
        // The new row must be marked and the old one cleared, which gives true, true, false
        // together with the first reading; a selection that merely grew would end in true.
        marcadas << p->dw_1->isSelected(despues) << p->dw_1->isSelected(antes);
        p->wf_cancelar();
    });
    abrir(lista, [&](wp_basica* f) {
        pulsarF2(f, "periodo_inicio");
        f->pb_cancelar->click();
    });
    EXPECT_EQ(despues, antes + 1);
    EXPECT_EQ(marcadas, (QList<bool>{true, true, false}));
}

// Three key presses, of which only F2 on nit may open a picker. As that picker is cancelled, both
// the value and the cursor must stay as they were.
TEST_F(WpBasica, F2ElsewhereOrAnotherKeyOpensNothingAndCancelledPickerChangesNothing) {
    n_parametros_de_reportes lista;
    lista.of_agregar_parametro("moneda", "");
    lista.of_agregar_parametro("nit", "1234567-8");
    responses.on("w_seleccion_nit",
                 [](rt::Window* w) { static_cast<w_seleccion_base*>(w)->wf_cancelar(); });
    abrir(lista, [&](wp_basica* f) {
        pulsarF2(f, "moneda");
        ASSERT_EQ(f->dw_1->setColumn("nit"), 1);
        rt::test::keyClick(f->dw_1->widget(), rt::vk::F1 + 2); // F3
        pulsarF2(f, "nit");
        EXPECT_EQ(f->dw_1->getColumnName(), "nit");
        f->pb_aceptar->click();
    });
    // Exactly two windows: F2 on moneda or F3 on nit would have added a third.
    EXPECT_EQ(responses.opened(), (QStringList{"wp_basica", "w_seleccion_nit"}));
    EXPECT_EQ(lista.of_valor(2).toString(), "1234567-8");
}

TEST_F(WpBasica, F2InArchivoWritesTheChosenPathAndStays) {
    n_parametros_de_reportes lista;
    lista.of_agregar_parametro_archivo("archivo", "", "Archivo XLS de la SAT",
                                       "Archivos XLS (*.XLS),*.XLS");
    // The answer is tied to the dialog's title, so it also checks that the parameter's title
    // reaches the file dialog.
    dialogs.answerFile("Archivo XLS de la SAT", "/tmp/sat/compras.xls");
    abrir(lista, [&](wp_basica* f) {
        pulsarF2(f, "archivo");
        EXPECT_EQ(f->dw_1->getColumnName(), "archivo");
        f->pb_aceptar->click();
    });
    EXPECT_EQ(lista.of_valor(1).toString(), "/tmp/sat/compras.xls");
}

// One answer from the date picker, and the date that the form should hold afterwards.
struct FechaCase {
    const char* name;
    const char* respuesta;
    const char* guardada; // "" = unchanged (15/03/2024)
};

class FechaF2 : public WpBasica, public ::testing::WithParamInterface<FechaCase> {};

TEST_P(FechaF2, DatePickerGetsTheShownDateAndAnswersFrom1902On) {
    const FechaCase& c = GetParam();
    n_parametros_de_reportes lista;
    lista.of_agregar_parametro("fecha_inicio", "15/03/2024");
    lista.of_agregar_parametro("fecha_final", "");
    QString parm;
    responses.on("w_seleccion_fecha", [&](rt::Window* w) {
        parm = rt::message().stringParm;
        // Closes the picker with a ready text instead of using its calendar, which allows answers
        // that a calendar could not give, such as a word.
        rt::closeWithReturn(w, Value(QString::fromUtf8(c.respuesta)));
    });
    abrir(lista, [&](wp_basica* f) {
        pulsarF2(f, "fecha_inicio");
        f->pb_aceptar->click();
    });
    // The parameter joins the field's label and its current date with a semicolon.
    EXPECT_EQ(parm, "Fecha de inicio;15/03/2024");
    const QString esperada = *c.guardada ? QString::fromUtf8(c.guardada) : "15/03/2024";
    EXPECT_EQ(rt::formatDate(lista.of_valor(1).toDate()), esperada);
}

// 1902 is the first year taken: 01/01/1902 is stored, while 01/01/1901 is dropped like a text that
// is no date or an empty answer, and the field keeps 15/03/2024.
INSTANTIATE_TEST_SUITE_P(
    WpBasica, FechaF2,
    ::testing::Values(FechaCase{"elegida", "31/03/2024", "31/03/2024"},
                      FechaCase{"ano_1902_se_toma", "01/01/1902", "01/01/1902"},
                      FechaCase{"ano_1901_se_ignora", "01/01/1901", ""},
                      FechaCase{"texto_que_no_es_fecha", "mañana", ""}, FechaCase{"nada", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the real picker window here, setting the date in its calendar control before accepting, so
// the answer passes through the picker's own code.
TEST_F(WpBasica, RealDatePickerAnswersTheCalendarsDate) {
    n_parametros_de_reportes lista;
    lista.of_agregar_parametro("fecha_final", "");
    QString caption;
    responses.on("w_seleccion_fecha", [&](rt::Window* w) {
        auto* p = static_cast<w_seleccion_fecha*>(w);
        caption = p->caption();
        EXPECT_EQ(p->fecha(), rt::today()); // no date in the field: today
        p->uo_fecha->uf_fijar_fecha(QDate(2024, 6, 30));
        p->wf_aceptar();
    });
    abrir(lista, [&](wp_basica* f) {
        // Fires the button's event directly with the button's name; no column is made current
        // beforehand.
        f->dw_1->triggerEvent("buttonclicked", {Value(1), Value(0), Value("b_fecha_final")});
        f->pb_aceptar->click();
    });
    EXPECT_EQ(caption, ""); // null parameter: no caption
    EXPECT_EQ(lista.of_valor(1).toDate(), QDate(2024, 6, 30));
}

// --- period and date buttons, the period rule ---------------------------------------------------

TEST_F(WpBasica, PeriodButtonWritesEvenAProtectedColumnWithoutMovingTheCursor) {
    // Only nit is asked for, so both period columns are protected, and the button must write all
    // the same.
    n_parametros_de_reportes lista;
    lista.of_agregar_parametro("nit", "");
    QString clave;
    elegirFila("w_seleccion_periodo_mensual", 3, nullptr, &clave);
    QString inicio, final_;
    abrir(lista, [&](wp_basica* f) {
        ASSERT_EQ(f->dw_1->setColumn("nit"), 1);
        inicio = f->dw_1->getItem(1, "periodo_inicio").toString();
        f->dw_1->triggerEvent("buttonclicked", {Value(1), Value(0), Value("b_periodo_final")});
        EXPECT_EQ(f->dw_1->getColumnName(), "nit");
        final_ = f->dw_1->getItem(1, "periodo_final").toString();
        // Only the column named by the button may change; the start period keeps the value read
        // before the event.
        EXPECT_EQ(f->dw_1->getItem(1, "periodo_inicio").toString(), inicio);
        f->pb_cancelar->click();
    });
    EXPECT_EQ(final_, clave);
}

struct ProtectCase {
    const char* name;
    // Either a plain value or a default followed by a tab and an expression.
    const char* protect;
    bool abre;
};

class DateButtonProtect : public WpBasica, public ::testing::WithParamInterface<ProtectCase> {};

TEST_P(DateButtonProtect, ProtectedDateIgnoresItsButton) {
    const ProtectCase& c = GetParam();
    n_parametros_de_reportes lista;
    lista.of_agregar_parametro("fecha_inicio", "01/02/2024");
    lista.of_agregar_parametro("nit", "");
    QString parm;
    // The handler is registered only when the picker is expected to open.
    if (c.abre)
        responses.on("w_seleccion_fecha", [&](rt::Window* w) {
            parm = rt::message().stringParm;
            rt::closeWithReturn(w, Value("29/02/2024"));
        });
    QString columna;
    abrir(lista, [&](wp_basica* f) {
        // Changed after opening, because the form sets the protection of its columns itself when
        // it lays out the list.
        f->dw_1->modify(QString("fecha_inicio.protect='%1'").arg(QString::fromUtf8(c.protect)));
        ASSERT_EQ(f->dw_1->setColumn("nit"), 1);
        f->dw_1->triggerEvent("buttonclicked", {Value(1), Value(0), Value("b_fecha_inicio")});
        columna = f->dw_1->getColumnName();
        f->pb_aceptar->click();
    });
    EXPECT_EQ(responses.opened().contains("w_seleccion_fecha"), c.abre);
    // The two dates tell the outcomes apart: 29/02/2024 can only come from the picker, and
    // 01/02/2024 is what the list brought in.
    EXPECT_EQ(lista.of_valor(1).toDate(), c.abre ? QDate(2024, 2, 29) : QDate(2024, 2, 1));
    if (c.abre) {
        EXPECT_EQ(parm, "Fecha de inicio;01/02/2024");
        EXPECT_NE(columna, "fecha_inicio"); // Tab moved on from the date
    }
}

// In the last two cases the default and the expression disagree, and the default decides.
// "1\tif(isrownew(), 0, 0)" always evaluates to 0, yet the button stays without effect.
INSTANTIATE_TEST_SUITE_P(
    WpBasica, DateButtonProtect,
    ::testing::Values(ProtectCase{"abierta", "0", true}, ProtectCase{"protegida", "1", false},
                      ProtectCase{"expresion_por_defecto_1", "1\tif(isrownew(), 0, 0)", false},
                      ProtectCase{"expresion_por_defecto_0", "0\tif(isrownew(), 1, 1)", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WpBasica, NewStartPeriodFillsOnlyAnEmptyEndPeriod) {
    n_parametros_de_reportes lista;
    lista.of_agregar_parametro("periodo_inicio", "");
    lista.of_agregar_parametro("periodo_final", "");
    abrir(lista, [&](wp_basica* f) {
        ASSERT_EQ(f->dw_1->setColumn("periodo_inicio"), 1);
        // The form fills both periods when it opens, so the end period is emptied first to reach
        // the case under test.
        f->dw_1->setItem(1, "periodo_final", Value::null(Value::Type::String));
        f->dw_1->triggerEvent("itemchanged", {Value(1), Value("periodo_inicio"), Value("P-A")});
        EXPECT_EQ(f->dw_1->getItem(1, "periodo_final").toString(), "P-A");
        // The end period now holds P-A, so a second change of the start must leave it alone.
        f->dw_1->triggerEvent("itemchanged", {Value(1), Value("periodo_inicio"), Value("P-B")});
        EXPECT_EQ(f->dw_1->getItem(1, "periodo_final").toString(), "P-A"); // kept
        // The rule works one way only: with the start emptied, a change of the end period does not
        // fill it.
        f->dw_1->setItem(1, "periodo_inicio", Value::null(Value::Type::String));
        ASSERT_EQ(f->dw_1->setColumn("periodo_final"), 1);
        f->dw_1->triggerEvent("itemchanged", {Value(1), Value("periodo_final"), Value("P-C")});
        EXPECT_TRUE(f->dw_1->getItem(1, "periodo_inicio").isNull());
        f->pb_cancelar->click();
    });
}

TEST_F(WpBasica, EnterMovesToTheNextFieldAndNeverAccepts) {
    n_parametros_de_reportes lista;
    lista.of_agregar_parametro("nit", "");
    lista.of_agregar_parametro("titulo", "");
    bool abierta = false;
    abrir(lista, [&](wp_basica* f) {
        ASSERT_EQ(f->dw_1->setColumn("nit"), 1);
        // Enter must act as a move between fields. The form's state is read before the cancel
        // below, which would close it anyway.
        rt::test::keyClick(f->dw_1->widget(), rt::vk::Enter);
        EXPECT_NE(f->dw_1->getColumnName(), "nit");
        abierta = f->isOpen();
        f->pb_cancelar->click();
    });
    EXPECT_TRUE(abierta);
}

// Typing right after the form opens goes into the first field the report asks, whichever
// column comes first in the form.
TEST_F(WpBasica, TypingAtOpenGoesIntoTheFirstFieldAsked) {
    n_parametros_de_reportes lista;
    lista.of_agregar_parametro("fecha_inicio", "");
    lista.of_agregar_parametro("fecha_final", "");
    QString columna;
    Value escrito;
    abrir(lista, [&](wp_basica* f) {
        // The column is read without any setColumn before it, so it is the one the form itself
        // chose on opening.
        columna = f->dw_1->getColumnName();
        QTest::keyClicks(f->dw_1->editWidget(), "02/02/2024");
        // The typed text stays in the edit until acceptText moves it into the row, and getItem
        // reads the row.
        f->dw_1->acceptText();
        escrito = f->dw_1->getItem(1, "fecha_inicio");
        f->pb_cancelar->click();
    });
    EXPECT_EQ(columna.toStdString(), "fecha_inicio");
    EXPECT_EQ(escrito.toDate(), QDate(2024, 2, 2));
}

} // namespace
