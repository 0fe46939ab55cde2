/*
 * Sets up a one-line search box, places it by the width of the frame and passes a typed text on to
 * the frame. Its size is settled in two steps: the constructor derives the height from the detail
 * band, and the open event sets width and position through wf_posicion, keeping that height.
 */
#include "dialogs/w_mastersearch.h"

#include <cmath>

#include <QAbstractScrollArea>
#include <QLabel>
#include <QVBoxLayout>

#include "companion/core/globals.h"
#include "runtime/core/strings.h"
#include "runtime/dw/datawindow.h"
#include "runtime/dw/render.h"
#include "runtime/sys/environment.h"
#include "runtime/ui/mdi_frame.h"
#include "runtime/ui/units.h"

w_mastersearch::w_mastersearch() : rt::Window(rt::WindowType::Popup) {
    setClassName(QStringLiteral("w_mastersearch"));
    setTitle(QStringLiteral("Consulta inteligente"));
    QWidget* surface = widget();
    auto* layout = new QVBoxLayout(surface);
    // Prepending while counting down leaves st in ascending order, so st[0] is st_1 and st[8] is
    // st_9.
    for (int i = 9; i >= 1; --i) {
        auto* l = new QLabel(surface);
        l->setObjectName(QStringLiteral("st_%1").arg(i));
        l->hide();
        st.prepend(l);
    }
    dw_1 = new rt::DataWindow(surface);
    dw_1->setDataObject(QStringLiteral("d_w_mastersearch"));
    dw_1->insertRow(0);
    dw_1->setRow(1);
    dw_1->setColumn(1);
    layout->addWidget(dw_1->widget());
    // A small window with its one entry field: as tall as the field, so it stays clear of the
    // messages window below it.
    layout->setContentsMargins(4, 4, 4, 4);
    // One line to type in: no scroll bar takes its room, even in the narrower box of a small
    // screen.
    auto* marco = qobject_cast<QAbstractScrollArea*>(dw_1->widget());
    if (marco) {
        marco->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        marco->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // The band's height is rounded up and the frame added above and below; the 8 in the resize
    // further down is the layout's two 4-pixel margins.
    const int alto_campo =
        int(std::ceil(dw_1->renderer().bandHeight(QStringLiteral("detail")))) +
        2 * (marco ? marco->frameWidth() : 0);
    dw_1->widget()->setFixedHeight(alto_campo);
    surface->resize(rt::unitsToPixelsX(1714), alto_campo + 8);

    dw_1->on(QStringLiteral("getfocus"), [this](const rt::Args&) {
        // Selects the earlier text so that the next typing replaces it.
        dw_1->selectText(1, 9999);
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_enter"), [this](const rt::Args&) {
        if (rt::trim(dw_1->getText()).isEmpty())
            return rt::Value();
        // Set before the post, because the frame's handler runs later and takes the text from
        // there.
        rt::message().stringParm = dw_1->getText();
        rt::postEvent(gw_frame.data(), QStringLiteral("ue_hacer_busqueda"));
        return rt::Value();
    });
    on(QStringLiteral("open"), [this](const rt::Args&) {
        int x = 0, ancho = 0;
        wf_posicion(rt::environment().screenWidth, gw_frame ? gw_frame->width() : 0, &x, &ancho);
        resize(ancho, height());
        move(x, 165);
        return rt::Value();
    });
    const auto enfocar = [this](const rt::Args&) {
        dw_1->setFocus();
        return rt::Value();
    };
    on(QStringLiteral("activate"), enfocar);
    on(QStringLiteral("ue_focus"), enfocar);
}

// The right edge ends 110 short of the frame's width on a wide screen and 80 short on a narrow
// one. With a frame of 5000, a 1920 screen gives x 3176 and width 1714; a 1024 screen gives width
// 1286 (1285.5 rounded) and x 3634.
void w_mastersearch::wf_posicion(int screenWidth, int frameWidth, int* x, int* width) {
    int ancho = 1714;
    // No reported width counts as a wide screen.
    if (screenWidth > 1024 || screenWidth <= 0) {
        *x = frameWidth - 110 - ancho;
    } else {
        ancho = int(std::lround(ancho * 0.75));
        *x = frameWidth - 80 - ancho;
    }
    *width = ancho;
}
