/*
 * Fixture code that gives a test its own database with the demo books, connects the program to it
 * and fills the globals for the user and company. The order in SetUp matters: scalar works through
 * db, so the company's id can be looked up only after the database is valid.
 */
#include "tests/companion_ui/masters_support.h"

#include "companion/core/globals.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "runtime/db/transaction.h"
#include "runtime/sys/registry.h"
#include "tests/support/bases_preparadas.h"
#include "tests/support/conexion_de_prueba.h"

namespace masters_support {

void DemoBooksTest::SetUp() {
    // The static's initializer runs once per process, so later tests don't register the classes
    // again.
    static const bool registered = [] {
        companion_ui::register_classes();
        tvqwin01::register_classes();
        return true;
    }();
    (void)registered;
    ASSERT_TRUE(dir.isValid());
    rt::Registry::setStorePath(dir.filePath("registro.ini"));
    gs_usuario = QStringLiteral("admin");
    db = std::make_unique<rt::test::TempDatabase>(test_support::librosDeDemostracion());
    ASSERT_TRUE(db->isValid()) << qPrintable(db->error());
    conexion = test_support::conectarPrograma(db);
    demo = scalar("select id_empresa from empresas where nit = '5829417-1'").toString();
    ASSERT_FALSE(demo.isEmpty());
    gs_id_empresa = demo;
}

void DemoBooksTest::TearDown() {
    // The base teardown runs while connection and database still exist; conexion then goes before
    // the db it was made from.
    rt::test::UiTest::TearDown();
    test_support::desconectarPrograma();
    conexion.reset();
    db.reset();
    rt::Registry::setStorePath(QString());
    gs_archivo_perfiles.clear();
    gs_usuario.clear();
    gs_id_empresa.clear();
    gs_formato_cuenta.clear();
    gs_mascara_cuenta.clear();
}

rt::Transaction& DemoBooksTest::tr() {
    return db->transaction();
}

rt::Value DemoBooksTest::scalar(const QString& sql, const QList<rt::Value>& params) {
    rt::Value v;
    if (tr().selectInto(sql, params, {&v}) != 0)
        v = rt::Value();
    // This also commits whatever the test had pending on the same transaction.
    tr().commit();
    return v;
}

} // namespace masters_support
