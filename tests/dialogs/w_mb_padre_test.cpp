/*
 * Opens the message box with different buttons, texts and focus, and checks its answer, its size
 * and whether its text fits. The handler registered for the window class acts while the box is
 * open and normally has to click a button, because the box refuses to close without an answer. The
 * box leaves a text code in rt::message().stringParm: "1" for OK or Sí, "2" for No, "3" for
 * Cancelar. f_mensaje, working through the installed dialog service, turns that into the number
 * its callers compare with, which differs from the code for some button sets.
 */
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include "companion/core/f_mensaje.h"
#include "companion/ui/n_caja_de_mensajes.h"
#include "dialogs/w_mb_ampliada.h"
#include "dialogs/w_mb_padre.h"
#include "libs/tvqwin01/register_classes.h"
#include "runtime/dw/datawindow.h"
#include "runtime/dw/render.h"
#include "runtime/test/layout_check.h"
#include "runtime/test/ui_test.h"
#include "runtime/ui/class_registry.h"

namespace {

struct Caja {
    const char* name;
    short botones;
    short inicial;
    const char* porDefecto; // the default button's name ("" none)
    const char* pulsado;    // the button the test presses
    const char* respuesta;
};

class CajaDeMensaje : public rt::test::UiTest, public ::testing::WithParamInterface<Caja> {
protected:
    void SetUp() override { tvqwin01::register_classes(); }
};

// Tries to close first, then notes the default button, then clicks. That order matters: the click
// ends the box, so nothing could be observed after it.
TEST_P(CajaDeMensaje, BotonesRespuestaYPredeterminado) {
    const Caja c = GetParam();
    str_parametros_mb p;
    p.titulo = "Título";
    p.mensaje = "Texto";
    p.icono = 3;
    p.botones = c.botones;
    p.boton_inicial = c.inicial;
    QString porDefecto;
    // Starts true so that a handler that never ran fails the check below instead of passing it.
    bool cerroSinRespuesta = true;
    responses.on("w_mb_padre", [&](rt::Window* w) {
        auto* mb = dynamic_cast<w_mb_padre*>(w);
        ASSERT_NE(mb, nullptr);
        // The close box is refused while no answer was given.
        rt::close(mb);
        cerroSinRespuesta = !mb->isOpen();
        // No default button is a valid state, reported as an empty name to match the table.
        porDefecto = mb->defaultButton() ? mb->defaultButton()->objectName() : QString("");
        mb->widget()->findChild<QPushButton*>(c.pulsado)->click();
    });
    rt::WindowPtr w;
    rt::openWithParm(w, rt::PowerObject(p), "w_mb_padre");
    EXPECT_FALSE(cerroSinRespuesta);
    EXPECT_EQ(porDefecto, c.porDefecto);
    EXPECT_EQ(rt::message().stringParm, c.respuesta);
}

// The initial button is a position within the set shown: in OK/Cancelar 2 means Cancelar, while in
// Sí/No/Cancelar it means No and 3 means Cancelar. A position past the set falls back to OK in the
// cases here, and 0 gives no default. The unknown set 2 has no default either but still answers
// through OK.
INSTANTIATE_TEST_SUITE_P(
    Juegos, CajaDeMensaje,
    ::testing::Values(Caja{"Ok1", 0, 1, "cb_ok", "cb_ok", "1"},
                      Caja{"Ok3", 0, 3, "cb_ok", "cb_ok", "1"},
                      Caja{"OkCancelar2", 1, 2, "cb_cancelar", "cb_cancelar", "3"},
                      Caja{"OkCancelar3EsOk", 1, 3, "cb_ok", "cb_ok", "1"},
                      Caja{"SiNo2", 4, 2, "cb_no", "cb_no", "2"},
                      Caja{"SiNoSi", 4, 2, "cb_no", "cb_si", "1"},
                      Caja{"SiNoCancelar3", 5, 3, "cb_cancelar", "cb_cancelar", "3"},
                      Caja{"SiNoCancelarNo", 5, 1, "cb_si", "cb_no", "2"},
                      Caja{"SinPredeterminado", 4, 0, "", "cb_si", "1"},
                      Caja{"FueraDelProtocolo", 2, 1, "", "cb_ok", "1"}),
    [](const auto& info) { return std::string(info.param.name); });

using Mensaje = rt::test::UiTest;

// Opens each class twice, with two and then three buttons, since the height depends on the set.
// The tolerance of 15 leaves room for conversion between units and pixels.
TEST_F(Mensaje, AlturaDesdeLosBotones) {
    tvqwin01::register_classes();
    for (const char* clase : {"w_mb_padre", "w_mb_ampliada"}) {
        str_parametros_mb p;
        p.botones = 4;
        int alto = 0, alto5 = 0;
        responses.on(clase, [&](rt::Window* w) {
            alto = w->height();
            dynamic_cast<w_mb_padre*>(w)->cb_si->click();
        });
        rt::WindowPtr w;
        rt::openWithParm(w, rt::PowerObject(p), clase);
        p.botones = 5;
        // Registered anew before the second opening, so this measurement goes to alto5 and leaves
        // the first in alto.
        responses.on(clase, [&](rt::Window* w) {
            alto5 = w->height();
            dynamic_cast<w_mb_padre*>(w)->cb_si->click();
        });
        rt::openWithParm(w, rt::PowerObject(p), clase);
        // Yes/No: bottom of the buttons (540) plus 250 or 150; three buttons keep the design.
        EXPECT_NEAR(alto, QString(clase) == "w_mb_padre" ? 790 : 690, 15) << clase;
        EXPECT_NEAR(alto5, 800, 15) << clase;
    }
}

// f_mensaje through the program's box: the answer numbers the callers compare with.
TEST_F(Mensaje, FMensajeConLaCajaDelPrograma) {
    tvqwin01::register_classes();
    n_caja_de_mensajes caja;
    // The previous service is kept and put back at the end: caja is a local object, and a service
    // left installed would dangle for later tests.
    rt::DialogService* previo = rt::setDialogService(&caja);
    responses.on("w_mb_padre", [](rt::Window* w) {
        auto* mb = dynamic_cast<w_mb_padre*>(w);
        EXPECT_EQ(mb->istr_parametros.titulo, "Por favor confirme");
        EXPECT_EQ(mb->istr_parametros.botones, 4);
        mb->cb_no->click();
    });
    EXPECT_EQ(f_mensaje("Por favor confirme", "¿Seguro?", 3, 4, 2), 2);
    responses.on("w_mb_padre",
                 [](rt::Window* w) { dynamic_cast<w_mb_padre*>(w)->cb_cancelar->click(); });
    // Cancelar leaves code "3" in the box, but f_mensaje returns 2 here, its position in an
    // OK/Cancelar pair.
    EXPECT_EQ(f_mensaje("Pregunta", "¿Seguro?", 3, 1, 1), 2);
    rt::setDialogService(previo);
}

// A box that gives no answer, or one outside its buttons, answers its way out, never "Sí".
struct SinRespuesta {
    const char* name;
    short botones;
    const char* devuelve; // null: the box closes without an answer
    // The number f_mensaje must return, which is the last button of the set: 2 for Sí/No and
    // OK/Cancelar, 3 for Sí/No/Cancelar, 1 for OK alone.
    int esperado;
};

class CajaSinRespuesta : public rt::test::UiTest,
                         public ::testing::WithParamInterface<SinRespuesta> {};

TEST_P(CajaSinRespuesta, CuentaComoNoOCancelar) {
    tvqwin01::register_classes();
    const SinRespuesta c = GetParam();
    n_caja_de_mensajes caja;
    rt::DialogService* previo = rt::setDialogService(&caja);
    responses.on("w_mb_padre", [&](rt::Window* w) {
        // Lifts the refusal to close without an answer, the only way to reach these cases without
        // clicking a button.
        dynamic_cast<w_mb_padre*>(w)->ib_puede_cerrar = true;
        if (c.devuelve)
            rt::closeWithReturn(w, rt::Value(QString(c.devuelve)));
        else
            rt::close(w); // closed without an answer
    });
    // What the caller left in the message object is no answer of the box.
    rt::message().stringParm = "1";
    EXPECT_EQ(f_mensaje("Confirme", "¿Borrar todo?", 3, c.botones, 1), c.esperado);
    rt::setDialogService(previo);
}

// Covers a code outside the range, an empty one, a zero and a plain close. The button set alone
// decides the result: "9" with Sí/No gives 2, and "0" with Sí/No/Cancelar gives 3.
INSTANTIATE_TEST_SUITE_P(
    Respuestas, CajaSinRespuesta,
    ::testing::Values(SinRespuesta{"SiNoFueraDeRango", 4, "9", 2},
                      SinRespuesta{"SiNoVacia", 4, "", 2},
                      SinRespuesta{"SiNoCancelarCero", 5, "0", 3},
                      SinRespuesta{"SiNoCancelarCerrada", 5, nullptr, 3},
                      SinRespuesta{"OkCancelarCerrada", 1, nullptr, 2},
                      SinRespuesta{"OkCerrada", 0, nullptr, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The box wraps its text and grows with it up to a share of the screen; only a text longer
// than that scrolls.
struct Largo {
    const char* name;
    int palabras;
    bool desplaza;
};

class CajaConTextoLargo : public rt::test::UiTest, public ::testing::WithParamInterface<Largo> {};

// Computes the height the text needs on its own, from the font and the width in use, and compares
// it with the height the box gave it. A long text may scroll but may not be cut, and the window
// must stay within its share of the screen either way.
TEST_P(CajaConTextoLargo, EnvuelveCreceYSoloEntoncesDesplaza) {
    tvqwin01::register_classes();
    const Largo c = GetParam();
    QStringList palabras;
    // Numbers the words to get ordinary breakable text: five of them give "revise0 revise1 revise2
    // revise3 revise4", 39 characters.
    for (int i = 0; i < c.palabras; ++i)
        palabras << QString("revise%1").arg(i);
    str_parametros_mb p;
    p.titulo = "Error";
    p.mensaje = palabras.join(' ');
    p.botones = 0;
    int altoTexto = 0, altoNecesario = 0, maximo = -1;
    QSize caja;
    responses.on("w_mb_padre", [&](rt::Window* w) {
        auto* mb = dynamic_cast<w_mb_padre*>(w);
        rt::Renderer& r = mb->dw_1->renderer();
        const int i = mb->dw_1->store().definition().objectIndex("mensaje");
        const QRectF rect = r.object(i)->rect;
        altoTexto = int(rect.height());
        // The height of 1 << 20 is just a bound no text here reaches, so only the width makes
        // lines wrap. Taking 2 pixels off the width makes the estimate slightly stricter.
        altoNecesario = QFontMetrics(r.font(i, 1))
                            .boundingRect(QRect(0, 0, int(rect.width()) - 2, 1 << 20),
                                          Qt::TextWordWrap, p.mensaje)
                            .height();
        auto* area = qobject_cast<QAbstractScrollArea*>(mb->dw_1->widget());
        // The widget may be the scroll area itself or only contain it, so both are tried.
        if (!area)
            area = mb->dw_1->widget()->findChild<QAbstractScrollArea*>();
        ASSERT_NE(area, nullptr);
        // A scroll bar's maximum is 0 when the whole content fits, so a value above 0 means the
        // text scrolls.
        maximo = area->verticalScrollBar()->maximum();
        caja = mb->widget()->size();
        mb->cb_ok->click();
    });
    rt::WindowPtr w;
    rt::openWithParm(w, rt::PowerObject(p), "w_mb_padre");
    EXPECT_GE(altoTexto, altoNecesario); // nothing of the text is cut
    EXPECT_EQ(maximo > 0, c.desplaza);
    const QSize pantalla = QGuiApplication::primaryScreen()->availableGeometry().size();
    // The limit is 60 percent of the available screen, plus 2 pixels for rounding: a width of 1920
    // allows 1152 + 2 = 1154.
    EXPECT_LE(caja.width(), int(pantalla.width() * 0.6) + 2);
    EXPECT_LE(caja.height(), int(pantalla.height() * 0.6) + 2);
}

INSTANTIATE_TEST_SUITE_P(Textos, CajaConTextoLargo,
                         ::testing::Values(Largo{"Corto", 5, false}, Largo{"Parrafo", 120, false},
                                           Largo{"Enorme", 4000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every question the document window asks through the program's box fits it: the title line
// and the text show whole in the box's data windows.
class PreguntasDelDocumento : public rt::test::UiTest,
                              public ::testing::WithParamInterface<const char*> {};

// Collects faults from both data windows into one list, so a failure names all the problems of a
// question at once. The parameters match a Sí/No confirmation with No as the default.
TEST_P(PreguntasDelDocumento, CabenEnLaCaja) {
    tvqwin01::register_classes();
    str_parametros_mb p;
    p.titulo = "Confirmación";
    p.mensaje = QString::fromUtf8(GetParam());
    p.icono = 3;
    p.botones = 4;
    p.boton_inicial = 2;
    QStringList faltas;
    responses.on("w_mb_padre", [&](rt::Window* w) {
        auto* mb = dynamic_cast<w_mb_padre*>(w);
        for (rt::DataWindow* dw : {mb->dw_1, mb->dw_2})
            faltas << rt::test::layoutFaults(*dw) << rt::test::cutTexts(*dw);
        // The title strip shows its line, never a scroll bar beside or under it.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(mb->dw_2->widget()))
            for (QScrollBar* barra : {area->horizontalScrollBar(), area->verticalScrollBar()})
                if (barra->isVisible())
                    faltas << "barra de desplazamiento en el título";
        mb->cb_no->click();
    });
    rt::WindowPtr w;
    rt::openWithParm(w, rt::PowerObject(p), "w_mb_padre");
    EXPECT_TRUE(faltas.isEmpty()) << qPrintable(faltas.join('\n'));
}

// No name generator is given, so gtest numbers these cases from 0 in this order; inserting a
// question in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Documento, PreguntasDelDocumento,
    ::testing::Values("¿Está seguro que desea abandonar y perder los cambios?",
                      "NIT '2222222-2' no encontrado. ¿Desea agregarlo?",
                      "Usted ha solicitado agregar un documento, pero había modificado el "
                      "documento actual. ¿Desea realmente agregar un documento?",
                      "¿Desea grabar los cambios?",
                      "Hay cambios que no se han salvado. ¿Desea salvar los cambios en el "
                      "documento actual?",
                      "El documento tiene cambios que no han sido guardados. ¿Desea perder los "
                      "cambios?",
                      "La impresión del documento todavía no está disponible en esta versión "
                      "del programa."));

// Enter answers the default button wherever the focus is; Escape answers Cancelar.
TEST_F(Mensaje, EnterYEscapeDondeQuieraQueEsteElFoco) {
    tvqwin01::register_classes();
    str_parametros_mb p;
    p.mensaje = "¿Guardar?";
    p.botones = 5;
    p.boton_inicial = 2;
    responses.on("w_mb_padre", [](rt::Window* w) {
        auto* mb = dynamic_cast<w_mb_padre*>(w);
        mb->cb_si->setFocus();
        EXPECT_TRUE(rt::test::sendShortcut(mb->cb_si, QKeySequence(Qt::Key_Return)));
    });
    rt::WindowPtr w;
    rt::openWithParm(w, rt::PowerObject(p), "w_mb_padre");
    EXPECT_EQ(rt::message().stringParm, "2");
    responses.on("w_mb_padre", [](rt::Window* w) {
        auto* mb = dynamic_cast<w_mb_padre*>(w);
        mb->dw_1->setFocus();
        EXPECT_TRUE(rt::test::sendShortcut(mb->dw_1->widget(), QKeySequence(Qt::Key_Escape)));
    });
    rt::openWithParm(w, rt::PowerObject(p), "w_mb_padre");
    EXPECT_EQ(rt::message().stringParm, "3");
}

} // namespace
