#include "dialogs/w_mb_padre.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "runtime/dw/datawindow.h"
#include "runtime/ui/units.h"

namespace {
// Designed positions (layout units).
constexpr int kBotonY = 440, kBotonAncho = 300, kBotonAlto = 100;
constexpr int kSiX = 400, kNoX = 750, kCancelarX = 1100, kOkX = 50;
constexpr int kAncho = 1700, kAlto = 800;

QLabel* icono(QWidget* parent, const char* name, QStyle::StandardPixmap pixmap) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setPixmap(QApplication::style()->standardIcon(pixmap).pixmap(32, 32));
    l->hide();
    return l;
}
} // namespace

w_mb_padre::w_mb_padre() : rt::Window(rt::WindowType::Response) {
    setClassName(QStringLiteral("w_mb_padre"));
    setTitle(QStringLiteral("Mensaje"));
    cb_ok = answerButton("cb_ok", QStringLiteral("&Aceptar"), "1");
    cb_cancelar = answerButton("cb_cancelar", QStringLiteral("&Cancelar"), "3");
    cb_no = answerButton("cb_no", QStringLiteral("&No"), "2");
    cb_si = answerButton("cb_si", QStringLiteral("&Sí"), "1");
    place(cb_ok, kOkX, kBotonY, kBotonAncho, kBotonAlto);
    place(cb_cancelar, kCancelarX, kBotonY, kBotonAncho, kBotonAlto);
    place(cb_no, kNoX, kBotonY, kBotonAncho, kBotonAlto);
    place(cb_si, kSiX, kBotonY, kBotonAncho, kBotonAlto);

    const QString fondo =
        QStringLiteral("datawindow.color=%1").arg(backColor() < 0 ? 15790320 : backColor());
    dw_2 = new rt::DataWindow(widget());
    dw_2->setDataObject(QStringLiteral("d_mb_titulo"));
    dw_2->modify(fondo);
    dw_2->insertRow(0);
    place(dw_2->widget(), 200, 8, 1450, 90);
    p_question = icono(widget(), "p_question", QStyle::SP_MessageBoxQuestion);
    dw_1 = new rt::DataWindow(widget());
    dw_1->setDataObject(QStringLiteral("d_mb_mensaje"));
    dw_1->modify(fondo);
    dw_1->insertRow(0);
    place(dw_1->widget(), 200, 100, 1450, 320);
    p_exclamation = icono(widget(), "p_exclamation", QStyle::SP_MessageBoxWarning);
    p_information = icono(widget(), "p_information", QStyle::SP_MessageBoxInformation);
    p_stopsign = icono(widget(), "p_stopsign", QStyle::SP_MessageBoxCritical);
    // The icons sit at the left edge of the message area.
    for (QLabel* p : {p_question, p_exclamation, p_information, p_stopsign})
        place(p, 30, 8, 150, 150);
    resize(kAncho, kAlto);

    on(QStringLiteral("open"), [this](const rt::Args&) {
        open_();
        return rt::Value();
    });
    on(QStringLiteral("closequery"),
       [this](const rt::Args&) { return rt::Value(ib_puede_cerrar ? 0 : 1); });
}

void w_mb_padre::place(QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(rt::unitsToPixelsX(x), rt::unitsToPixelsY(y), rt::unitsToPixelsX(width),
                   rt::unitsToPixelsY(height));
}

QPushButton* w_mb_padre::answerButton(const char* name, const QString& text, const char* answer) {
    auto* b = new QPushButton(text, widget());
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    const QString respuesta = QString::fromLatin1(answer);
    QObject::connect(b, &QPushButton::clicked, widget(), [this, respuesta] {
        ib_puede_cerrar = true;
        rt::closeWithReturn(this, rt::Value(respuesta));
    });
    return b;
}

QPushButton* w_mb_padre::defaultButton() const {
    for (QPushButton* b : {cb_ok, cb_si, cb_no, cb_cancelar}) {
        if (b->isDefault())
            return b;
    }
    return nullptr;
}

void w_mb_padre::open_() {
    if (auto* p = rt::message().powerObjectParm.as<str_parametros_mb>())
        istr_parametros = *p;
    const str_parametros_mb& s = istr_parametros;
    setTitle(s.titulo.isEmpty() ? QStringLiteral("Mensaje") : s.titulo);
    dw_2->setItem(1, QStringLiteral("titulo"),
                  s.titulo.isNull() ? rt::Value::null(rt::Value::Type::String)
                                    : rt::Value(s.titulo));
    dw_1->setItem(1, QStringLiteral("mensaje"),
                  s.mensaje.isNull() ? rt::Value::null(rt::Value::Type::String)
                                     : rt::Value(s.mensaje));
    for (QPushButton* b : {cb_si, cb_no, cb_ok, cb_cancelar})
        b->hide();

    struct Icono {
        QLabel* picture;
        long colour;
    };
    const Icono iconos[4] = {{p_information, 0 + 256 * 0 + 65536 * 255},
                             {p_stopsign, 128},
                             {p_exclamation, 256 * 220},
                             {p_question, 255}};
    if (s.icono >= 0 && s.icono <= 3) {
        iconos[s.icono].picture->show();
        dw_1->modify(QStringLiteral("mensaje.color=%1").arg(iconos[s.icono].colour));
    }

    const int alturaDesdeBotones = kBotonY + kBotonAlto + margenInferior_;
    switch (s.botones) {
    case 0:
        place(cb_ok, kNoX, kBotonY, kBotonAncho, kBotonAlto);
        cb_ok->show();
        resize(kAncho, alturaDesdeBotones);
        slots_[0] = slots_[1] = slots_[2] = cb_ok;
        break;
    case 1:
        place(cb_ok, kSiX, kBotonY, kBotonAncho, kBotonAlto);
        place(cb_cancelar, kNoX, kBotonY, kBotonAncho, kBotonAlto);
        cb_ok->show();
        cb_cancelar->show();
        resize(kAncho, alturaDesdeBotones);
        slots_[0] = cb_ok;
        slots_[1] = cb_cancelar;
        slots_[2] = cb_ok;
        break;
    case 4:
        cb_si->show();
        cb_no->show();
        resize(kAncho, alturaDesdeBotones);
        slots_[0] = cb_si;
        slots_[1] = cb_no;
        slots_[2] = cb_si;
        break;
    case 5:
        cb_si->show();
        cb_no->show();
        cb_cancelar->show();
        slots_[0] = cb_si;
        slots_[1] = cb_no;
        slots_[2] = cb_cancelar;
        break;
    default:
        // Outside the protocol; the box still needs a way out.
        place(cb_ok, kNoX, kBotonY, kBotonAncho, kBotonAlto);
        cb_ok->show();
        break;
    }
    if (s.boton_inicial >= 1 && s.boton_inicial <= 3 && slots_[s.boton_inicial - 1]) {
        QPushButton* b = slots_[s.boton_inicial - 1];
        b->setDefault(true);
        b->setFocus();
    }
}
