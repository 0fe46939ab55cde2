#pragma once

#include <QString>

#include "tests/companion_ui/masters_support.h"

namespace rt {
class DataWindow;
}
class w_mantenimiento;

namespace masters_b_test {

// A maintenance window over its own database with the demo books, the demo company working
// and the administrator logged in.
class MasterTest : public masters_support::DemoBooksTest {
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

    w_mantenimiento* w = nullptr;
};

} // namespace masters_b_test
