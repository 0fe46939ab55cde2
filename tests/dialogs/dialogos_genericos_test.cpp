/*
 * Drives the option dialog, the option list and the search box through keys and events, then
 * checks what they leave for the caller. A dialog test fills a parameter structure, registers a
 * handler under the window's class name and calls openWithParm; the handler runs while the window
 * is open and must leave it closed. The answer comes back in the global rt::message().stringParm,
 * so a leftover there could pass for an answer. The search box instead stays open during a test
 * and reports to a frame through a posted event. Its position arithmetic is tested without a
 * window.
 */
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>

#include "companion/core/globals.h"
#include "dialogs/w_mas_o_menos.h"
#include "dialogs/w_mastersearch.h"
#include "dialogs/w_seleccion_de_listado.h"
#include "libs/tvqwin01/register_classes.h"
#include "runtime/dw/datawindow.h"
#include "runtime/dw/render.h"
#include "runtime/test/layout_check.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/mdi_frame.h"
#include "runtime/test/ui_test.h"
#include "shell/structdef_parametros_listado.h"
#include "shell/structdef_parametros_mas_menos.h"

namespace {

using rt::Value;

class Genericos : public rt::test::UiTest {
protected:
    static void SetUpTestSuite() {
        // A function-local static runs its initializer once per process, so the suites derived
        // from this fixture share one registration of the window classes.
        static const bool once = [] {
            tvqwin01::register_classes();
            return true;
        }();
        (void)once;
    }
};

// --- keyboard option dialog --------------------------------------------------------------------

struct MasMenosCase {
    const char* name;
    const char* textos[4];
    int inicial;
    // Replayed in order. A list without Enter leaves the dialog open, and the test then closes it,
    // so the answer is whatever option was current at that moment.
    std::vector<int> teclas; // virtual keys pressed, then the window is closed
    const char* ayuda;       // null: not written
    const char* respuesta;
};

class MasMenos : public Genericos, public ::testing::WithParamInterface<MasMenosCase> {};

// The help line is read before the first key, so it reflects the texts and the starting option
// alone; the answer is read after openWithParm returns, when the handler has finished and the
// dialog is closed.
TEST_P(MasMenos, AnswersTheOptionCurrentWhenItCloses) {
    const MasMenosCase& c = GetParam();
    structdef_parametros_mas_menos parm;
    parm.titulo = "¿Anular el documento?";
    parm.texto1 = c.textos[0];
    parm.texto2 = c.textos[1];
    parm.texto3 = c.textos[2];
    parm.texto4 = c.textos[3];
    parm.opcion_inicial = short(c.inicial);
    // Starts null and is filled by the handler, so the case without options can tell "no help
    // written" from an empty text.
    Value ayuda;
    responses.on("w_mas_o_menos", [&](rt::Window* w) {
        auto* d = static_cast<w_mas_o_menos*>(w);
        ayuda = d->dw_1->getItem(1, "ayuda");
        for (int tecla : c.teclas)
            rt::test::keyClick(d->dw_1->widget(), tecla);
        // The dialog's texts are shown, never edited: no edit control opens over them.
        for (QLineEdit* e : d->dw_1->widget()->findChildren<QLineEdit*>())
            EXPECT_FALSE(e->isVisible()) << qPrintable(e->text());
        // Enter has already closed the dialog in some cases; the others rely on this close to end
        // openWithParm.
        if (d->isOpen())
            rt::close(d);
    });
    // A value no case expects: if the dialog closed without writing its answer, the comparison
    // below would fail on it.
    rt::message().stringParm = "viejo";
    rt::WindowPtr var;
    rt::openWithParm(var, rt::PowerObject(parm), "w_mas_o_menos");
    EXPECT_EQ(rt::message().stringParm, c.respuesta);
    if (c.ayuda)
        EXPECT_EQ(ayuda.toString(), QString::fromUtf8(c.ayuda));
    else
        EXPECT_TRUE(ayuda.isNull());
}

using namespace rt::vk;
// The help line follows the number of texts offered: two options name only the minus and plus
// keys, four add the multiply and divide keys.
const char* const kDos = "Use la tecla [- Gris], [+ Gris], [ESPACIADORA] y [ENTER]";
const char* const kCuatro =
    "Use la tecla [- Gris], [+ Gris], [* Gris], [/ Gris], [ESPACIADORA] y [ENTER]";

// Space moves on and wraps at the option count: from 2 of 2 it goes to 1, and from 4 of 4 to 1.
// Keys beyond the count are ignored, and the count is the number of filled texts, not the last
// filled place: with "a", "", "c", "" it is 2, so key 3 does nothing and Space goes from 1 to the
// empty option 2. A preselected 5 falls back to 1, but 4 is kept even with two options, since only
// the range 1 to 4 matters there.
INSTANTIATE_TEST_SUITE_P(
    Dialogos, MasMenos,
    ::testing::Values(
        MasMenosCase{
            "anular_enter_de_una_vez", {"SI anular", "NO anular", "", ""}, 2, {Enter}, kDos, "2"},
        MasMenosCase{
            "espacio_da_vuelta", {"SI anular", "NO anular", "", ""}, 2, {Space}, kDos, "1"},
        MasMenosCase{"dos_espacios",
                     {"SI anular", "NO anular", "", ""},
                     2,
                     {Space, Space, Enter},
                     kDos,
                     "2"},
        MasMenosCase{"cuatro_espacio", {"a", "b", "c", "d"}, 4, {Space}, kCuatro, "1"},
        MasMenosCase{"cuatro_slash_gris", {"a", "b", "c", "d"}, 1, {Divide}, kCuatro, "4"},
        MasMenosCase{"dos_ignora_3_y_4",
                     {"a", "b", "", ""},
                     1,
                     {Multiply, Key0 + 3, Numpad0 + 3, Divide, Key0 + 4, Numpad0 + 4},
                     kDos,
                     "1"},
        MasMenosCase{
            "menos_y_mas_gris", {"a", "b", "", ""}, 1, {Add, Subtract, Numpad0 + 2}, kDos, "2"},
        MasMenosCase{"hueco_en_la_dos", {"a", "", "c", ""}, 1, {Key0 + 3, Space}, kDos, "2"},
        MasMenosCase{"sin_opciones", {"", "", "", ""}, 3, {Space}, nullptr, "1"},
        MasMenosCase{"preseleccion_fuera_de_rango", {"a", "b", "", ""}, 5, {}, kDos, "1"},
        MasMenosCase{"preseleccion_4_con_dos", {"a", "b", "", ""}, 4, {}, kDos, "4"}),
    [](const auto& info) { return std::string(info.param.name); });

// The option dialog shows its whole question, however long: the question wraps and the
// dialog grows with it (the register-a-NIT question was cut at "¿Desea agreg"), and every text
// of the dialog fits its place.
struct Pregunta {
    const char* name;
    const char* texto;
    // Builds long questions without long literals: the last case joins 12 copies of 44 characters
    // with 11 spaces, which gives 539 characters.
    int veces; // the text repeated
};

class PreguntaEntera : public Genericos, public ::testing::WithParamInterface<Pregunta> {};

// Measures inside the handler, because the renderer and the widget belong to the open dialog, and
// compares after it has closed. Two views are combined: the layout helpers look for faults and cut
// texts, and the sizes show that the viewport holds the band without scrolling.
TEST_P(PreguntaEntera, SeVeEnteraYNadaSeCorta) {
    const Pregunta& c = GetParam();
    QStringList partes;
    for (int i = 0; i < c.veces; ++i)
        partes << QString::fromUtf8(c.texto);
    structdef_parametros_mas_menos parm;
    parm.titulo = partes.join(' ');
    parm.texto1 = "Si";
    parm.texto2 = "No";
    QStringList faltas;
    // The sizes are doubles because the renderer works in fractions while the viewport counts
    // whole pixels. The 0.5 added in the checks absorbs that rounding: a band 100.4 high still
    // fits a viewport of 100.
    double altoBanda = 0, altoVista = 0, anchoObjetos = 0, anchoVista = 0;
    responses.on("w_mas_o_menos", [&](rt::Window* w) {
        auto* d = static_cast<w_mas_o_menos*>(w);
        faltas = rt::test::layoutFaults(*d->dw_1) + rt::test::cutTexts(*d->dw_1);
        rt::Renderer& r = d->dw_1->renderer();
        altoBanda = r.bandHeight("detail");
        // The needed width is the right edge of the object reaching furthest, wherever it stands
        // in the list.
        for (const rt::RenderObject& o : r.objects())
            anchoObjetos = std::max(anchoObjetos, o.rect.right());
        auto* area = qobject_cast<QAbstractScrollArea*>(d->dw_1->widget());
        ASSERT_NE(area, nullptr);
        altoVista = area->viewport()->height();
        anchoVista = area->viewport()->width();
        rt::close(d);
    });
    rt::WindowPtr var;
    rt::openWithParm(var, rt::PowerObject(parm), "w_mas_o_menos");
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join('\n'));
    // The dialog shows the whole band without scrolling.
    EXPECT_GE(altoVista + 0.5, altoBanda);
    EXPECT_GE(anchoVista + 0.5, anchoObjetos);
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation, unlike the questions themselves.
INSTANTIATE_TEST_SUITE_P(
    Preguntas, PreguntaEntera,
    ::testing::Values(Pregunta{"Corta", "¿Anular?", 1},
                      Pregunta{"RegistrarNit", "NIT '2222222-2' no encontrado. ¿Desea agregarlo?",
                               1},
                      Pregunta{"AgregarDocumento",
                               "Usted ha solicitado agregar un documento, pero había modificado "
                               "el documento actual. ¿Desea realmente agregar un documento?",
                               1},
                      Pregunta{"Larguisima", "¿Desea realmente continuar con el documento?", 12}),
    [](const auto& info) { return std::string(info.param.name); });

// Fills texts 1 and 3 and leaves a gap at 2. A click may still choose the gap, although its
// controls are hidden, and no click closes the dialog, unlike Enter.
TEST_F(Genericos, MasOMenosClicksPickEvenAnEmptyOptionAndNeverClose) {
    structdef_parametros_mas_menos parm;
    parm.texto1 = "a";
    parm.texto3 = "c";
    bool abierta = false;
    responses.on("w_mas_o_menos", [&](rt::Window* w) {
        auto* d = static_cast<w_mas_o_menos*>(w);
        // Counts filled texts, so the gap is left out: "a" and "c" make 2.
        EXPECT_EQ(d->opciones(), 2);
        EXPECT_TRUE(d->dw_1->getItem(1, "Texto2").isNull());
        // The option not offered is not shown; the offered ones are.
        for (const char* o : {"b_2", "t_2", "Texto2"})
            EXPECT_EQ(d->dw_1->describe(QString::fromLatin1(o) + ".visible"), "0") << o;
        EXPECT_NE(d->dw_1->describe("b_3.visible"), "0");
        // The row comes first in buttonclicked but third in clicked, after two leading values; the
        // object name is last in both.
        d->dw_1->triggerEvent("buttonclicked", {Value(1), Value(0), Value("b_3")});
        EXPECT_EQ(d->dw_1->getItem(1, "Opcion").toString(), "3");
        d->dw_1->triggerEvent("clicked", {Value(0), Value(0), Value(1), Value("t_2")});
        // The title is not an option, so the choice must stay at 2. The option goes from 3 to 2
        // and the final answer "2" shows that this click changed nothing.
        d->dw_1->triggerEvent("clicked", {Value(0), Value(0), Value(1), Value("Titulo")});
        // Read before the close below; afterwards it could no longer show that the clicks left the
        // dialog open.
        abierta = d->isOpen();
        rt::close(d);
    });
    rt::WindowPtr var;
    rt::openWithParm(var, rt::PowerObject(parm), "w_mas_o_menos");
    EXPECT_TRUE(abierta);
    EXPECT_EQ(rt::message().stringParm, "2");
}

// --- option list ------------------------------------------------------------------------------

TEST_F(Genericos, OptionListListsTheOptionsAndAnswersTheChoiceMade) {
    structdef_parametros_listado parm;
    parm.titulo = "Selección del tipo fiscal del documento";
    // The null text in second place must keep its row. Dropping it would shift "Nota de crédito"
    // from 3 to 2 and make the answer name the wrong option.
    parm.opciones = {"Factura", QString(), "Nota de crédito", "Recibo", "Otro"};
    parm.fila_inicial = 5;
    QStringList opciones;
    long actual = 0;
    responses.on("w_seleccion_de_listado", [&](rt::Window* w) {
        auto* l = static_cast<w_seleccion_de_listado*>(w);
        // Rows count from 1, the same numbering the answer and fila_inicial use.
        for (long r = 1; r <= l->dw_opciones->rowCount(); ++r)
            opciones << l->dw_opciones->getItem(r, "opcion").toString();
        actual = l->dw_opciones->getRow();
        // Three events in a row: the button picks 1, the text t_3 replaces it with 3, and the
        // clicked event on b_2 must be ignored, leaving "3".
        l->dw_titulo->triggerEvent("buttonclicked", {Value(1), Value(0), Value("b_1")});
        l->dw_titulo->triggerEvent("clicked", {Value(0), Value(0), Value(1), Value("t_3")});
        // a button is not passed a second time by the clicked event
        l->dw_titulo->triggerEvent("clicked", {Value(0), Value(0), Value(1), Value("b_2")});
        rt::close(l);
    });
    rt::WindowPtr var;
    rt::openWithParm(var, rt::PowerObject(parm), "w_seleccion_de_listado");
    EXPECT_EQ(rt::message().stringParm, "3");
    EXPECT_EQ(opciones, (QStringList{"Factura", "", "Nota de crédito", "Recibo", "Otro"}));
    EXPECT_EQ(actual, 5);
}

// Closing without a choice must clear the shared message, otherwise the caller would read the "2"
// of an earlier dialog as an answer to this one.
TEST_F(Genericos, OptionListWithoutAChoiceAnswersNothingNotAStaleValue) {
    structdef_parametros_listado parm;
    parm.fila_inicial = 9; // beyond the list: ignored
    parm.opciones = {"uno"};
    long actual = -1;
    responses.on("w_seleccion_de_listado", [&](rt::Window* w) {
        actual = static_cast<w_seleccion_de_listado*>(w)->dw_opciones->getRow();
        rt::close(w);
    });
    rt::message().stringParm = "2"; // left by an earlier dialog
    rt::WindowPtr var;
    rt::openWithParm(var, rt::PowerObject(parm), "w_seleccion_de_listado");
    EXPECT_EQ(rt::message().stringParm, "");
    // With one option the current row may be 1 or none; what matters is that the requested 9 was
    // not taken.
    EXPECT_LE(actual, 1);
}

// --- search box -------------------------------------------------------------------------------

class Busqueda : public Genericos {
protected:
    // The frame must exist and be published in gw_frame before the box opens, so a search has a
    // receiver. Its handler reads the shared message when the event is delivered, not when it is
    // posted.
    void SetUp() override {
        frame = new rt::MdiFrame();
        frame->on("ue_hacer_busqueda", [this](const rt::Args&) {
            leidas << rt::message().stringParm;
            return Value();
        });
        gw_frame = frame;
        ASSERT_EQ(rt::open(caja, "w_mastersearch"), 1);
        box = static_cast<w_mastersearch*>(caja.data());
        ASSERT_EQ(box->dw_1->setColumn("busqueda"), 1);
    }
    // The base class tears down first, while the frame still exists. The global is cleared before
    // the delete so that it never points at a destroyed frame, and the QPointer turns the delete
    // into a no-op if the frame is already gone.
    void TearDown() override {
        Genericos::TearDown();
        gw_frame = nullptr;
        delete frame.data();
    }
    // Only posts the search; a test must call processPosted before it looks in leidas.
    void buscar(const QString& texto) {
        box->dw_1->setText(texto);
        rt::test::keyClick(box->dw_1->widget(), rt::vk::Enter);
    }
    QPointer<rt::MdiFrame> frame;
    rt::WindowPtr caja;
    w_mastersearch* box = nullptr;
    QStringList leidas;
};

// Blank text must leave both the message and the queue untouched. Real text goes into the message
// at once, with its spaces, while the frame hears of it later: after two searches and one
// processPosted, leidas holds two entries.
TEST_F(Busqueda, EnterPostsTheTextAsTypedAndBlankPostsNothing) {
    rt::message().stringParm = "antes";
    buscar("   ");
    EXPECT_EQ(rt::message().stringParm, "antes");
    rt::test::processPosted();
    EXPECT_TRUE(leidas.isEmpty());
    buscar("  iva  ");
    EXPECT_EQ(rt::message().stringParm, "  iva  ");
    EXPECT_TRUE(leidas.isEmpty()); // posted, not triggered
    buscar("  iva  ");
    rt::test::processPosted();
    EXPECT_EQ(leidas, (QStringList{"  iva  ", "  iva  "}));
    EXPECT_TRUE(box->isOpen());
}

// The box is a small window around its one field, which shows its line whole: the messages
// window placed below it is not covered.
TEST_F(Busqueda, BoxIsAsTallAsItsFieldAndShowsItWhole) {
    // Lets pending layout and resize events finish, so the geometry read below is final.
    QApplication::processEvents();
    auto* campo = qobject_cast<QAbstractScrollArea*>(box->dw_1->widget());
    ASSERT_NE(campo, nullptr);
    const QRect celda = box->dw_1->cellRect(1, 1);
    ASSERT_TRUE(celda.isValid());
    EXPECT_GE(celda.top(), 0);
    EXPECT_LE(celda.bottom(), campo->viewport()->height());
    // Allows 12 pixels around the field; a taller box would reach over the window below it.
    EXPECT_LE(box->topWidget()->height(), campo->height() + 12);
}

struct PosicionCase {
    const char* name;
    int pantalla;
    int marco;
    int x;
    int ancho;
};

class Posicion : public ::testing::TestWithParam<PosicionCase> {};

// Calls the static calculation directly, so no window or real screen is needed and any screen
// width can be tried.
TEST_P(Posicion, BoxSitsAtTheFramesRightEdge) {
    const PosicionCase& c = GetParam();
    int x = 0, ancho = 0;
    w_mastersearch::wf_posicion(c.pantalla, c.marco, &x, &ancho);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(ancho, c.ancho);
}

// A screen up to 1024 gets a width of 1286 and a margin of 80: 4000 - 80 - 1286 = 2634. Wider ones
// get 1714 and 110: 4000 - 110 - 1714 = 2176. An unknown width of 0 counts as wide, and a frame
// narrower than the box gives a negative x, 1000 - 110 - 1714 = -824, which is not clamped.
INSTANTIATE_TEST_SUITE_P(Dialogos, Posicion,
                         ::testing::Values(PosicionCase{"pantalla_1024", 1024, 4000, 2634, 1286},
                                           PosicionCase{"pantalla_1025", 1025, 4000, 2176, 1714},
                                           PosicionCase{"sin_dato", 0, 4000, 2176, 1714},
                                           PosicionCase{"marco_angosto", 1920, 1000, -824, 1714}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
