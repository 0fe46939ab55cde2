/*
 * Drives the login window and the credential functions behind it. The Login fixture registers a
 * handler that works the window while rt::open runs, then reads the answer from the message's
 * string parameter: the user's id, or an empty text when nobody got in. Answers to message boxes
 * are registered before the step that shows them. Tests that need an empty database or no window
 * build on SecurityTest and call makeDatabase themselves. The last suite counts password
 * verifications, so that each kind of try costs the same.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include "companion/core/credenciales.h"
#include "companion/core/globals.h"
#include "companion/core/preferencias.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/keys.h"
#include "security/w_login.h"
#include "tests/security/security_support.h"

namespace {

using security_test::SecurityTest;

class Login : public SecurityTest {
protected:
    void SetUp() override {
        SecurityTest::SetUp();
        makeDatabase();
    }
    // Opens the login; `act` types and presses as a user would.
    QString login(std::function<void(w_login*)> act) {
        // The handler has run by the time rt::open returns, so tests may capture locals by
        // reference and read them after login().
        responses.on("w_login", [act](rt::Window* w) { act(static_cast<w_login*>(w)); });
        rt::WindowPtr var;
        rt::open(var, "w_login");
        return rt::message().stringParm;
    }
    // Leaves the password as text still being edited: nothing here accepts it, so the button or
    // key pressed next has to take it up.
    static void type(w_login* w, const QString& usuario, const QString& password) {
        w->dw_1->setColumn("usuario");
        w->dw_1->setText(usuario);
        w->dw_1->setColumn("password");
        w->dw_1->setText(password);
    }
};

TEST_F(Login, RightPasswordAnswersTheUserAndRemembersItForTheProfile) {
    QString hint = "x";
    const QString r = login([&](w_login* w) {
        hint = w->dw_1->store().getItemString(1, "advertencia").toString();
        EXPECT_EQ(w->dw_1->store().getItemString(1, "usuario").toString(), "admin");
        EXPECT_EQ(w->dw_1->getColumnName(), "password");
        EXPECT_EQ(w->dw_1->store().getItemString(1, "perfil").toString(), "Prueba");
        type(w, "Contador", "demo");
        w->pb_aceptar->click();
    });
    EXPECT_EQ(r, "contador");
    EXPECT_EQ(hint, "Sin password. Solo [ENTER]");
    EXPECT_EQ(f_leer_preferencia("Perfiles\\prueba", "usuario"), "contador");
    // The next login offers that user, and no hint shows for it.
    login([&](w_login* w) {
        EXPECT_EQ(w->dw_1->store().getItemString(1, "usuario").toString(), "contador");
        hint = w->dw_1->store().getItemString(1, "advertencia").toString();
        w->pb_cancelar->click();
    });
    EXPECT_TRUE(hint.isEmpty());
}

// Enter does not act inside the key event: the window is still open right after it and closes when
// the posted work runs. The typed ADMINISTRADOR is taken as admin, whose password in the demo
// books is blank.
TEST_F(Login, AdministradorInCapitalsWithEnterInTheEmptyPasswordIsAdmin) {
    const QString r = login([&](w_login* w) {
        type(w, "ADMINISTRADOR", "");
        w->dw_1->triggerEvent("key", {rt::Value(int(rt::vk::Enter)), rt::Value(0)});
        EXPECT_TRUE(w->isOpen());
        rt::test::processPosted();
    });
    EXPECT_EQ(r, "admin");
    EXPECT_EQ(f_leer_preferencia("Perfiles\\prueba", "usuario"), "admin");
}

// Tries one and two each show their count; the third shows no message and closes the window with
// an empty answer. No user is remembered for the profile.
TEST_F(Login, ThreeWrongPasswordsCloseWithNothingAfterTwoCountedMessages) {
    dialogs.answer("Conteo de usuario/password incorrecto 1");
    dialogs.answer("Conteo de usuario/password incorrecto 2");
    const QString r = login([&](w_login* w) {
        for (int i = 0; i < 3; ++i) {
            type(w, "contador", "mala");
            w->pb_aceptar->click();
        }
    });
    EXPECT_EQ(r, "");
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(f_leer_preferencia("Perfiles\\prueba", "usuario").isEmpty());
}

TEST_F(Login, SuccessAfterAFailureAndCancelStoresNothing) {
    dialogs.answer("Conteo de usuario/password incorrecto 1");
    EXPECT_EQ(login([&](w_login* w) {
                  type(w, "auxiliar", "Demo");
                  w->pb_aceptar->click();
                  type(w, "auxiliar", "demo");
                  w->pb_aceptar->click();
              }),
              "auxiliar");
    // The login before answered auxiliar; an empty answer here shows that neither Cancelar nor a
    // plain close leaves that one behind.
    EXPECT_EQ(login([](w_login* w) { w->pb_cancelar->click(); }), "");
    EXPECT_EQ(login([](w_login* w) { rt::close(w); }), "");
}

TEST_F(Login, EnterInTheUserMovesOnWithoutChecking) {
    login([&](w_login* w) {
        w->dw_1->setColumn("usuario");
        w->dw_1->triggerEvent("key", {rt::Value(int(rt::vk::Enter)), rt::Value(0)});
        rt::test::processPosted();
        EXPECT_TRUE(w->isOpen());
        EXPECT_EQ(w->dw_1->getColumnName(), "password");
        w->pb_cancelar->click();
    });
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(Login, PasswordToggleShowsAndMasksAgain) {
    login([&](w_login* w) {
        EXPECT_EQ(w->dw_1->describe("password.edit.password"), "yes");
        // The picture goes with the state: pass_asterisks16 while the text is readable,
        // pass_text16 while it is masked. A button of another name, b_1, changes nothing, and the
        // buttonclicked event reaches the same toggle through the name in its third argument.
        w->wf_boton_del_formulario("b_password");
        EXPECT_EQ(w->dw_1->describe("password.edit.password"), "no");
        EXPECT_TRUE(w->dw_1->describe("b_password.filename").contains("pass_asterisks16.png"));
        w->wf_boton_del_formulario("b_1");
        EXPECT_EQ(w->dw_1->describe("password.edit.password"), "no");
        w->dw_1->triggerEvent("buttonclicked", {1, 0, "b_password"});
        EXPECT_EQ(w->dw_1->describe("password.edit.password"), "yes");
        EXPECT_TRUE(w->dw_1->describe("b_password.filename").contains("pass_text16.png"));
        w->pb_cancelar->click();
    });
}

TEST_F(Login, LogoActsAsOkOnlyInADevelopmentRun) {
    dialogs.answer("Conteo de usuario/password incorrecto 1");
    const QString r = login([&](w_login* w) {
        type(w, "contador", "mala");
        // With the flag off the click is ignored and the count stays 0; with it on the same wrong
        // password counts as try 1, and then the right one logs in.
        w->ib_desarrollo = false;
        w->wf_clic_logo();
        EXPECT_EQ(w->ii_intentos, 0);
        w->ib_desarrollo = true;
        w->wf_clic_logo();
        EXPECT_EQ(w->ii_intentos, 1);
        type(w, "contador", "demo");
        w->wf_clic_logo();
    });
    EXPECT_EQ(r, "contador");
}

TEST_F(SecurityTest, DatabaseErrorDuringTheCheckIsShownAndCounted) {
    // No tables exist, so the read of usuarios fails. The failure shows its own message and then
    // counts as try 1, and the window stays open for Cancelar.
    makeDatabase(false);
    dialogs.answer("Error de base de datos");
    dialogs.answer("Conteo de usuario/password incorrecto 1");
    responses.on("w_login", [](rt::Window* win) {
        auto* w = static_cast<w_login*>(win);
        w->dw_1->setColumn("password");
        w->dw_1->setText("x");
        w->pb_aceptar->click();
        w->pb_cancelar->click();
    });
    rt::WindowPtr var;
    rt::open(var, "w_login");
    EXPECT_EQ(rt::message().stringParm, "");
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.shown().first().text.contains("usuarios", Qt::CaseInsensitive))
        << qPrintable(dialogs.shown().first().text);
}

TEST_F(SecurityTest, StoredFormsAreSaltedArgon2AndTheBlankPasswordIsEmpty) {
    makeDatabase();
    const QString a = f_codificar_clave("secreto", "juan");
    const QString b = f_codificar_clave("secreto", "juan");
    EXPECT_TRUE(a.startsWith("$argon2id$"));
    // The salt is random, so the same password and user give two different texts; a check has to
    // verify against the stored form and cannot encode again and compare.
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.contains("secreto"));
    EXPECT_EQ(f_codificar_clave("", "juan"), "");
    tr().execute("insert into usuarios (id_usuario, password) values ('juan', ?)", {a});
    tr().commit();
    EXPECT_TRUE(f_validar_usuario("juan", "secreto"));
    EXPECT_FALSE(f_validar_usuario("juan", "Secreto"));
    EXPECT_FALSE(f_validar_usuario("juan", ""));
    // A missing user must not pass for one with a blank password: nadie fails with the same empty
    // text that lets admin in.
    EXPECT_FALSE(f_validar_usuario("nadie", ""));
    EXPECT_TRUE(f_validar_usuario("admin", ""));
    EXPECT_FALSE(f_validar_usuario("admin", "algo"));
}

struct Intento {
    const char* name;
    const char* usuario;
    const char* clave;
    bool valido;
};

class CadaIntento : public SecurityTest, public ::testing::WithParamInterface<Intento> {};

// The login of an unknown user answered before any Argon2id work, of a known one after it:
// the time told who exists. Every try now checks against one stored form.
TEST_P(CadaIntento, HaceElMismoTrabajoExistaONoElUsuario) {
    makeDatabase();
    tr().execute("insert into usuarios (id_usuario, password, activo) values ('juan', ?, 'S')",
                 {f_codificar_clave("secreto", "juan")});
    tr().execute("insert into usuarios (id_usuario, password, activo) values ('baja', ?, 'N')",
                 {f_codificar_clave("secreto", "baja")});
    tr().commit();
    // Encoding the two passwords above is over by now, so the difference holds just the work of
    // the one call.
    const long antes = f_verificaciones_de_clave();
    EXPECT_EQ(f_validar_usuario(GetParam().usuario, GetParam().clave), GetParam().valido);
    EXPECT_EQ(f_verificaciones_de_clave() - antes, 1);
}

// Admin costs one verification too, although its stored form is empty. The user baja gives its
// right password and fails for being inactive. The first field becomes part of the test's name, so
// it must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Login, CadaIntento,
    ::testing::Values(Intento{"known_right", "juan", "secreto", true},
                      Intento{"known_wrong", "juan", "otra", false},
                      Intento{"unknown", "nadie", "secreto", false},
                      Intento{"inactive", "baja", "secreto", false},
                      Intento{"blank_password", "admin", "", true},
                      Intento{"blank_password_wrong", "admin", "algo", false},
                      Intento{"no_user", "", "secreto", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
