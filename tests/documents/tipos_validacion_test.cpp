/*
 * Tests of the document-type window through its two lists, dw_1 with the types and dw_2 with their
 * usage settings. Most tests place the cursor on a type found by its abbreviation, type or send an
 * event, and then read the stored columns back. Boxes and chooser windows are answered by
 * responders that must be registered before the action, because they open while it is still
 * running. The tables of cases cover the item rules, the colour chooser and the account chooser;
 * single tests cover the cursor, the page shown and the scrolling of the two lists.
 */
#include <gtest/gtest.h>

#include <QTabWidget>

#include "companion/core/globals.h"
#include "documents/w_documentos.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/keys.h"
#include "tests/documents/tipos_support.h"

namespace {

class TiposAbiertos : public tipos::TiposAbiertosTest {
protected:
    // Puts the cursor on the type's row.
    long en(const QString& abreviatura) {
        // An abbreviation that is missing gives row 0, so the types named in the tests must exist
        // in the demo books.
        const long r = fila(w->dw_1, abreviatura);
        w->dw_1->setRow(r);
        return r;
    }
    QString banco() {
        // The bank account's key is looked up by company and currency, so the cases need not carry
        // a fixed key.
        return scalar("select id_cuentabancaria from cuentas_bancarias where idf_empresa = ? and "
                      "idf_moneda = 'GTQ'",
                      {demo})
            .toString();
    }
};

// A typed value of one column of a type's row: whether it is taken, the question's answer when
// one is asked, and what the row holds afterwards.
struct Regla {
    const char* name;
    const char* tipo; // the row's abbreviation
    const char* columna;
    // The bank case holds a placeholder here, because the key can be read only once the database
    // is up, after the table of cases is built.
    QString escrito;
    int respuesta; // 0: no box expected; otherwise the box's title and the answer
    const char* titulo;
    const char* leida; // the column read afterwards
    // The IVA placeholder stands for the key of account 210101001 and is likewise resolved when
    // the check runs.
    QString esperado;  // its value; "<null>" for null
};

class Validacion : public TiposAbiertos, public ::testing::WithParamInterface<Regla> {};

// Each case types one value and reads one column, often a different one, so a rule's side effects
// are tested apart. For example, typing 3 into forma_que_afecta_iva on PD is checked once for ND
// in nombre_corto and once for -1 in signo_contable.
TEST_P(Validacion, TypedValueCompletesOrKeepsTheRow) {
    const Regla& c = GetParam();
    en(c.tipo);
    // The answer is queued first because the box opens inside escribir, before it returns.
    if (c.respuesta)
        dialogs.answer(c.titulo, c.respuesta);
    QString escrito = c.escrito;
    if (escrito == QLatin1String("<banco>"))
        escrito = banco();
    // Clearing the bank must undo what a bank set.
    if (escrito.isEmpty() && QLatin1String(c.columna) == QLatin1String("idf_cuentabancaria")) {
        // The row starts with 2 and S, so the 0 and N expected afterwards can come only from
        // clearing the bank.
        const long r = fila(w->dw_1, c.tipo);
        w->dw_1->setItem(r, "usa_cuenta_cuadratica", rt::Value(QStringLiteral("2")));
        w->dw_1->setItem(r, "requiere_cuenta_cuadratica", rt::Value(QStringLiteral("S")));
    }
    escribir(w->dw_1, c.columna, escrito);
    // The row is looked up again, so the check follows the type even if its row number has
    // changed.
    const long r = fila(w->dw_1, c.tipo);
    const rt::Value v = w->dw_1->store().getItemString(r, c.leida);
    if (c.esperado == QLatin1String("<null>"))
        EXPECT_TRUE(v.isNull()) << qPrintable(v.toString());
    else if (c.esperado == QLatin1String("<iva>"))
        EXPECT_EQ(v.toString(), scalar("select id_cuenta_contable from cuentas_contables where "
                                       "idf_empresa = ? and cuenta = '210101001'",
                                       {demo})
                                    .toString());
    else
        EXPECT_EQ(v.toString().trimmed(), c.esperado);
    // The number of boxes is checked too, so a rule that asks when it should be silent fails even
    // if the value is right.
    EXPECT_EQ(dialogs.shown().size(), c.respuesta ? 1 : 0);
}

// Account codes are typed with the format's dots and matched without them: 2.1.01.01.001 finds
// 210101001. A code of blanks removes the account without a box, while an unknown one shows Error.
// For list 2, answer 1 takes the new code and answer 2 puts the stored one back, so FCO stays at
// XX after PB is refused.
INSTANTIATE_TEST_SUITE_P(
    Reglas, Validacion,
    ::testing::Values(
        Regla{"BancoElegidoUsaCuentaCuadratica", "PD", "idf_cuentabancaria", "<banco>", 0, "",
              "usa_cuenta_cuadratica", "2"},
        Regla{"BancoElegidoLaRequiere", "PD", "idf_cuentabancaria", "<banco>", 0, "",
              "requiere_cuenta_cuadratica", "S"},
        Regla{"BancoVacioNoLaUsa", "RC", "idf_cuentabancaria", "", 0, "", "usa_cuenta_cuadratica",
              "0"},
        Regla{"BancoVacioNoLaRequiere", "RC", "idf_cuentabancaria", "", 0, "",
              "requiere_cuenta_cuadratica", "N"},
        Regla{"Cx2OtroCodigoPregunta", "NCC", "base_cx2", "CA", 1, "Cuidado", "base_cx2", "CA"},
        Regla{"Cx2NoDevuelveElGuardado", "FCO", "base_cx2", "PB", 2, "Cuidado", "base_cx2", "XX"},
        Regla{"Cx2SiLoToma", "FCO", "base_cx2", "CB", 1, "Cuidado", "base_cx2", "CB"},
        Regla{"CuentaConocida", "PD", "cuenta_contable_iva", "2.1.01.01.001", 0, "",
              "idf_cuenta_contable_iva", "<iva>"},
        Regla{"CuentaEnBlancoLaQuita", "FCO", "cuenta_contable_iva", "   ", 0, "",
              "idf_cuenta_contable_iva", "<null>"},
        Regla{"CuentaDesconocida", "PD", "cuenta_contable_docto", "9.9.99.99.999", 1, "Error",
              "idf_cuenta_contable_docto", "<null>"},
        Regla{"CuentaConComillas", "PD", "cuenta_contable_docto", "1'1", 1, "Error",
              "idf_cuenta_contable_docto", "<null>"},
        Regla{"NumeroCeroRechazado", "FCO", "usa_numero", "0", 0, "", "usa_numero", "1"},
        Regla{"NumeroDosTomado", "FCO", "usa_numero", "2", 0, "", "usa_numero", "2"},
        Regla{"Forma3EsND", "PD", "forma_que_afecta_iva", "3", 0, "", "nombre_corto", "ND"},
        Regla{"Forma3Resta", "PD", "forma_que_afecta_iva", "3", 0, "", "signo_contable", "-1"},
        Regla{"Forma8Suma", "FV", "forma_que_afecta_iva", "8", 0, "", "signo_contable", "1"},
        Regla{"Forma7EsNC", "FV", "forma_que_afecta_iva", "7", 0, "", "nombre_corto", "NC"},
        Regla{"Forma6EsFC", "NCC", "forma_que_afecta_iva", "6", 0, "", "nombre_corto", "FC"},
        Regla{"Forma4DejaLaClase", "FV", "forma_que_afecta_iva", "4", 0, "", "nombre_corto", "FC"},
        Regla{"Forma5DejaElSigno", "NCC", "forma_que_afecta_iva", "5", 0, "", "signo_contable",
              "1"},
        Regla{"Forma0VaciaLaClase", "FV", "forma_que_afecta_iva", "0", 0, "", "nombre_corto", ""},
        Regla{"Forma0DejaElSigno", "FV", "forma_que_afecta_iva", "0", 0, "", "signo_contable",
              "-1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The "XX" mode of list 2 is the one code taken without asking; the demo's NCC is "XX" too.
TEST_F(TiposAbiertos, ListTwoBackToUnusedAsksNothing) {
    en("NCC");
    dialogs.answer("Cuidado", 1);
    ASSERT_EQ(escribir(w->dw_1, "base_cx2", "PA"), 1);
    ASSERT_EQ(escribir(w->dw_1, "base_cx2", "XX"), 1);
    // The one box belongs to the change from XX to PA; going back to XX adds none, so the count
    // stays at 1.
    EXPECT_EQ(dialogs.count("Cuidado"), 1);
}

TEST_F(TiposAbiertos, UnknownCodeKeepsTheCursorAndTheStoredAccount) {
    const long fco = en("FCO");
    const rt::Value antes = w->dw_1->getItem(fco, "idf_cuenta_contable_iva");
    dialogs.answer("Error");
    // The accept answers -1 for a refused value. The cursor then stays in the column for a
    // correction, and the key stored earlier is left as it was.
    EXPECT_EQ(escribir(w->dw_1, "cuenta_contable_iva", "7.7.77.77.777"), -1);
    EXPECT_EQ(dialogs.last()->text, "No encuentro la cuenta");
    EXPECT_EQ(w->dw_1->getColumnName(), "cuenta_contable_iva");
    EXPECT_EQ(w->dw_1->getItem(fco, "idf_cuenta_contable_iva").toString(), antes.toString());
}

TEST_F(TiposAbiertos, UsagePageRefusesNumberOffSilently) {
    // Rows are looked up in each list by abbreviation, since both must point to the same type
    // whatever its position.
    const long fco = fila(w->dw_2, "FCO");
    w->dw_2->setRow(fco);
    // The accept reports success although the 0 is replaced by the old 1, so the answer alone does
    // not show that the value was refused.
    EXPECT_EQ(escribir(w->dw_2, "usa_numero", "0"), 1);
    EXPECT_EQ(texto(w->dw_2, fco, "usa_numero"), "1");
    EXPECT_EQ(escribir(w->dw_2, "usa_numero", "2"), 1);
    // The 2 typed in the usage list is read back from the other list, which shows that a change in
    // one reaches the other.
    EXPECT_EQ(texto(w->dw_1, fila(w->dw_1, "FCO"), "usa_numero"), "2");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// --- presentation -----------------------------------------------------------------------------

TEST_F(TiposAbiertos, IvaCodeStandsOutOnlyOnTypesThatAffectIva) {
    const long pd = fila(w->dw_1, "PD");
    const long fco = fila(w->dw_1, "FCO");
    auto modo = [this](long r) {
        // The property is asked for with a row number because its value depends on that row's
        // data: PD gives 1 until its forma_que_afecta_iva becomes 6, and then gives 0 as FCO does.
        return w->dw_1->store().objectProperty("cuenta_contable_iva", "background.mode", r);
    };
    EXPECT_EQ(modo(pd), "1");
    EXPECT_EQ(modo(fco), "0");
    w->dw_1->setRow(pd);
    ASSERT_EQ(escribir(w->dw_1, "forma_que_afecta_iva", "6"), 1);
    EXPECT_EQ(modo(pd), "0");
    EXPECT_EQ(w->dw_1->store().objectProperty("signo_cxx", "background.color", fco),
              QString::number(gl_color_campo));
    EXPECT_EQ(w->dw_2->store().objectProperty("usa_serie", "background.color", fco),
              QString::number(gl_color_campo));
}

struct Color {
    const char* name;
    QString respuesta;
    long esperado; // -1: unchanged
};

class ColorElegido : public TiposAbiertos, public ::testing::WithParamInterface<Color> {};

TEST_P(ColorElegido, ChooserAnswerSetsTheClickedRowsColourOrLeavesIt) {
    const Color& c = GetParam();
    const long pd = fila(w->dw_1, "PD");
    // Row 1 is current while the event carries PD's row, so the handler has to take the row from
    // its argument and move there.
    w->dw_1->setRow(1);
    const long long antes = w->dw_1->getItem(pd, "color_rgb").toLongLong();
    QString recibido;
    const QString respuesta = c.respuesta;
    responses.on("w_seleccion_de_color", [&recibido, respuesta](rt::Window* v) {
        // The responder reads the message before closing the chooser, as this is where the window
        // passed the row's present colour.
        recibido = rt::message().stringParm;
        rt::closeWithReturn(v, rt::Value(respuesta));
    });
    w->dw_1->triggerEvent("buttonclicked", {rt::Value(qint64(pd)), rt::Value(0),
                                            rt::Value(QStringLiteral("b_color"))});
    EXPECT_EQ(recibido, QString::number(antes));
    EXPECT_EQ(w->dw_1->getRow(), pd);
    EXPECT_EQ(w->dw_1->getItem(pd, "color_rgb").toLongLong(), c.esperado < 0 ? antes : c.esperado);
    // The count of modified rows shows that a refused answer writes nothing, not even the same
    // colour again.
    EXPECT_EQ(w->dw_1->modifiedCount(), c.esperado < 0 ? 0 : 1);
}

// The text 65280 is taken as the number 65280. An empty answer and a word that is no number both
// leave the colour alone.
INSTANTIATE_TEST_SUITE_P(Respuestas, ColorElegido,
                         ::testing::Values(Color{"Elegido", "65280", 65280},
                                           Color{"SinEleccion", "", -1},
                                           Color{"NoNumero", "verde", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TiposAbiertos, EditionButtonShowsTheUsagePage) {
    w->dw_1->triggerEvent("buttonclicked", {rt::Value(qint64(2)), rt::Value(0),
                                            rt::Value(QStringLiteral("b_edicion"))});
    rt::test::processPosted();
    // The tab counts its pages from 0 and ii_pagina_actual from 1, so index 1 goes with 2 and
    // index 0 with 1.
    EXPECT_EQ(w->tab_1->currentIndex(), 1);
    EXPECT_EQ(w->ii_pagina_actual, 2);
    w->tab_1->setCurrentIndex(0);
    rt::test::processPosted();
    EXPECT_EQ(w->ii_pagina_actual, 1);
}

struct Elegida {
    const char* name;
    // The modifier flags of the key event: 1 is Shift and 2 is Ctrl.
    int banderas;
    const char* columna;
    QString respuesta;
    bool abre;        // the chooser opens
    bool noEncuentra; // the answer is reported as an unknown account
    bool cambia;      // the IVA account becomes 210101001
};

class CuentaConF2 : public TiposAbiertos, public ::testing::WithParamInterface<Elegida> {};

TEST_P(CuentaConF2, ChosenCodeGoesThroughTheItemRules) {
    const Elegida& c = GetParam();
    const long pd = en("PD");
    w->dw_1->setColumn(c.columna);
    const QString respuesta = c.respuesta;
    // The chooser gets a responder only in the cases that expect it to open.
    if (c.abre)
        responses.on("w_seleccion_de_cuenta",
                     [respuesta](rt::Window* v) { rt::closeWithReturn(v, rt::Value(respuesta)); });
    if (c.noEncuentra)
        dialogs.answer("No encuentro la cuenta");
    // F1 + 1 is F2. The event goes straight to the list, so the keyboard focus plays no part.
    w->dw_1->triggerEvent("key", {rt::Value(rt::vk::F1 + 1), rt::Value(c.banderas)});
    EXPECT_EQ(responses.opened().contains("w_seleccion_de_cuenta"), c.abre);
    const rt::Value id = w->dw_1->getItem(pd, "idf_cuenta_contable_iva");
    if (c.cambia)
        EXPECT_EQ(id.toString(), scalar("select id_cuenta_contable from cuentas_contables where "
                                        "idf_empresa = ? and cuenta = '210101001'",
                                        {demo})
                                     .toString());
    else
        EXPECT_TRUE(id.isNull());
}

// An empty answer and one of blanks both count as no choice. A code with blanks around it is
// passed on untrimmed and reported as unknown. With Shift, with Ctrl or from another column the
// chooser stays closed.
INSTANTIATE_TEST_SUITE_P(
    Casos, CuentaConF2,
    ::testing::Values(Elegida{"Elegida", 0, "cuenta_contable_iva", "210101001", true, false, true},
                      Elegida{"Vacia", 0, "cuenta_contable_iva", "", true, false, false},
                      Elegida{"EnBlanco", 0, "cuenta_contable_iva", "   ", true, false, false},
                      Elegida{"ConBlancosNoSeRecorta", 0, "cuenta_contable_iva", " 210101001 ",
                              true, true, false},
                      Elegida{"ConShift", 1, "cuenta_contable_iva", "", false, false, false},
                      Elegida{"ConCtrl", 2, "cuenta_contable_iva", "", false, false, false},
                      Elegida{"OtraColumna", 0, "nombre", "", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Enter answers 1 in both columns, but only signo_cxx sends the cursor back to column 1; from
// nombre it stays where it is.
TEST_F(TiposAbiertos, EnterInListOneModeReturnsToTheFirstColumn) {
    en("FCO");
    w->dw_1->setColumn("signo_cxx");
    EXPECT_EQ(w->dw_1->triggerEvent("key", {rt::Value(rt::vk::Enter), rt::Value(0)}).toInt(), 1);
    EXPECT_EQ(w->dw_1->getColumn(), 1);
    w->dw_1->setColumn("nombre");
    EXPECT_EQ(w->dw_1->triggerEvent("key", {rt::Value(rt::vk::Enter), rt::Value(0)}).toInt(), 1);
    EXPECT_EQ(w->dw_1->getColumnName(), "nombre");
}

// Only the page recorded as shown passes its first row on; the follower's scroll never echoes.
TEST_F(TiposAbiertos, PagesFollowEachOtherOnlyFromTheRecordedPage) {
    // The lists are made too low to show all rows; otherwise the first row on the page would stay
    // 1 and there would be nothing to follow.
    w->dw_1->widget()->resize(900, 80);
    w->dw_2->widget()->resize(900, 80);
    rt::test::wait(10);
    w->dw_1->setRow(1);
    w->dw_2->setRow(1);
    w->dw_1->scrollToRow(w->dw_1->rowCount());
    rt::test::processPosted();
    const long primera = w->dw_1->describe("Datawindow.FirstRowOnPage").toLong();
    ASSERT_GT(primera, 1);
    // The follower takes the first visible row of the other list, not its current row, which is
    // the last one here.
    EXPECT_EQ(w->dw_2->getRow(), primera);
    EXPECT_EQ(w->dw_1->getRow(), w->dw_1->rowCount()); // not moved back by dw_2

    // Page 2 recorded: the list's scrolling no longer moves the usage page.
    w->ii_pagina_actual = 2;
    w->dw_2->setRow(1);
    w->dw_1->scrollToRow(1);
    rt::test::processPosted();
    EXPECT_EQ(w->dw_2->getRow(), 1);
}

} // namespace
