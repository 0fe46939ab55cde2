/*
 * Gives each security test its own registry store, profile file and database, and points the
 * program's globals at them. SetUp leaves the database out, so a test calls makeDatabase before
 * tr, scalar or addCompany, which work through db. TearDown releases the connection before the
 * database it was made from.
 */
#include "tests/security/security_support.h"

#include "companion/core/globals.h"
#include "connection/n_administrador_de_conexiones.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "runtime/db/transaction.h"
#include "runtime/sys/registry.h"
#include "tests/support/bases_preparadas.h"
#include "tests/support/conexion_de_prueba.h"

namespace security_test {

void SecurityTest::SetUp() {
    static const bool registered = [] {
        companion_ui::register_classes();
        tvqwin01::register_classes();
        return true;
    }();
    (void)registered;
    ASSERT_TRUE(dir.isValid());
    rt::Registry::setStorePath(dir.filePath("registro.ini"));
    gs_archivo_perfiles = dir.filePath("perfiles.ini");
    gs_usuario = QStringLiteral("admin");
    gs_perfil = QStringLiteral("prueba");
    gs_nombre_perfil = QStringLiteral("Prueba");
}

void SecurityTest::TearDown() {
    rt::test::UiTest::TearDown();
    test_support::desconectarPrograma();
    conexion.reset();
    db.reset();
    rt::Registry::setStorePath(QString());
    gs_archivo_perfiles.clear();
    gs_usuario.clear();
}

void SecurityTest::makeDatabase(bool demo) {
    db = demo ? std::make_unique<rt::test::TempDatabase>(test_support::librosDeDemostracion())
              : std::make_unique<rt::test::TempDatabase>();
    ASSERT_TRUE(db->isValid()) << qPrintable(db->error());
    conexion = test_support::conectarPrograma(db);
}

rt::Transaction& SecurityTest::tr() {
    return db->transaction();
}

rt::Value SecurityTest::scalar(const QString& sql, const QList<rt::Value>& params) {
    rt::Value v;
    // A query that fails or finds no row gives a null value. The commit then ends the transaction
    // the read used, along with anything the test left pending in it.
    if (tr().selectInto(sql, params, {&v}) != 0)
        v = rt::Value();
    tr().commit();
    return v;
}

QString SecurityTest::addCompany(const QString& nombre) {
    const QString id =
        QStringLiteral("%1").arg(900000000000LL + nombre.size(), 12, 10, QLatin1Char('0'));
    tr().execute(QStringLiteral("insert into empresas (id_empresa, nombre, nit, formato_cuenta) "
                                "values (?, ?, '1234567-8', '#.#.##')"),
                 {id, nombre});
    EXPECT_EQ(tr().sqlCode(), 0) << qPrintable(tr().sqlErrText());
    tr().commit();
    return id;
}

QString SecurityTest::demoCompany() {
    return scalar("select id_empresa from empresas where nit = '5829417-1'").toString();
}

} // namespace security_test
