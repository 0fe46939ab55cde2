/*
 * Opens the console window on the books the base fixture prepares, and closes it before those
 * books go away. A second connection lets the tests tell committed changes from pending ones.
 */
#include "tests/console/consola_support.h"

#include "runtime/test/drivers.h"
#include "runtime/ui/window.h"

namespace consola_test {

void Consola::SetUp() {
    Libros::SetUp();
    if (HasFatalFailure())
        return;
    sql("create table t (id integer not null primary key, a varchar(40))");
    sql("insert into t (id, a) values (1, 'uno')");
    sql("insert into t (id, a) values (2, 'dos')");
    ASSERT_TRUE(segunda.connect(db->params())) << qPrintable(segunda.sqlErrText());
    ASSERT_EQ(rt::open(c, QStringLiteral("w_sql_commander")), 1);
    rt::test::processPosted();
}

void Consola::TearDown() {
    if (c)
        rt::close(c.data());
    rt::test::processPosted();
    if (segunda.isConnected())
        segunda.disconnect();
    Libros::TearDown();
}

rt::Value Consola::otra(const QString& text) {
    rt::Value v;
    if (segunda.selectInto(text, {}, {&v}) != 0)
        v = rt::Value();
    // Ending the transaction makes the next call read in a new one, which sees what the console
    // committed in between.
    segunda.commit();
    return v;
}

} // namespace consola_test
