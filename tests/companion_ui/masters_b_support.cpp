/*
 * Gives the fixtures for assets, customers and PUC codes their shared steps. openWindow keeps the
 * opened window in w, so it must succeed before press is called; type and rowOf work on whichever
 * data window they are given.
 */
#include "tests/companion_ui/masters_b_support.h"

#include "companion/core/globals.h"
#include "companion/ui/w_mantenimiento.h"
#include "controls/vo_barra_de_botones.h"
#include "runtime/dw/datawindow.h"

namespace masters_b_test {

void MasterTest::SetUp() {
    // Set before the base SetUp, so code that runs there already sees this test's own profile
    // path.
    gs_archivo_perfiles = dir.filePath("perfiles.ini");
    DemoBooksTest::SetUp();
}

void MasterTest::TearDown() {
    // The pointer is dropped first so that it does not outlast the window.
    w = nullptr;
    DemoBooksTest::TearDown();
}

w_mantenimiento* MasterTest::openWindow(const QString& clase) {
    rt::WindowPtr var;
    if (rt::open(var, clase) != 1)
        return nullptr;
    // A window of another class gives null here, which the fixtures catch with their ASSERT_NE.
    w = dynamic_cast<w_mantenimiento*>(var.data());
    rt::test::processPosted();
    return w;
}

void MasterTest::press(const char* boton) {
    w->uo_barra->boton(boton)->click();
    rt::test::processPosted();
}

int MasterTest::type(rt::DataWindow* dw, const QString& column, const QString& text) {
    // A refused value stays in the edit: moving would check it again, so stay on its column.
    if (dw->getColumnName() != column)
        dw->setColumn(column);
    dw->setText(text);
    return dw->acceptText();
}

long MasterTest::rowOf(rt::DataWindow* dw, const QString& column, const QString& text) {
    // Rows count from 1, which leaves 0 free to mean no match.
    for (long r = 1; r <= dw->rowCount(); ++r)
        if (MasterTest::text(dw, r, column) == text)
            return r;
    return 0;
}

QString MasterTest::text(rt::DataWindow* dw, long row, const QString& column) {
    const rt::Value v = dw->store().getItemString(row, column);
    // Qt treats a null QString as equal to an empty one, so rowOf with empty text also finds a
    // null value.
    return v.isNull() ? QString() : v.toString();
}

} // namespace masters_b_test
