#include "tests/shell/shell_support.h"

#include "companion/core/inicio.h"
#include "libs/companion_core/register_classes.h"
#include "libs/torvenpcv2/register_classes.h"
#include "runtime/db/transaction.h"
#include "runtime/sys/profile_file.h"
#include "runtime/sys/registry.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/mdi_frame.h"
#include "shell/a_torvenalpc.h"
#include "shell/w_torvenalpc_frame.h"
#include "tests/support/bases_preparadas.h"

namespace {
// Response windows the handlers close with the answer the test wants.
class w_respuesta : public rt::Window {
public:
    explicit w_respuesta(const char* name) : rt::Window(rt::WindowType::Response) {
        setClassName(QString::fromLatin1(name));
    }
};

// Stand-ins for the two side panels the frame opens at start (their classes live in another
// library). The messages panel, like the real one, refuses to close while its feed is read.
class w_panel_lateral : public rt::Window {
public:
    w_panel_lateral(const char* name, rt::WindowType kind, bool leyendo) : rt::Window(kind) {
        setClassName(QString::fromLatin1(name));
        if (leyendo)
            on(QStringLiteral("closequery"), [](const rt::Args&) { return rt::Value(1); });
    }
};
} // namespace

void ShellTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    // Set before anything else runs, so no setting is read from or written to the user's own
    // store.
    rt::Registry::setStorePath(dir.filePath("registro.ini"));
    companion_core::register_classes();
    torvenpcv2::register_classes();
    rt::ClassRegistry::registerClass("w_login", [] { return new w_respuesta("w_login"); });
    rt::ClassRegistry::registerClass("w_seleccion_empresa",
                                     [] { return new w_respuesta("w_seleccion_empresa"); });
    // Filled in only when the name is still free: a panel class registered by a library, or by an
    // earlier test in the same process, is kept.
    if (!rt::ClassRegistry::contains("w_mensajes"))
        rt::ClassRegistry::registerClass("w_mensajes", [] {
            return new w_panel_lateral("w_mensajes", rt::WindowType::Main, true);
        });
    if (!rt::ClassRegistry::contains("w_mastersearch"))
        rt::ClassRegistry::registerClass("w_mastersearch", [] {
            return new w_panel_lateral("w_mastersearch", rt::WindowType::Popup, false);
        });
    gs_archivo_perfiles = dir.filePath("perfiles.ini");
    // These globals outlive a test, so the user and company left by the previous one are emptied
    // here.
    gs_usuario.clear();
    f_limpiar_globales_de_empresa();
    rt::MdiFrame::setToolbarText(true);
}

void ShellTest::TearDown() {
    rt::test::UiTest::TearDown();
    // There is no application when the test never called start() or stopped before it.
    if (app)
        app->triggerEvent("close");
    // The application goes before the database, so it is never left running over one that has been
    // removed.
    app.reset();
    db.reset();
    rt::Registry::setStorePath(QString());
    gs_archivo_perfiles.clear();
}

void ShellTest::makeDatabase(bool demo) {
    db = std::make_unique<rt::test::TempDatabase>(demo ? test_support::librosDeDemostracion()
                                                       : test_support::esquema());
    // A failure leaves only this function: the profile is not written, and the calling SetUp goes
    // on.
    ASSERT_TRUE(db->isValid()) << qPrintable(db->error());
    // The list names one profile, "prueba", and the section of that name holds its title and its
    // connection string. The names must match for the profile to be found.
    rt::setProfileString(gs_archivo_perfiles, "Perfiles", "Listado", "prueba");
    rt::setProfileString(gs_archivo_perfiles, "prueba", "Nombre", "Prueba");
    rt::setProfileString(gs_archivo_perfiles, "prueba", "DBParm",
                         QStringLiteral("ConnectString='Dbname=%1;UID=%2;PWD=%3'")
                             .arg(db->params().database, db->params().user, db->params().password));
}

void ShellTest::start() {
    app = std::make_unique<a_torvenalpc>();
    // Login and company answers must be set by now, because the start-up continues in the posted
    // calls run below.
    app->triggerEvent("open");
    rt::test::processPosted();
}

w_torvenalpc_frame* ShellTest::frame() const {
    return f_frame();
}

QString ShellTest::demoCompany() {
    rt::Value id;
    db->transaction().selectInto("select first 1 id_empresa from empresas", {}, {&id});
    // Ends the transaction that the query began, so the read does not stay open during the test.
    db->transaction().commit();
    return id.toString();
}

void ShellTest::loginAs(const QString& user) {
    // The user is captured by copy, since the handler runs later, when the login window opens.
    responses.on("w_login", [user](rt::Window* w) { rt::closeWithReturn(w, rt::Value(user)); });
}

// May be called again during a test to change the next answer. An empty text serves as a cancelled
// choice.
void ShellTest::chooseCompany(const QString& answer) {
    responses.on("w_seleccion_empresa",
                 [answer](rt::Window* w) { rt::closeWithReturn(w, rt::Value(answer)); });
}
