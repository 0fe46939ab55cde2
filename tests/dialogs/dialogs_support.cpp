/*
 * Gives a suite of dialog tests one temporary copy of the demo books. The suite setup opens it,
 * looks up the demo company and makes its transaction the main connection; each test then resets
 * the company globals and ends with a rollback, so uncommitted changes don't reach the next test.
 */
#include "tests/dialogs/dialogs_support.h"

#include "companion/core/globals.h"
#include "libs/tvqwin01/register_classes.h"
#include "runtime/db/transaction.h"
#include "tests/support/bases_preparadas.h"

namespace dialogs_test {

std::unique_ptr<rt::test::TempDatabase> DemoBooks::db_;
QString DemoBooks::empresa_;

void DemoBooks::SetUpTestSuite() {
    static const bool registered = [] {
        tvqwin01::register_classes();
        return true;
    }();
    (void)registered;
    db_ = std::make_unique<rt::test::TempDatabase>(test_support::librosDeDemostracion());
    ASSERT_TRUE(db_->isValid()) << qPrintable(db_->error());
    empresa_ = scalar("select id_empresa from empresas where nit = '5829417-1'").toString();
    ConexionPrincipal c;
    // Looks at db_ on each call, so once the database is released it yields null instead of a
    // dangling pointer.
    c.transaccion = [] { return db_ ? &db_->transaction() : nullptr; };
    f_asignar_conexion_principal(c);
}

void DemoBooks::TearDownTestSuite() {
    f_asignar_conexion_principal(ConexionPrincipal{});
    db_.reset();
}

void DemoBooks::SetUp() {
    ASSERT_TRUE(db_ && db_->isValid());
    gs_id_empresa = empresa_;
    gs_moneda_empresa = QStringLiteral("GTQ");
    gi_niveles_cuenta = 5;
    gs_mascara_cuenta = QStringLiteral("#.#.##.##.###");
    gl_color_seleccion = 13434879;
    gl_color_fondo = 15793151;
}

void DemoBooks::TearDown() {
    UiTest::TearDown();
    tr().rollback();
}

rt::Transaction& DemoBooks::tr() {
    return db_->transaction();
}

rt::Value DemoBooks::scalar(const QString& sql, const QList<rt::Value>& params) {
    rt::Value v;
    // Any nonzero result, including no row found, becomes a null value.
    if (db_->transaction().selectInto(sql, params, {&v}) != 0)
        return rt::Value();
    return v;
}

} // namespace dialogs_test
