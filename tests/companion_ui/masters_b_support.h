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

namespace masters_b_test {

// A maintenance window over its own database with the demo books, the demo company working
// and the administrator logged in.
class MasterTest : public rt::test::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the window by class name (as the menu does) and lets its open run.
    w_mantenimiento* openWindow(const QString& clase);
    void press(const char* boton);
    // Types into a column of the current row as a user does; the answer of AcceptText.
    static int type(rt::DataWindow* dw, const QString& column, const QString& text);
    // The row of a list whose column holds that text, 0 when none.
    static long rowOf(rt::DataWindow* dw, const QString& column, const QString& text);
    static QString text(rt::DataWindow* dw, long row, const QString& column);

    rt::Transaction& tr();
    rt::Value scalar(const QString& sql, const QList<rt::Value>& params = {});

    QTemporaryDir dir;
    std::unique_ptr<rt::test::TempDatabase> db;
    std::unique_ptr<n_administrador_de_conexiones> conexion;
    w_mantenimiento* w = nullptr;
};

} // namespace masters_b_test
