/*
 * Shows a picture in a frameless popup of 480 by 300 pixels and closes it by itself. The
 * constructor only prepares the label and the events; the window flags, the centring and the
 * one-second timer wait for "open", and the timer's ticks then lead to the close.
 */
#include "security/w_splash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "companion/core/globals.h"
#include "runtime/ui/pictures.h"
#include "runtime/ui/units.h"

w_splash::w_splash() : rt::Window(rt::WindowType::Popup) {
    setClassName(QStringLiteral("w_splash"));
    setTitle(gs_titulo);
    auto* layout = new QVBoxLayout(widget());
    layout->setContentsMargins(0, 0, 0, 0);
    p_1 = new QLabel(widget());
    p_1->setAlignment(Qt::AlignCenter);
    const QPixmap imagen = rt::picture(QStringLiteral("seguridad\\splash.png")).pixmap(480, 300);
    // A picture that can't be loaded gives way to the title and version, so the window is not left
    // blank.
    if (imagen.isNull())
        p_1->setText(gs_titulo + QLatin1Char(' ') + gs_version);
    else
        p_1->setPixmap(imagen);
    layout->addWidget(p_1);
    widget()->resize(480, 300);

    on(QStringLiteral("open"), [this](const rt::Args&) {
        // A splash has no title bar and stands in the middle of the screen.
        widget()->setWindowFlags(widget()->windowFlags() | Qt::SplashScreen |
                                 Qt::FramelessWindowHint);
        if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
            // Subtracting the window's own centre gives its top left corner: on a free area of
            // 1920 by 1080 from the origin, (959, 539) less (239, 149) is (720, 390). move takes
            // units, hence the conversion below.
            const QPoint centro =
                pantalla->availableGeometry().center() - widget()->rect().center();
            move(rt::pixelsToUnitsX(centro.x()), rt::pixelsToUnitsY(centro.y()));
        }
        timer(1.0);
        return rt::Value();
    });
    on(QStringLiteral("timer"), [this](const rt::Args&) {
        ++il_segundos;
        // Kept above the windows the start-up opens meanwhile.
        setTopMost(true);
        if (il_segundos > 5)
            rt::close(this);
        return rt::Value();
    });
}
