/*
 * Starts the shell with scripted answers and checks what the start leaves behind and how the
 * program ends. User, company choice and dialog answers are prepared before start(), because that
 * call uses them as it runs. Afterwards the tests look at the frame, its menu and title, and the
 * global variables, and drive later steps with events sent to the frame. The toolbar suite also
 * fills the registry before the start and reads it again after the exit.
 */
#include <gtest/gtest.h>

#include "companion/core/globals.h"
#include "companion/core/preferencias.h"
#include "menu/m_torvenalpc_frame.h"
#include "runtime/sys/registry.h"
#include "shell/w_torvenalpc_frame.h"
#include "tests/shell/shell_support.h"

namespace {

using Arranque = ShellTest;

// Nobody logged in: the program ends without the exit question (an unexpected box fails).
TEST_F(Arranque, LoginVacioONuloTerminaSinPreguntar) {
    makeDatabase();
    // An empty and a null QString are different values in Qt, yet both must count as nobody logged
    // in.
    for (const QString& user : {QStringLiteral(""), QString()}) {
        loginAs(user);
        start();
        EXPECT_EQ(frame(), nullptr) << "user " << (user.isNull() ? "null" : "empty");
        EXPECT_FALSE(dialogs.wasShown("Por favor confirme"));
        app->triggerEvent("close");
        app.reset();
    }
}

TEST_F(Arranque, SinPerfilesPreparacionDetieneElArranque) {
    // makeDatabase is not called, so the start finds no connection profile. The empty list of
    // opened windows shows that it stopped before a response window came up.
    dialogs.answer("Error");
    start();
    EXPECT_EQ(frame(), nullptr);
    EXPECT_TRUE(dialogs.wasShown("No hay perfiles de conexión"));
    EXPECT_TRUE(responses.opened().isEmpty());
}

TEST_F(Arranque, EmpresaElegidaLlenaGlobalesTituloYMenu) {
    makeDatabase();
    const QString id = demoCompany();
    loginAs("admin");
    chooseCompany(id);
    start();
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(gs_usuario, "admin");
    EXPECT_EQ(gs_id_empresa, id);
    EXPECT_EQ(gs_nit_empresa, "5829417-1");
    // Format and pattern describe the same groups: "@.@.@@.@@.@@@" has 1, 1, 2, 2 and 3 places,
    // and "1-2-33-44-555" repeats the level number once per place, which makes 5 levels.
    EXPECT_EQ(gs_formato_visual_cuenta, "@.@.@@.@@.@@@");
    EXPECT_EQ(frame()->is_patron_de_niveles, "1-2-33-44-555");
    EXPECT_EQ(gi_niveles_cuenta, 5);
    EXPECT_EQ(frame()->title(),
              gs_titulo + " " + gs_version + " [5829417-1] Comercial Demostración");
    EXPECT_TRUE(frame()->menuFrame()->m_empresaactual->enabled());
    EXPECT_EQ(frame()->menuFrame()->m_empresaactual->text(),
              "Listados y estadísticas de 'Comercial Demostración'");
    EXPECT_EQ(f_leer_preferencia("admin", "EMPRESA"), id);
    EXPECT_EQ(gs_razon_social, "Comercial Demostración, Sociedad Anónima");
    EXPECT_EQ(frame()->toolbarTitle(), "Barra de botones");
    EXPECT_EQ(frame()->windowState(), 2);
}

TEST_F(Arranque, RespuestaVaciaRecargaLaEmpresaDeTrabajo) {
    makeDatabase();
    const QString id = demoCompany();
    loginAs("admin");
    chooseCompany(id);
    start();
    // An empty answer differs from "(NULL!ID)": the company in use stays, with its NIT still
    // filled in.
    chooseCompany("");
    frame()->triggerEvent("ue_seleccionar_empresa");
    EXPECT_EQ(gs_id_empresa, id);
    EXPECT_EQ(gs_nit_empresa, "5829417-1");
}

// "(NULL!ID)" keeps the id (the checks still run for it) but switches the company items off.
TEST_F(Arranque, NullIdDejaSinEmpresaVisible) {
    makeDatabase();
    const QString id = demoCompany();
    loginAs("admin");
    chooseCompany(id);
    start();
    chooseCompany("(NULL!ID)");
    dialogs.answer("No se ha seleccionado empresa");
    frame()->triggerEvent("ue_seleccionar_empresa");
    EXPECT_EQ(gs_id_empresa, id);
    EXPECT_EQ(gs_nit_empresa, "");
    EXPECT_EQ(gs_formato_visual_cuenta, "");
    EXPECT_FALSE(frame()->menuFrame()->m_empresaactual->enabled());
    EXPECT_EQ(frame()->title(), gs_titulo + " " + gs_version + " [admin ]");
}

// Fault pinned: a failed load used to keep the new id with the previous company's data.
TEST_F(Arranque, CargaFallidaTomaElCaminoSinEmpresa) {
    makeDatabase();
    loginAs("admin");
    // This id has no row, so the load fails after the choice. The frame still opens, and unlike
    // the "(NULL!ID)" case the id is emptied too.
    chooseCompany("NO-EXISTE");
    dialogs.answer("ERROR");
    start();
    ASSERT_NE(frame(), nullptr);
    EXPECT_TRUE(dialogs.wasShown("No puedo recuperar los datos de la empresa"));
    EXPECT_EQ(gs_id_empresa, "");
    EXPECT_EQ(gs_nit_empresa, "");
    EXPECT_FALSE(frame()->menuFrame()->m_empresaactual->enabled());
}

TEST_F(Arranque, SinEmpresasNoSeOfreceElSelector) {
    // No chooser answer is queued, since without companies the selector must not open.
    makeDatabase(false);
    loginAs("admin");
    start();
    ASSERT_NE(frame(), nullptr);
    EXPECT_FALSE(responses.opened().contains("w_seleccion_empresa"));
    EXPECT_FALSE(dialogs.wasShown("No se ha seleccionado empresa"));
    EXPECT_EQ(frame()->title(), gs_titulo + " " + gs_version + " [admin ]");
}

TEST_F(Arranque, SalirPreguntaYNoMantieneElFrame) {
    makeDatabase();
    loginAs("admin");
    chooseCompany(demoCompany());
    start();
    // Answer 2 keeps the program running and 1 ends it; both go through the same event.
    dialogs.answer("Por favor confirme", 2);
    frame()->triggerEvent("ue_terminar");
    ASSERT_NE(frame(), nullptr);
    dialogs.answer("Por favor confirme", 1);
    frame()->triggerEvent("ue_terminar");
    rt::test::processPosted();
    EXPECT_EQ(frame(), nullptr);
}

// "Sí" to the exit question ends the program with the two side panels open, as they start,
// the messages panel refusing to close while its feed is read.
TEST_F(Arranque, SalirConLosPanelesAbiertosCierraTodo) {
    makeDatabase();
    loginAs("admin");
    chooseCompany(demoCompany());
    start();
    ASSERT_NE(frame(), nullptr);
    // Both panels must be open before the exit, or the empty window list at the end would prove
    // nothing about closing them.
    ASSERT_TRUE(gw_mensajes && gw_mensajes->isOpen());
    ASSERT_TRUE(gw_mastersearch && gw_mastersearch->isOpen());
    dialogs.answer("Por favor confirme", 1);
    frame()->triggerEvent("ue_terminar");
    rt::test::processPosted();
    EXPECT_EQ(frame(), nullptr);
    EXPECT_TRUE(rt::openWindows().isEmpty());
}

// One toolbar case: registry values before the start, the state expected from them, and the values
// expected after the exit. A null posicion or texto means that value is not written.
struct Barra {
    const char* name;
    const char* posicion;
    const char* texto;
    int alignment;
    bool text;
    const char* posicionAlCerrar;
    const char* textoAlCerrar;
};

class BarraDeBotones : public ShellTest, public ::testing::WithParamInterface<Barra> {};

// The toolbar settings come back from the registry; garbage gives the defaults.
TEST_P(BarraDeBotones, IdaYVueltaPorElRegistro) {
    const Barra b = GetParam();
    const QString key = gs_registro_base + "\\" + gs_registro_frame;
    if (b.posicion)
        rt::Registry::set(key, "Posicion", b.posicion);
    if (b.texto)
        rt::Registry::set(key, "Text", b.texto);
    makeDatabase(false);
    loginAs("admin");
    start();
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(frame()->toolbarAlignment(), b.alignment);
    EXPECT_EQ(rt::MdiFrame::toolbarText(), b.text);
    dialogs.answer("Por favor confirme", 1);
    // The registry is read right after this event, with no posted events run in between, so the
    // settings must be saved before it returns.
    frame()->triggerEvent("ue_terminar");
    QString posicion, texto;
    rt::Registry::get(key, "Posicion", posicion);
    rt::Registry::get(key, "Text", texto);
    EXPECT_EQ(posicion, b.posicionAlCerrar);
    EXPECT_EQ(texto, b.textoAlCerrar);
}

// The stored Posicion and the alignment use different numbers: "0" becomes 4 and goes back as "0",
// while "4" becomes 3 and goes back as "4". A missing or unreadable pair gives alignment 0 with
// text on, written back as "1" and "1".
INSTANTIATE_TEST_SUITE_P(Registro, BarraDeBotones,
                         ::testing::Values(Barra{"PrimerInicio", nullptr, nullptr, 0, true, "1",
                                                 "1"},
                                           Barra{"Flotante", "0", "1", 4, true, "0", "1"},
                                           Barra{"Abajo", "4", "0", 3, false, "4", "0"},
                                           Barra{"Arriba", "2", "1", 1, true, "2", "1"},
                                           Barra{"Basura", "xyz", "quizás", 0, true, "1", "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
