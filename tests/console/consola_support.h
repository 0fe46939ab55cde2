#pragma once

#include <QPointer>

#include "console/w_sql_commander.h"
#include "runtime/db/transaction.h"
#include "tests/periods/periodos_support.h"

namespace consola_test {

// The console open on books of their own (the company of the periods' tests, plus a table t
// of two rows), with a second connection that reads what another station would see.
class Consola : public periodos_test::Libros {
protected:
    void SetUp() override;
    void TearDown() override;

    // The run of a text, as the execute button does it.
    void ejecutar(const QString& texto) { c->wf_ejecutar_todo(texto); }
    // A value read from the second connection in a transaction of its own.
    rt::Value otra(const QString& sql);

    QPointer<w_sql_commander> c;
    rt::Transaction segunda;
};

} // namespace consola_test
