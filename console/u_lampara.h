#pragma once

#include <QWidget>

// A lamp of the SQL console: a rectangle with curved corners in its lamp colour. Colours are
// the platform's longs (red + 256 × green + 65536 × blue).
class u_lampara : public QWidget {
public:
    u_lampara(long colorInicial, QWidget* parent = nullptr);

    long fillColor() const { return fillColor_; }
    void setFillColor(long color);
    long colorInicial() const { return colorInicial_; }

protected:
    void paintEvent(QPaintEvent*) override;
    QSize sizeHint() const override { return QSize(28, 16); }

private:
    long fillColor_;
    long colorInicial_;
};
