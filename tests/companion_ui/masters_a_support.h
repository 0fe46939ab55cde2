#pragma once

#include <QString>

#include "tests/companion_ui/masters_support.h"

namespace rt {
class DataWindow;
}
class w_mantenimiento;

namespace masters_a {

// The demo books with the demo company selected and `contador` working.
class MastersTest : public masters_support::DemoBooksTest {
protected:
    void SetUp() override;
    // Opens a maintenance window by class name (the open and its retrieve done).
    w_mantenimiento* open(const char* clase);
    // Types into a column of the current row as a user does; the accept's answer.
    static int type(rt::DataWindow* dw, const QString& column, const QString& text);
    // Types again into the column being edited (a refused entry keeps the edit there).
    static int retype(rt::DataWindow* dw, const QString& text);
    static void press(w_mantenimiento* w, const char* button);
    static long rowWhere(rt::DataWindow* dw, const QString& column, const QString& value);
};

} // namespace masters_a
