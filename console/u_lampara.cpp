/*
 * Paints a small lamp of fixed size whose colour can change at run time, while the starting colour
 * is kept for switching back.
 */
#include "console/u_lampara.h"

#include <QPainter>

u_lampara::u_lampara(long colorInicial, QWidget* parent)
    : QWidget(parent), fillColor_(colorInicial), colorInicial_(colorInicial) {
    setFixedSize(sizeHint());
}

void u_lampara::setFillColor(long color) {
    fillColor_ = color;
    update();
}

void u_lampara::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1));
    // Red is the low byte: 32768 is 0x8000, so it gives red 0, green 128 and blue 0.
    p.setBrush(QColor(int(fillColor_ & 0xFF), int((fillColor_ >> 8) & 0xFF),
                      int((fillColor_ >> 16) & 0xFF)));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
}
