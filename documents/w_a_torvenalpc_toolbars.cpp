/*
 * Places and shows a frame's toolbar and switches the application's toolbar text and tips. The
 * constructor builds the controls and connects them; the "open" event then takes the frame from
 * the message parameter and sets the controls to its present state. After that each click acts
 * directly on the frame, or on static settings of rt::MdiFrame that need no frame. The handlers
 * share iw_ventana, a QPointer that turns null if the frame is destroyed, so they test it at every
 * click.
 */
#include "documents/w_a_torvenalpc_toolbars.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "runtime/ui/mdi_frame.h"
#include "runtime/ui/message.h"

namespace {
// The frame's toolbar alignments: 0 left, 1 top, 2 right, 3 bottom, 4 floating.
enum { Izquierda = 0, Arriba = 1, Derecha = 2, Abajo = 3, Flotante = 4 };
// These captions also hold state: the handler of cb_visible compares the button's text with
// kEsconder, ampersand included. A caption set from any other text would be taken as "show".
const QString kEsconder = QStringLiteral("&Esconder");
const QString kMostrar = QStringLiteral("&Mostrar");
} // namespace

w_a_torvenalpc_toolbars::w_a_torvenalpc_toolbars() : rt::Window(rt::WindowType::Popup) {
    setClassName(QStringLiteral("w_a_torvenalpc_toolbars"));
    setTitle(QStringLiteral("Barras de botones"));
    QWidget* surface = widget();
    auto* layout = new QGridLayout(surface);
    auto* posicion = new QGroupBox(QStringLiteral("Posición"), surface);
    auto* posiciones = new QVBoxLayout(posicion);
    // The member pointer comes by reference so that the helper can fill it. The order of the calls
    // below is the order of the buttons from top to bottom.
    auto radio = [&](QRadioButton*& rb, const char* nombre, const QString& texto) {
        rb = new QRadioButton(texto, posicion);
        rb->setObjectName(QString::fromLatin1(nombre));
        posiciones->addWidget(rb);
    };
    radio(rb_floating, "rb_floating", QStringLiteral("&Flotante"));
    radio(rb_bottom, "rb_bottom", QStringLiteral("A&bajo"));
    radio(rb_right, "rb_right", QStringLiteral("&Derecha"));
    radio(rb_top, "rb_top", QStringLiteral("A&rriba"));
    radio(rb_left, "rb_left", QStringLiteral("&Izquierda"));
    cb_done = new QPushButton(QStringLiteral("&Listo"), surface);
    cb_done->setObjectName(QStringLiteral("cb_done"));
    cb_visible = new QPushButton(kEsconder, surface);
    cb_visible->setObjectName(QStringLiteral("cb_visible"));
    gb_options = new QGroupBox(QStringLiteral("Opciones"), surface);
    gb_options->setObjectName(QStringLiteral("gb_options"));
    auto* opciones = new QVBoxLayout(gb_options);
    cbx_showtips = new QCheckBox(QStringLiteral("Mostrar &ayudas"), gb_options);
    cbx_showtips->setObjectName(QStringLiteral("cbx_showtips"));
    cbx_showtext = new QCheckBox(QStringLiteral("Mostrar &texto"), gb_options);
    cbx_showtext->setObjectName(QStringLiteral("cbx_showtext"));
    opciones->addWidget(cbx_showtext);
    opciones->addWidget(cbx_showtips);
    layout->addWidget(posicion, 0, 0, 3, 1);
    layout->addWidget(cb_done, 0, 1);
    layout->addWidget(cb_visible, 1, 1);
    layout->addWidget(gb_options, 2, 1);

    auto* grupo = new QButtonGroup(surface);
    const std::pair<QRadioButton*, int> lugares[] = {{rb_floating, Flotante},
                                                     {rb_bottom, Abajo},
                                                     {rb_right, Derecha},
                                                     {rb_top, Arriba},
                                                     {rb_left, Izquierda}};
    for (const auto& [rb, lugar] : lugares) {
        // The button's id is the alignment itself, so "open" can find the button from
        // toolbarAlignment(): 1 gives rb_top. The handler copies lugar by an explicit capture,
        // because a structured binding cannot be captured by its plain name before C++20.
        grupo->addButton(rb, lugar);
        // Every click sets the place, also the one it already has.
        QObject::connect(rb, &QRadioButton::clicked, this, [this, lugar = lugar] {
            rt::runScript([this, lugar] {
                if (iw_ventana)
                    iw_ventana->setToolbarAlignment(lugar);
            });
        });
    }
    QObject::connect(cb_visible, &QPushButton::clicked, this, [this] {
        rt::runScript([this] {
            // The caption decides, not the toolbar's state.
            const bool esconder = cb_visible->text() == kEsconder;
            if (iw_ventana)
                iw_ventana->setToolbarVisible(!esconder);
            // The caption changes after each click, so the next one does the opposite: "&Esconder"
            // hides the toolbar and becomes "&Mostrar".
            cb_visible->setText(esconder ? kMostrar : kEsconder);
        });
    });
    // Connected to clicked and not to toggled: setChecked in the "open" event emits no clicked, so
    // loading the present options does not write them back.
    QObject::connect(cbx_showtext, &QCheckBox::clicked, this,
                     [](bool on) { rt::runScript([on] { rt::MdiFrame::setToolbarText(on); }); });
    QObject::connect(cbx_showtips, &QCheckBox::clicked, this,
                     [](bool on) { rt::runScript([on] { rt::MdiFrame::setToolbarTips(on); }); });
    QObject::connect(cb_done, &QPushButton::clicked, this,
                     [this] { rt::runScript([this] { rt::close(this); }); });

    on(QStringLiteral("open"), [this, grupo](const rt::Args&) {
        // The cast gives null both when no object was passed and when the object is no
        // rt::MdiFrame; either way the position and visibility controls are disabled.
        iw_ventana = dynamic_cast<rt::MdiFrame*>(rt::message().powerObjectParm.object());
        // Without a window there is no toolbar to place: only the application's options act.
        for (QAbstractButton* b : grupo->buttons())
            b->setEnabled(iw_ventana);
        cb_visible->setEnabled(iw_ventana);
        if (iw_ventana) {
            // An alignment without a button of that id leaves all the radio buttons unchecked.
            if (QAbstractButton* b = grupo->button(iw_ventana->toolbarAlignment()))
                b->setChecked(true);
            // Sets the caption from the real state, which the click handler relies on from then
            // on.
            cb_visible->setText(iw_ventana->toolbarVisible() ? kEsconder : kMostrar);
        }
        cbx_showtext->setChecked(rt::MdiFrame::toolbarText());
        cbx_showtips->setChecked(rt::MdiFrame::toolbarTips());
        return rt::Value();
    });
}
