// The console on the demo books, as support staff try it first.

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include "companion/core/globals.h"
#include "console/w_sql_commander.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/ui_test.h"
#include "tests/support/bases_preparadas.h"
#include "tests/support/conexion_de_prueba.h"

namespace {

// Closing goes in the reverse order of opening: the window first, the program's connection next,
// and the database file last, since the connection was made from it.
class ConsolaDemo : public rt::test::UiTest {
protected:
    void SetUp() override {
        // A local static is initialised once per process, so the classes are registered before the
        // first window opens and not again for later tests.
        static const bool registrado = [] {
            companion_ui::register_classes();
            tvqwin01::register_classes();
            return true;
        }();
        (void)registrado;
        db = std::make_unique<rt::test::TempDatabase>(test_support::librosDeDemostracion());
        ASSERT_TRUE(db->isValid()) << qPrintable(db->error());
        conexion = test_support::conectarPrograma(db);
        gs_usuario = QStringLiteral("admin");
        ASSERT_EQ(rt::open(c, QStringLiteral("w_sql_commander")), 1);
        rt::test::processPosted();
    }
    void TearDown() override {
        if (c)
            rt::close(c.data());
        rt::test::UiTest::TearDown();
        test_support::desconectarPrograma();
        conexion.reset();
        db.reset();
        // A global outlives the fixture, so the user set here would otherwise still be there in
        // the next test.
        gs_usuario.clear();
    }
    std::unique_ptr<rt::test::TempDatabase> db;
    std::unique_ptr<n_administrador_de_conexiones> conexion;
    QPointer<w_sql_commander> c;
};

} // namespace

// One session from start to end: each step works on what the earlier ones left, and the company
// count taken first is compared again with the lines of the CSV.
TEST_F(ConsolaDemo, EmpresasListasUnUpdateConSuSwitchYOutput) {
    c->wf_ejecutar_todo("SELECT * FROM empresas");
    const long empresas = c->dw_1->rowCount();
    ASSERT_GT(empresas, 0);
    rt::Value n;
    db->transaction().selectInto("select count(*) from empresas", {}, {&n});
    EXPECT_EQ(empresas, n.toInt());
    c->pb_tablas->click();
    rt::test::processPosted();
    EXPECT_GT(c->dw_1->rowCount(), 10);
    c->pb_1->click();
    rt::test::processPosted();
    EXPECT_GT(c->dw_1->rowCount(), 100);

    dialogs.answer("Error");
    c->wf_ejecutar_todo("UPDATE empresas SET nombre = nombre || ' (prueba)'");
    EXPECT_EQ(dialogs.last()->text, "UPDATE no está activo");
    // The switch goes on in the same text as the UPDATE it permits. The closing SELECT refills the
    // grid, which until then holds the list of columns.
    c->wf_ejecutar_todo("ENABLE UPDATE;\r\nUPDATE empresas SET nombre = nombre || ' (prueba)';\r\n"
                        "COMMIT;\r\nSELECT nombre FROM empresas");
    EXPECT_TRUE(c->dw_1->getItem(1, 1).toString().endsWith(" (prueba)"));

    QTemporaryDir dir;
    const QString archivo = dir.filePath("empresas.csv");
    c->wf_ejecutar_todo("OUTPUT TO " + archivo);
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file ends in a line break, so the split leaves an empty last piece, which is skipped. No
    // heading line is written: the lines equal the companies.
    const QStringList lineas = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(lineas.size(), empresas);
    EXPECT_TRUE(lineas.value(0).contains(" (prueba)"));
}
