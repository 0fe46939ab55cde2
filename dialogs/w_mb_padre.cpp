/*
 * Runs a message box that has to be answered with one of its buttons. The constructor creates the
 * controls once; open_ then reads the parameters, shows the icon and buttons they ask for, sizes
 * the window, fits it to the text and marks the default button. Clicks, Enter and Escape all end
 * in the click handler made by answerButton, which sets ib_puede_cerrar and closes with the
 * answer; until then closequery refuses to close. Layout values are in units, which place converts
 * to pixels.
 */
#include "dialogs/w_mb_padre.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>

#include "runtime/dw/datawindow.h"
#include "runtime/dw/render.h"
#include "runtime/ui/units.h"

namespace {
// Designed positions (layout units).
constexpr int kBotonY = 440, kBotonAncho = 300, kBotonAlto = 100;
// Each button is 300 wide, so starts 350 apart leave gaps of 50. kOkX is only a first place, as
// open_ moves cb_ok whenever it shows it.
constexpr int kSiX = 400, kNoX = 750, kCancelarX = 1100, kOkX = 50;
constexpr int kAncho = 1700, kAlto = 800;
constexpr int kTextoX = 200, kTextoY = 100, kTextoAncho = 1450, kTextoAlto = 320;
// The share of the screen a box may grow to before its text scrolls.
constexpr double kParteDePantalla = 0.6;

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
    // cb_ok and cb_si both answer "1", so a caller tests for acceptance the same way in either
    // kind of box.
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
    place(dw_2->widget(), kTextoX, 8, kTextoAncho, 90);
    // The title is one line in its strip: it never scrolls, whatever its length.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(dw_2->widget())) {
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    p_question = icono(widget(), "p_question", QStyle::SP_MessageBoxQuestion);
    dw_1 = new rt::DataWindow(widget());
    dw_1->setDataObject(QStringLiteral("d_mb_mensaje"));
    dw_1->modify(fondo);
    dw_1->insertRow(0);
    place(dw_1->widget(), kTextoX, kTextoY, kTextoAncho, kTextoAlto);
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
    // A result of 1 refuses the close, so the window's own close button does nothing until an
    // answer has set the flag.
    on(QStringLiteral("closequery"),
       [this](const rt::Args&) { return rt::Value(ib_puede_cerrar ? 0 : 1); });
    // Enter answers the default button wherever the focus is inside the box.
    for (const int tecla : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* sc = new QShortcut(QKeySequence(tecla), widget());
        sc->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(sc, &QShortcut::activated, widget(), [this] {
            if (QPushButton* b = defaultButton(); b && !b->isHidden())
                b->click();
        });
    }
    // Escape answers Cancelar where the box has it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), widget());
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, widget(), [this] {
        if (!cb_cancelar->isHidden())
            cb_cancelar->click();
    });
}

// Enlarges the box for a long text. It adds to the current window size and button positions, so it
// has to run once per opening, after open_ has set them; a second run would add the growth again.
void w_mb_padre::ajustarAlTexto() {
    const QString texto = istr_parametros.mensaje;
    if (texto.isEmpty())
        return;
    // Pixels the control's frame takes around the text, and the text's own margins.
    constexpr int kMarco = 8;
    const int objeto = dw_1->store().definition().objectIndex(QStringLiteral("mensaje"));
    const QFontMetrics fm(dw_1->renderer().font(objeto, 1));
    // The height the text needs in a control `ancho` pixels wide (measured a little narrower
    // than it is drawn, so rounding never adds a line).
    const auto alto = [&](int ancho) {
        // For a control 340 wide the text is measured at 320 and drawn at 324; the huge height
        // leaves only the width as a limit.
        return fm.boundingRect(QRect(0, 0, ancho - kMarco - 12, 1 << 20), Qt::TextWordWrap, texto)
                   .height() +
               2;
    };
    const QScreen* pantalla = widget()->screen() ? widget()->screen() : QApplication::primaryScreen();
    const QSize disponible = pantalla ? pantalla->availableGeometry().size() : QSize(1024, 768);
    const int anchoBase = rt::unitsToPixelsX(kTextoAncho);
    const int altoBase = rt::unitsToPixelsY(kTextoAlto);
    // resto and restoAlto are what the window needs around the text, so the share of the screen
    // limits the whole box rather than the text alone.
    const int resto = rt::unitsToPixelsX(kAncho) - anchoBase;
    const int restoAlto = std::max(0, widget()->height() - altoBase);
    // On a screen 1920 wide the box may reach 1152, less resto for the text. Taking the larger of
    // limit and base keeps a small screen from shrinking the box, and std::clamp below needs an
    // upper bound that is not under its lower one.
    const int anchoMax = std::max(anchoBase, int(disponible.width() * kParteDePantalla) - resto);
    const int altoMax =
        std::max(altoBase, int(disponible.height() * kParteDePantalla) - restoAlto);
    // Wider first, up to its share of the screen; then taller; only then it scrolls.
    int ancho = anchoBase;
    int necesario = alto(ancho);
    // Widens in steps of 40 and measures again, stopping when the text fits the base height or the
    // width limit is reached.
    while (necesario + kMarco > altoBase && ancho < anchoMax) {
        ancho = std::min(anchoMax, ancho + 40);
        necesario = alto(ancho);
    }
    // With a base of 80 and a limit of 300, a text needing 200 gets 208, one needing 500 gets 300
    // and scrolls, and one needing 20 keeps 80.
    const int area = std::clamp(necesario + kMarco, altoBase, altoMax);
    const int dx = rt::pixelsToUnitsX(ancho - anchoBase);
    const int dy = rt::pixelsToUnitsY(area - altoBase);
    // The text object holds the whole text inside the control's frame; the control shows what
    // fits and scrolls the rest.
    const int altoTexto = std::max(rt::pixelsToUnitsY(altoBase - kMarco - 2),
                                   rt::pixelsToUnitsY(necesario));
    dw_1->modify(QStringLiteral("mensaje.width=%1").arg(rt::pixelsToUnitsX(ancho - kMarco - 8)));
    dw_1->modify(QStringLiteral("mensaje.height=%1").arg(altoTexto));
    dw_1->modify(QStringLiteral("datawindow.detail.height=%1").arg(altoTexto + 4));
    place(dw_1->widget(), kTextoX, kTextoY, kTextoAncho + dx, kTextoAlto + dy);
    place(dw_2->widget(), kTextoX, 8, kTextoAncho + dx, 90);
    // The text wraps: it never scrolls sideways.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(dw_1->widget()))
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (dx == 0 && dy == 0)
        return;
    // Buttons move by half the added width to keep their place around the middle, and by the full
    // added height to stay below the text.
    for (QPushButton* b : {cb_ok, cb_cancelar, cb_no, cb_si})
        b->move(b->x() + rt::unitsToPixelsX(dx) / 2, b->y() + rt::unitsToPixelsY(dy));
    resize(width() + dx, height() + dy);
}

void w_mb_padre::place(QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(rt::unitsToPixelsX(x), rt::unitsToPixelsY(y), rt::unitsToPixelsX(width),
                   rt::unitsToPixelsY(height));
}

QPushButton* w_mb_padre::answerButton(const char* name, const QString& text, const char* answer) {
    auto* b = new QPushButton(text, widget());
    b->setObjectName(QString::fromLatin1(name));
    // Off so that a focused button does not take over as default; Enter then follows
    // defaultButton().
    b->setAutoDefault(false);
    const QString respuesta = QString::fromLatin1(answer);
    QObject::connect(b, &QPushButton::clicked, widget(), [this, respuesta] {
        // Set before closing, since closequery runs during the close and would refuse it.
        ib_puede_cerrar = true;
        rt::closeWithReturn(this, rt::Value(respuesta));
    });
    return b;
}

// Reads the mark that open_ sets; null when no starting button was chosen, and then Enter does
// nothing.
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
    // The position is the icon code: 0 information, 1 stop, 2 exclamation, 3 question. Any other
    // code shows no icon and leaves the text colour alone.
    const Icono iconos[4] = {{p_information, 0 + 256 * 0 + 65536 * 255},
                             {p_stopsign, 128},
                             {p_exclamation, 256 * 220},
                             {p_question, 255}};
    if (s.icono >= 0 && s.icono <= 3) {
        iconos[s.icono].picture->show();
        dw_1->modify(QStringLiteral("mensaje.color=%1").arg(iconos[s.icono].colour));
    }

    // Computed here and not in the constructor because a derived class sets margenInferior_ after
    // the base is built: with the 150 of w_mb_ampliada the height is 440 + 100 + 150 = 690.
    const int alturaDesdeBotones = kBotonY + kBotonAlto + margenInferior_;
    switch (s.botones) {
    case 0:
        place(cb_ok, kNoX, kBotonY, kBotonAncho, kBotonAlto);
        cb_ok->show();
        resize(kAncho, alturaDesdeBotones);
        // slots_ maps the starting button number to a button; with a single button all three
        // numbers lead to it.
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
    ajustarAlTexto();
    // Done last, when the chosen buttons are already shown; a number outside 1 to 3 leaves the box
    // without a default.
    if (s.boton_inicial >= 1 && s.boton_inicial <= 3 && slots_[s.boton_inicial - 1]) {
        QPushButton* b = slots_[s.boton_inicial - 1];
        b->setDefault(true);
        b->setFocus();
    }
}
