#include "controls/vo_botones.h"

#include <QWidget>

#include "runtime/core/script_error.h"
#include "runtime/sys/key_state.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/menu.h" // window.h uses Menu in an inline function
#include "runtime/ui/window.h"

namespace {
constexpr int kLado = 28;      // pixels of a button
constexpr int kSeparacion = 2; // between two places
} // namespace

vo_botones::vo_botones(rt::Object* holder, QWidget* surface) : rt::Object(holder) {
    setClassName(QStringLiteral("vo_botones"));
    if (!surface) {
        if (auto* w = dynamic_cast<rt::Window*>(holder))
            surface = w->widget();
    }
    widget_ = new QWidget(surface);
    widget_->setObjectName(QStringLiteral("vo_botones"));
    // Each index keeps its own place, so hidden buttons leave their gap.
    for (int k = 1; k <= kBotones; ++k) {
        auto* pb = new rt::PictureButton(QStringLiteral("pb_%1").arg(k), widget_, this);
        pb->widget()->setGeometry((k - 1) * (kLado + kSeparacion), 0, kLado, kLado);
        pb->on(QStringLiteral("clicked"), [this, k](const rt::Args&) {
            clicked(k);
            return rt::Value();
        });
        istr_botones_[size_t(k - 1)].boton = pb;
    }
    widget_->resize(kBotones * (kLado + kSeparacion), kLado);
    // The buttons sit at fixed places, not in a layout: a window that lays the strip out in
    // its own layout must still give it the buttons' height, or the strip is drawn 0 high.
    widget_->setMinimumHeight(kLado);
    widget_->show(); // also when placed on a window that is already showing
    // The constructor step: the holder receives the events, every button starts hidden.
    iw_padre_ = holder;
    for (auto& r : istr_botones_)
        r.boton->setVisible(false);
    // Keys held at a click are read from the application-wide tracker.
    rt::KeyState::instance();
}

vo_botones::~vo_botones() {
    delete widget_.data();
}

rt::PictureButton* vo_botones::boton(int index) const {
    if (index < 1 || index > kBotones)
        return nullptr;
    return istr_botones_[size_t(index - 1)].boton;
}

const structdef_picturebutton& vo_botones::registro(int index) const {
    return const_cast<vo_botones*>(this)->record(index);
}

structdef_picturebutton& vo_botones::record(int index) {
    if (index < 1 || index > kBotones)
        throw rt::ScriptError(QStringLiteral("Índice de arreglo fuera de rango: %1 en %2")
                                  .arg(index)
                                  .arg(className()));
    return istr_botones_[size_t(index - 1)];
}

void vo_botones::prepararDefinicion(structdef_picturebutton& r, const QString& tooltip) {
    r.boton->setTipText(tooltip);
    r.boton->setFlatStyle(false);
    r.boton->setOriginalSize(false);
}

void vo_botones::aplicarImagenes(structdef_picturebutton& r, const QString& picture,
                                 const QString& disabledPicture) {
    r.boton->setPictureName(picture);
    r.boton->setDisabledName(disabledPicture);
}

void vo_botones::guardarTeclas(structdef_picturebutton& r, const QString& eventoCtrl,
                               const QString& eventoShift, const QString& eventoShiftCtrl) {
    r.evento_ctrl = eventoCtrl;
    r.evento_shift = eventoShift;
    r.evento_shift_ctrl = eventoShiftCtrl;
}

int vo_botones::uf_definir_boton(int index, const QString& picture, const QString& disabledPicture,
                                 const QString& evento, const QString& tooltip) {
    structdef_picturebutton& r = record(index);
    prepararDefinicion(r, tooltip);
    aplicarImagenes(r, picture, disabledPicture);
    r.boton->setVisible(true);
    r.evento = evento;
    return 1;
}

int vo_botones::uf_definir_boton_con_teclas(int index, const QString& picture,
                                            const QString& disabledPicture, const QString& evento,
                                            const QString& eventoCtrl, const QString& eventoShift,
                                            const QString& eventoShiftCtrl,
                                            const QString& tooltip) {
    structdef_picturebutton& r = record(index);
    prepararDefinicion(r, tooltip);
    aplicarImagenes(r, picture, disabledPicture);
    r.boton->setVisible(true);
    r.evento = evento;
    guardarTeclas(r, eventoCtrl, eventoShift, eventoShiftCtrl);
    return 1;
}

int vo_botones::uf_preparar_botones(bool value) {
    for (int k = 1; k <= 16; ++k)
        record(k).boton->setOriginalSize(value);
    return 1;
}

int vo_botones::uf_deshabilitar_boton(int index) {
    record(index).boton->setEnabled(false);
    return 1;
}

int vo_botones::uf_esconder_boton(int index) {
    record(index).boton->setVisible(false);
    return 1;
}

int vo_botones::uf_boton_por_defecto(int index) {
    record(index).boton->setDefault(true);
    return 1;
}

int vo_botones::uf_pulsar_boton(int index) {
    // Only the enabled flag counts: a hidden button that is enabled is pressed.
    structdef_picturebutton& r = record(index);
    if (r.boton->enabled())
        r.boton->click();
    return 1;
}

void vo_botones::clicked(int index) {
    const structdef_picturebutton r = istr_botones_[size_t(index - 1)];
    QString evento = r.evento;
    if (index == 3) {
        // No fallback to the plain event while a modifier is held.
        int teclas = 0;
        if (rt::keyDown(rt::vk::Shift))
            teclas += 1;
        if (rt::keyDown(rt::vk::Control))
            teclas += 2;
        evento = teclas == 0   ? r.evento
                 : teclas == 1 ? r.evento_shift
                 : teclas == 2 ? r.evento_ctrl
                               : r.evento_shift_ctrl;
    }
    if (!evento.isEmpty())
        rt::triggerEvent(iw_padre_.data(), evento);
}
