#pragma once

#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "connection/n_administrador_de_conexiones.h"
#include "runtime/core/value.h"
#include "runtime/test/temp_database.h"
#include "runtime/test/ui_test.h"

namespace rt {
class DataWindow;
}
class w_mantenimiento;

namespace masters_a {

// The demo books in a database of their own, the demo company selected and `user` working.
class MastersTest : public rt::test::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    rt::Transaction& tr();
    rt::Value scalar(const QString& sql, const QList<rt::Value>& params = {});
    // Opens a maintenance window by class name (the open and its retrieve done).
    w_mantenimiento* open(const char* clase);
    // Types into a column of the current row as a user does; the accept's answer.
    static int type(rt::DataWindow* dw, const QString& column, const QString& text);
    // Types again into the column being edited (a refused entry keeps the edit there).
    static int retype(rt::DataWindow* dw, const QString& text);
    static void press(w_mantenimiento* w, const char* button);
    static long rowWhere(rt::DataWindow* dw, const QString& column, const QString& value);

    QTemporaryDir dir;
    std::unique_ptr<rt::test::TempDatabase> db;
    std::unique_ptr<n_administrador_de_conexiones> conexion;
    QString demo;
};

} // namespace masters_a
