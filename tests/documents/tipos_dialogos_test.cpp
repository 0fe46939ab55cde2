/*
 * Drives three small dialogs through their real controls: the toolbar settings of an MDI frame,
 * the function-key reference and the about box. Each window fixture has an abrir() that opens its
 * window by class name and casts it, so a null return means the open failed or gave another class.
 * Toolbar text and tips are static on the frame class and outlast a window, so the toolbar fixture
 * saves and restores them. Tests set the state, open the dialog, act on its widgets, then read
 * back the frame, the clipboard or the labels.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>

#include "companion/core/globals.h"
#include "documents/w_a_torvenalpc_about.h"
#include "documents/w_a_torvenalpc_toolbars.h"
#include "documents/w_activacion_de_una_empresa.h"
#include "libs/tvqwin02/register_classes.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/clipboard.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/mdi_frame.h"
#include "runtime/ui/message.h"
#include "runtime/test/ui_test.h"
#include "tests/documents/tipos_support.h"

namespace {

// The static local is initialised on the first call only, so the classes are registered once per
// process, however many fixtures ask for it in SetUp.
void registrar() {
    static const bool hecho = [] {
        tvqwin02::register_classes();
        return true;
    }();
    (void)hecho;
}

// --- toolbar settings ---------------------------------------------------------------------

class Barras : public rt::test::UiTest {
protected:
    // The two static options are read before a test can change them, because TearDown puts these
    // values back.
    void SetUp() override {
        registrar();
        texto = rt::MdiFrame::toolbarText();
        ayudas = rt::MdiFrame::toolbarTips();
        marco = new rt::MdiFrame();
        ASSERT_EQ(rt::open(static_cast<rt::Window*>(marco)), 1);
    }
    // The base class cleans up first; then the saved options go back, so a test that turned the
    // tips on does not change where the next one starts.
    void TearDown() override {
        rt::test::UiTest::TearDown();
        rt::MdiFrame::setToolbarText(texto);
        rt::MdiFrame::setToolbarTips(ayudas);
    }
    // Hands ventana to the dialog as its parameter; nullptr is allowed. Posted events run before
    // the return, so work the dialog defers while opening is done when a test reads its controls.
    w_a_torvenalpc_toolbars* abrir(rt::Object* ventana) {
        rt::WindowPtr var;
        if (rt::openWithParm(var, rt::PowerObject(ventana), "w_a_torvenalpc_toolbars") != 1)
            return nullptr;
        rt::test::processPosted();
        return dynamic_cast<w_a_torvenalpc_toolbars*>(var.data());
    }
    rt::MdiFrame* marco = nullptr;
    bool texto = true;
    bool ayudas = true;
};

// One starting state of the toolbar. posicion is also the index into the test's array of radio
// buttons, so it has to stay between 0 and 4.
struct Estado {
    const char* name;
    int posicion; // 0 left, 1 top, 2 right, 3 bottom, 4 floating
    bool visible;
    bool texto;
    bool ayudas;
};

class EstadoAlAbrir : public Barras, public ::testing::WithParamInterface<Estado> {};

TEST_P(EstadoAlAbrir, ShowsTheToolbarAsItIs) {
    const Estado& e = GetParam();
    marco->setToolbarAlignment(e.posicion);
    marco->setToolbarVisible(e.visible);
    rt::MdiFrame::setToolbarText(e.texto);
    rt::MdiFrame::setToolbarTips(e.ayudas);
    w_a_torvenalpc_toolbars* d = abrir(marco);
    ASSERT_NE(d, nullptr);
    QRadioButton* esperado[] = {d->rb_left, d->rb_top, d->rb_right, d->rb_bottom, d->rb_floating};
    for (QRadioButton* rb : esperado)
        EXPECT_EQ(rb->isChecked(), rb == esperado[e.posicion]) << qPrintable(rb->objectName());
    // The caption names what a click will do, not the present state: a visible bar is offered
    // "&Esconder", a hidden one "&Mostrar".
    EXPECT_EQ(d->cb_visible->text(), e.visible ? "&Esconder" : "&Mostrar");
    EXPECT_EQ(d->cbx_showtext->isChecked(), e.texto);
    EXPECT_EQ(d->cbx_showtips->isChecked(), e.ayudas);
}

INSTANTIATE_TEST_SUITE_P(Casos, EstadoAlAbrir,
                         ::testing::Values(Estado{"Izquierda", 0, true, true, false},
                                           Estado{"Arriba", 1, false, false, true},
                                           Estado{"Derecha", 2, true, false, false},
                                           Estado{"Abajo", 3, false, true, true},
                                           Estado{"Flotante", 4, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Barras, EachClickActsAtOnce) {
    marco->setToolbarAlignment(4);
    marco->setToolbarVisible(false);
    rt::MdiFrame::setToolbarText(true);
    rt::MdiFrame::setToolbarTips(false);
    w_a_torvenalpc_toolbars* d = abrir(marco);
    ASSERT_NE(d, nullptr);
    d->rb_top->click();
    EXPECT_EQ(marco->toolbarAlignment(), 1);
    // A second click on the button that is already checked must leave the alignment at 1.
    d->rb_top->click();
    EXPECT_EQ(marco->toolbarAlignment(), 1);
    d->rb_bottom->click();
    EXPECT_EQ(marco->toolbarAlignment(), 3);

    d->cb_visible->click();
    EXPECT_TRUE(marco->toolbarVisible());
    EXPECT_EQ(d->cb_visible->text(), "&Esconder");
    d->cb_visible->click();
    EXPECT_FALSE(marco->toolbarVisible());
    EXPECT_EQ(d->cb_visible->text(), "&Mostrar");

    d->cbx_showtext->click();
    EXPECT_FALSE(rt::MdiFrame::toolbarText());
    d->cbx_showtips->click();
    EXPECT_TRUE(rt::MdiFrame::toolbarTips());
    EXPECT_TRUE(d->isOpen());
    // Nothing waits for this button to be applied: the alignment is still 3 from the last radio
    // click. Afterwards d is only compared as a pointer, as the window may be gone.
    d->cb_done->click();
    rt::test::processPosted();
    EXPECT_EQ(marco->toolbarAlignment(), 3);
    EXPECT_FALSE(rt::openWindows().contains(d));
}

// The controls that need a frame are disabled, but the text option is static, so a click still
// turns it from false to true. The fixture's marco is open yet never passed.
TEST_F(Barras, WithoutAWindowOnlyTheOptionsAct) {
    rt::MdiFrame::setToolbarText(false);
    w_a_torvenalpc_toolbars* d = abrir(nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->rb_left->isEnabled());
    EXPECT_FALSE(d->cb_visible->isEnabled());
    d->cbx_showtext->click();
    EXPECT_TRUE(rt::MdiFrame::toolbarText());
}

// --- function-key reference ---------------------------------------------------------------

class Teclas : public rt::test::UiTest {
protected:
    // Registers the classes and makes no database connection, which the about box test that uses
    // this fixture relies on.
    void SetUp() override { registrar(); }
    w_activacion_de_una_empresa* abrir() {
        rt::WindowPtr var;
        if (rt::open(var, "w_activacion_de_una_empresa") != 1)
            return nullptr;
        return dynamic_cast<w_activacion_de_una_empresa*>(var.data());
    }
};

// Opened twice because rows filled in at opening must not pile up: the second time has to give
// seven again, not fourteen. The order is not numeric: F11 comes before F9 and F8.
TEST_F(Teclas, SevenRowsInTheirOrderOnEveryOpen) {
    const QStringList teclas = {"F2", "F4", "F5", "F11", "F9", "F8", "F12"};
    for (int vez = 0; vez < 2; ++vez) {
        w_activacion_de_una_empresa* w = abrir();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->dw_1->rowCount(), 7);
        QStringList leidas;
        for (long r = 1; r <= 7; ++r)
            leidas << w->dw_1->getItem(r, "tecla").toString();
        EXPECT_EQ(leidas, teclas);
        EXPECT_EQ(w->dw_1->getItem(6, "pantalla").toString(), "Proveedores");
        EXPECT_EQ(w->dw_1->getItem(7, "pantalla").toString(), "Donde aplique");
        EXPECT_EQ(w->dw_1->getItem(3, "descripcion").toString(),
                  "En campos color amarillo pálido rellena el campo automáticamente");
        rt::close(w);
        rt::test::processPosted();
    }
}

// --- about box ----------------------------------------------------------------------------

class Acerca : public tipos::TiposTest {
protected:
    w_a_torvenalpc_about* abrir() {
        rt::WindowPtr var;
        if (rt::open(var, "w_a_torvenalpc_about") != 1)
            return nullptr;
        return dynamic_cast<w_a_torvenalpc_about*>(var.data());
    }
    // Sends only the release of the left button, so the label has to react to that and not to a
    // press. sendEvent delivers it at once, without the event queue.
    static void clic(QLabel* l) {
        QMouseEvent suelta(QEvent::MouseButtonRelease, QPointF(2, 2), l->mapToGlobal(QPointF(2, 2)),
                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(l, &suelta);
    }
};

struct Compilacion {
    const char* name;
    const char* compilador;
    const char* mostrada;
};

class FechaDeCompilacion : public ::testing::TestWithParam<Compilacion> {};

// The build date is shown in Spanish, whatever the compiler writes.
TEST_P(FechaDeCompilacion, IsShownInSpanish) {
    EXPECT_EQ(f_fecha_de_compilacion(GetParam().compilador), GetParam().mostrada);
}

// __DATE__ pads a one-digit day with a blank, hence the two blanks in "Dec  7 2026"; the result
// says 7, not 07. Text in another form comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Fechas, FechaDeCompilacion,
    ::testing::Values(Compilacion{"DiaConBlanco", "Dec  7 2026", "7 de diciembre de 2026"},
                      Compilacion{"DosCifras", "Jan 31 2025", "31 de enero de 2025"},
                      Compilacion{"Septiembre", "Sep 15 2024", "15 de septiembre de 2024"},
                      Compilacion{"OtraForma", "2026-12-07", "2026-12-07"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Acerca, ShowsTheBuildTheServerAndTheRuntime) {
    w_a_torvenalpc_about* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->st_compilado->text(), "Compilado " + gs_compilado);
    EXPECT_TRUE(gs_compilado.contains(" de ")) << qPrintable(gs_compilado);
    EXPECT_EQ(w->st_version->text(), "Versión " + gs_version);
    EXPECT_TRUE(w->st_db_version->text().startsWith("Versión de Firebird [3."))
        << qPrintable(w->st_db_version->text());
    EXPECT_TRUE(w->st_database->text().startsWith("Database [/"))
        << qPrintable(w->st_database->text());
    // The embedded engine reports no protocol: no address part.
    EXPECT_EQ(w->st_protocol->text(), "Protocolo []");
    EXPECT_TRUE(w->st_runtimes->text().contains(" Runtimes 1."));
}

TEST_F(Acerca, AClickOnAConnectionLabelCopiesItsWholeText) {
    w_a_torvenalpc_about* w = abrir();
    ASSERT_NE(w, nullptr);
    // A new text with an address shows that the label's current text is copied whole, not a value
    // kept from opening. The answer is queued before the click because the message comes up in
    // response to it.
    w->st_protocol->setText("Protocolo [TCPv4] Dirección[10.0.0.7]");
    dialogs.answer("Se ha puesto en el portapapeles/clipboard");
    clic(w->st_protocol);
    rt::test::processPosted();
    EXPECT_EQ(rt::clipboardText(), "Protocolo [TCPv4] Dirección[10.0.0.7]");
    EXPECT_EQ(dialogs.last()->text, "Protocolo [TCPv4] Dirección[10.0.0.7]");
    rt::setClipboardText("otro");
    clic(w->st_version);
    rt::test::processPosted();
    EXPECT_EQ(rt::clipboardText(), "otro");
}

struct Protocolo {
    const char* name;
    QString protocolo;
    QString texto;
};

class TextoDelProtocolo : public ::testing::TestWithParam<Protocolo> {};

// "local" is matched without regard to case but shown as given. A null protocol gets no address
// while an empty, non-null one does, so the two must not be merged.
TEST_P(TextoDelProtocolo, AddressOnlyWhenNotLocal) {
    EXPECT_EQ(w_a_torvenalpc_about::wf_texto_del_protocolo(GetParam().protocolo, "10.0.0.7"),
              GetParam().texto);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TextoDelProtocolo,
    ::testing::Values(Protocolo{"Local", "local", "Protocolo [local]"},
                      Protocolo{"LocalMayusculas", "LOCAL", "Protocolo [LOCAL]"},
                      Protocolo{"Nulo", QString(), "Protocolo []"},
                      Protocolo{"Vacio", "", "Protocolo [] Dirección[10.0.0.7]"},
                      Protocolo{"Tcp", "TCPv4", "Protocolo [TCPv4] Dirección[10.0.0.7]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs on Teclas because that fixture makes no connection: the box must still open, with nothing
// between the brackets.
TEST_F(Teclas, AboutBoxWithoutAConnectionShowsEmptyBrackets) {
    rt::WindowPtr var;
    ASSERT_EQ(rt::open(var, "w_a_torvenalpc_about"), 1);
    auto* w = dynamic_cast<w_a_torvenalpc_about*>(var.data());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->st_database->text(), "Database []");
    EXPECT_EQ(w->st_db_version->text(), "Versión de Firebird []");
    EXPECT_EQ(w->st_protocol->text(), "Protocolo []");
}

} // namespace
