/*
 * Sends keyboard shortcuts to the running frame and checks which window each one opens. The
 * fixture logs in as admin, chooses the demo company and starts the application, in that order,
 * because the login and the chooser are answered during the start. One table of keys is walked
 * twice, first with the company and then without it, and its last column decides what the second
 * pass expects.
 */
#include <gtest/gtest.h>

#include <QMainWindow>

#include "companion/ui/consultas_de_documentos.h"
#include "menu/ventanas_del_menu.h"
#include "runtime/ui/mdi_frame.h"
#include "shell/w_torvenalpc_frame.h"
#include "tests/shell/shell_support.h"

namespace {

// The Consultas and Tableros keys on the running frame, with and without a company.
class TeclasDeConsultas : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        companion_ui::registrar_consultas();
        makeDatabase();
        loginAs(QStringLiteral("admin"));
        chooseCompany(demoCompany());
        start();
        ASSERT_NE(frame(), nullptr);
    }
    // The key's window, or null when the key opened none.
    rt::Window* tecla(const char* secuencia, rt::WindowPtr& variable) {
        // A window left open by the first pass would still be in the variable and would count as
        // opened by the key.
        if (variable)
            rt::close(variable.data());
        rt::test::sendShortcut(frame()->mainWindow(), QKeySequence(QString::fromLatin1(secuencia)));
        rt::test::processPosted();
        return variable.data();
    }
};

TEST_F(TeclasDeConsultas, KeysOpenTheirWindowsOnlyWhileACompanyIsSelected) {
    struct Tecla {
        const char* secuencia;
        // The address of the global, so that its value is read after the key has run and not when
        // the table is built.
        rt::WindowPtr* variable;
        const char* clase;
        bool sinEmpresa; // also opens without a company
    };
    const Tecla teclas[] = {
        {"Ctrl+O", &gw_tipos_de_documentos_empresa, "w_tipos_de_documentos_empresa", false},
        {"Ctrl+R", &gw_consulta_rapida_documentos, "w_consulta_rapida_documentos", false},
        {"Alt+2", &gw_tablero_cuenta_contable, "w_tablero_cuenta_contable", false},
        {"Alt+3", &gw_tablero_notas, "w_tablero_notas", true},
    };
    for (const Tecla& t : teclas) {
        rt::Window* w = tecla(t.secuencia, *t.variable);
        ASSERT_NE(w, nullptr) << t.secuencia;
        EXPECT_EQ(w->className(), QString::fromLatin1(t.clase));
    }
    // The message and the null id are both set up before Ctrl+E is sent, since they are answered
    // while keys are handled.
    dialogs.answer("No se ha seleccionado empresa");
    chooseCompany(QStringLiteral("(NULL!ID)"));
    ASSERT_TRUE(rt::test::sendShortcut(frame()->mainWindow(), QKeySequence("Ctrl+E")));
    rt::test::processPosted();
    for (const Tecla& t : teclas)
        EXPECT_EQ(tecla(t.secuencia, *t.variable) != nullptr, t.sinEmpresa) << t.secuencia;
}

} // namespace
