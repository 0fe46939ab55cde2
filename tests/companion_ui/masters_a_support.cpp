/*
 * Prepares the demo books session for the company window tests and gives them short ways to open a
 * window, type, press buttons and find rows. SetUp must run before open, since the window works
 * with the user and account format set there.
 */
#include "tests/companion_ui/masters_a_support.h"

#include "companion/core/globals.h"
#include "companion/ui/w_mantenimiento.h"
#include "controls/vo_barra_de_botones.h"
#include "runtime/dw/datawindow.h"

namespace masters_a {

void MastersTest::SetUp() {
    DemoBooksTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be looked
    // for here.
    if (HasFatalFailure())
        return;
    gs_usuario = QStringLiteral("contador");
    gs_formato_cuenta = QStringLiteral("#.#.##.##.###");
    gs_mascara_cuenta = gs_formato_cuenta;
}

w_mantenimiento* MastersTest::open(const char* clase) {
    rt::WindowPtr var;
    if (rt::open(var, QString::fromLatin1(clase)) != 1)
        return nullptr;
    rt::test::processPosted();
    // The cast is unchecked, so clase must name a window derived from w_mantenimiento.
    return static_cast<w_mantenimiento*>(var.data());
}

int MastersTest::type(rt::DataWindow* dw, const QString& column, const QString& text) {
    dw->setColumn(column);
    dw->setText(text);
    return dw->acceptText();
}

int MastersTest::retype(rt::DataWindow* dw, const QString& text) {
    dw->setText(text);
    return dw->acceptText();
}

void MastersTest::press(w_mantenimiento* w, const char* button) {
    w->uo_barra->boton(button)->click();
}

// Rows count from 1, so 0 means no match. Stored text is trimmed before comparing, so value must
// carry no outer spaces.
long MastersTest::rowWhere(rt::DataWindow* dw, const QString& column, const QString& value) {
    for (long r = 1; r <= dw->rowCount(); ++r)
        if (dw->store().getItemString(r, column).toString().trimmed() == value)
            return r;
    return 0;
}

} // namespace masters_a
