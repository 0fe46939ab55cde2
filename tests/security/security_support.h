#pragma once

#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "connection/n_administrador_de_conexiones.h"
#include "runtime/core/value.h"
#include "runtime/test/temp_database.h"
#include "runtime/test/ui_test.h"

namespace security_test {

// The login road against a database of its own: the schema and the demo books (or an empty
// database), the connection manager and the companion pointing at it, a registry store and a
// profile file in the test's folder.
class SecurityTest : public rt::test::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the database; `demo` false leaves it empty (no tables: every query fails).
    void makeDatabase(bool demo = true);
    rt::Transaction& tr();
    rt::Value scalar(const QString& sql, const QList<rt::Value>& params = {});
    // Adds a second company and answers its id.
    QString addCompany(const QString& nombre);
    QString demoCompany();

    QTemporaryDir dir;
    std::unique_ptr<rt::test::TempDatabase> db;
    std::unique_ptr<n_administrador_de_conexiones> conexion;
};

} // namespace security_test
