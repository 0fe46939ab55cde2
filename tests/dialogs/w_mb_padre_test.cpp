#include <gtest/gtest.h>

#include <QPushButton>

#include "companion/core/f_mensaje.h"
#include "companion/ui/n_caja_de_mensajes.h"
#include "dialogs/w_mb_ampliada.h"
#include "dialogs/w_mb_padre.h"
#include "libs/tvqwin01/register_classes.h"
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

TEST_P(CajaDeMensaje, BotonesRespuestaYPredeterminado) {
    const Caja c = GetParam();
    str_parametros_mb p;
    p.titulo = "Título";
    p.mensaje = "Texto";
    p.icono = 3;
    p.botones = c.botones;
    p.boton_inicial = c.inicial;
    QString porDefecto;
    bool cerroSinRespuesta = true;
    responses.on("w_mb_padre", [&](rt::Window* w) {
        auto* mb = dynamic_cast<w_mb_padre*>(w);
        ASSERT_NE(mb, nullptr);
        // The close box is refused while no answer was given.
        rt::close(mb);
        cerroSinRespuesta = !mb->isOpen();
        porDefecto = mb->defaultButton() ? mb->defaultButton()->objectName() : QString("");
        mb->widget()->findChild<QPushButton*>(c.pulsado)->click();
    });
    rt::WindowPtr w;
    rt::openWithParm(w, rt::PowerObject(p), "w_mb_padre");
    EXPECT_FALSE(cerroSinRespuesta);
    EXPECT_EQ(porDefecto, c.porDefecto);
    EXPECT_EQ(rt::message().stringParm, c.respuesta);
}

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
    EXPECT_EQ(f_mensaje("Pregunta", "¿Seguro?", 3, 1, 1), 2);
    rt::setDialogService(previo);
}

} // namespace
