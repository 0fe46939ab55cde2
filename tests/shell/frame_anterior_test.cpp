/*
 * Runs the shell with w_torvenalpc_frame_backup registered under the current frame's class name
 * and checks its title, menu, company changes, sheets and news list. The fixture swaps two things
 * that the whole process shares, the class registration and the opener of web addresses, and puts
 * both back afterwards. Each test sets the login and company answers, calls start() and then
 * drives the frame by triggering its events. Later events use whatever company answer was set
 * last.
 */
#include <gtest/gtest.h>

#include <QUrl>

#include "menu/m_torvenalpc_frame.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/registry.h"
#include "runtime/sys/shell.h"
#include "runtime/ui/class_registry.h"
#include "shell/w_torvenalpc_frame.h"
#include "shell/w_torvenalpc_frame_backup.h"
#include "shell/w_torvenalpc_sheet1.h"
#include "tests/shell/shell_support.h"

namespace {

// The older frame opened in place of the current one, as the library allows.
class FrameAnterior : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Comes after the base SetUp, which runs the libraries' own registrations, and before
        // start(), so the application gets the older class when it opens its frame by name.
        rt::ClassRegistry::registerClass("w_torvenalpc_frame", [] {
            return static_cast<rt::Object*>(new w_torvenalpc_frame_backup);
        });
        // Records each address and reports success, so no browser is started. The opener that was
        // in place is kept for TearDown.
        previo = rt::setShellOpener([this](const QUrl& url) {
            abiertas << url.toString();
            return true;
        });
        makeDatabase();
        id = demoCompany();
    }
    void TearDown() override {
        // The base goes first: the application's close still runs with the older frame and the
        // recording opener in place. Restoring them earlier would let that close reach the real
        // opener.
        ShellTest::TearDown();
        rt::setShellOpener(previo);
        rt::registerClass<w_torvenalpc_frame>("w_torvenalpc_frame");
    }
    w_torvenalpc_frame_backup* anterior() const {
        // Gives null when no frame is open or when it is of another class, so a non-null result
        // also proves that the replacement registration was used.
        return dynamic_cast<w_torvenalpc_frame_backup*>(gw_frame.data());
    }
    QString id;
    QStringList abiertas;
    rt::ShellOpener previo;
};

TEST_F(FrameAnterior, TituloConVersionEntreParentesisYReglaDeAdmin) {
    // Anyone but "admin" loses the rule's items; user ids are lower case, so a user who is not
    // admin needs an access row of their own to enter the company.
    rt::Transaction& t = db->transaction();
    t.execute("insert into usuarios (id_usuario, nombre) values ('ana', 'Ana')");
    t.execute("insert into derechos_usuarios (idf_empresa, idf_usuario, nivel) values (?, "
              "'ana', '9')",
              {id});
    ASSERT_EQ(t.sqlCode(), 0) << qPrintable(t.sqlErrText());
    // Without the commit, another connection to the database could not read the two new rows.
    ASSERT_TRUE(t.commit());
    loginAs("ana");
    chooseCompany(id);
    start();
    ASSERT_NE(anterior(), nullptr);
    // The title is matched to the space: one before each closing bracket, two after the company's
    // name and one at the end.
    EXPECT_EQ(anterior()->title(),
              gs_titulo + " (" + gs_version + " ) Comercial Demostración  [ana ] ");
    m_torvenalpc_frame* menu = anterior()->menuFrame();
    EXPECT_FALSE(menu->find("m_usuarios")->enabled());
    EXPECT_FALSE(menu->find("m_sql")->enabled());
    EXPECT_FALSE(menu->find("m_eliminarunatotalmenteunaempresa")->enabled());
    EXPECT_EQ(gs_formato_visual_cuenta, "@.@.@@.@@.@@@");
    // No toolbar settings are kept by this frame.
    dialogs.answer("Por favor confirme", 1);
    anterior()->triggerEvent("ue_terminar");
    QString posicion;
    // The registry store belongs to this test alone, so an empty value means that nothing in this
    // run wrote the position.
    rt::Registry::get(gs_registro_base + "\\" + gs_registro_frame, "Posicion", posicion);
    EXPECT_EQ(posicion, "");
}

TEST_F(FrameAnterior, NullIdDejaSinEmpresaYSinId) {
    loginAs("admin");
    chooseCompany(id);
    start();
    // Takes over from the answer given before start(): the program entered with the demo company,
    // and only the event below receives the null id.
    chooseCompany("(NULL!ID)");
    anterior()->triggerEvent("ue_seleccionar_empresa");
    EXPECT_EQ(gs_id_empresa, "");
    EXPECT_EQ(gs_formato_visual_cuenta, "");
    EXPECT_EQ(gs_nit_empresa, "5829417-1"); // the other company globals stay
    // With an empty company name, the one space before it and the two after it are left, which
    // makes three between the brackets.
    EXPECT_EQ(anterior()->title(), gs_titulo + " (" + gs_version + " )   [admin ] ");
}

// An access row removed meanwhile: the next choice, even cancelled, leaves the company.
TEST_F(FrameAnterior, SinAccesoLaEmpresaSeDeja) {
    rt::Transaction& t = db->transaction();
    t.execute("insert into usuarios (id_usuario, nombre) values ('ana', 'Ana')");
    t.execute("insert into derechos_usuarios (idf_empresa, idf_usuario, nivel) values (?, 'ana', "
              "'9')",
              {id});
    ASSERT_EQ(t.sqlCode(), 0) << qPrintable(t.sqlErrText());
    ASSERT_TRUE(t.commit());
    loginAs("ana");
    chooseCompany(id);
    start();
    ASSERT_NE(anterior(), nullptr);
    // The company must really have been entered through the access row deleted below, or the empty
    // id at the end would prove nothing.
    ASSERT_EQ(gs_id_empresa, id);
    t.execute("delete from derechos_usuarios where idf_usuario = 'ana'");
    ASSERT_TRUE(t.commit());
    chooseCompany(QString());
    dialogs.answer("No tiene acceso a la empresa elegida");
    anterior()->triggerEvent("ue_seleccionar_empresa");
    EXPECT_TRUE(dialogs.wasShown("No tiene acceso a la empresa elegida"));
    EXPECT_EQ(gs_id_empresa, "");
}

// The smallest numbered sheet: its tag is the text that stands before the number in the title.
class w_consulta_anterior : public w_torvenalpc_sheet1 {
public:
    w_consulta_anterior() {
        setClassName("w_consulta_anterior");
        setTag("Consulta");
    }
};

// Fault pinned: the older frame's sheets got no number and never left its list of sheets.
TEST_F(FrameAnterior, HojasNumeradasYDadasDeBaja) {
    rt::registerClass<w_consulta_anterior>("w_consulta_anterior");
    loginAs("admin");
    chooseCompany(id);
    start();
    ASSERT_NE(anterior(), nullptr);
    // Posted calls are run before the active sheet is read, so the result is the sheet just
    // opened, with its title complete.
    const auto abrir = [&] {
        EXPECT_EQ(anterior()->wf_abrir_ventana("w_consulta_anterior"), 1);
        rt::test::processPosted();
        return anterior()->activeSheet();
    };
    rt::Window* a = abrir();
    rt::Window* b = abrir();
    EXPECT_EQ(a->title(), "Consulta:1");
    EXPECT_EQ(b->title(), "Consulta:2");
    EXPECT_EQ(anterior()->wf_cantidad_de_hojas(), 2);
    rt::close(a);
    rt::test::processPosted();
    EXPECT_EQ(anterior()->wf_cantidad_de_hojas(), 1);
    // The number is the count of open sheets of the class plus one: closing a left one, so the new
    // sheet gets 1 + 1 = 2, which b also shows.
    EXPECT_EQ(abrir()->title(), "Consulta:2");
    EXPECT_EQ(anterior()->wf_cantidad_de_hojas(), 2);
}

// Needs no frame, as the function is static and writes only to its two outputs. The expected
// values fit 20000 - 3000 - 100 = 16900 for the position and 10000 / 2 - 200 = 4800 for the
// height.
TEST(FrameAnteriorLista, LugarDeLaListaAlCambiarDeTamano) {
    int x = 0, alto = 0;
    w_torvenalpc_frame_backup::wf_lugar_de_la_lista(20000, 10000, 0, 3000, &x, &alto);
    EXPECT_EQ(x, 16900);
    EXPECT_EQ(alto, 4800);
    // An odd height is rounded down: half of 10001 less 200 is 4800.5, and 4800 is expected.
    w_torvenalpc_frame_backup::wf_lugar_de_la_lista(20000, 10001, 0, 3000, &x, &alto);
    EXPECT_EQ(alto, 4800);
}

// Fault pinned: a link stored in the database was opened whatever its kind.
TEST_F(FrameAnterior, ListaDeNoticiasAbreSoloDireccionesWeb) {
    db->transaction().execute("insert into noticias (id_noticia, titulo, link, fecha) values "
                              "('1', 'Nueva versión', 'https://ejemplo.test/version', "
                              "'2024-05-02')");
    // The second row has a link that is not a web address, so it tells a refused click from an
    // opened one.
    db->transaction().execute("insert into noticias (id_noticia, titulo, link, fecha) values "
                              "('2', '<script>x</script>', 'file:///etc/passwd', '2024-05-01')");
    db->transaction().commit();
    loginAs("admin");
    chooseCompany(id);
    start();
    rt::DataWindow* dw = anterior()->dw_m;
    // Asks whether the list itself is hidden within its window, whatever the state of the window.
    // The toggle event below shows it and its rows are then counted.
    EXPECT_FALSE(dw->widget()->isVisibleTo(anterior()->widget()->window()));
    anterior()->triggerEvent("ue_mensajes_toggle");
    ASSERT_EQ(dw->rowCount(), 2);

    // Builds the event's four arguments. Only the third, the row counted from 1, and the fourth,
    // the name of the object under the pointer, vary here.
    const auto clic = [&](const char* evento, long fila, const char* objeto) {
        dw->triggerEvent(
            evento, {rt::Value(0), rt::Value(0), rt::Value(qlonglong(fila)), rt::Value(objeto)});
    };
    clic("clicked", 1, "titulo"); // not the address: nothing
    clic("clicked", 0, "link");   // below the rows: nothing
    EXPECT_TRUE(abiertas.isEmpty());
    clic("clicked", 1, "link");
    EXPECT_EQ(abiertas, QStringList{"https://ejemplo.test/version"});
    clic("clicked", 2, "link");
    EXPECT_EQ(abiertas.size(), 1);

    // A double click asks first and also works away from the address: answer 2 opens nothing, and
    // answer 1 opens the link of the row, which brings the count from 1 to 2.
    dialogs.answer("Visitar sitio", 2);
    clic("doubleclicked", 1, "titulo");
    EXPECT_EQ(abiertas.size(), 1);
    dialogs.answer("Visitar sitio", 1);
    clic("doubleclicked", 1, "titulo");
    EXPECT_EQ(abiertas.size(), 2);
}

} // namespace
