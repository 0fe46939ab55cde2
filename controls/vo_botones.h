#pragma once

#include <array>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "controls/picture_button.h"
#include "runtime/ui/object.h"

// One button of the strip and the events it fires on the holder.
struct structdef_picturebutton {
    rt::PictureButton* boton = nullptr;
    QString evento;
    QString evento_shift;
    QString evento_ctrl;
    QString evento_shift_ctrl;
};

// A strip of twenty picture buttons, pb_1 to pb_20, each fired by name on the holder (the window
// that places the strip). Construction hides them all; the holder shows the ones it wants by
// defining them. The third button alone chooses among three further events by Shift and Ctrl.
class vo_botones : public rt::Object {
public:
    static constexpr int kBotones = 20;

    // holder receives the events; the strip is drawn on surface (the holder's own surface when
    // it is a window and surface is null).
    explicit vo_botones(rt::Object* holder = nullptr, QWidget* surface = nullptr);
    ~vo_botones() override;

    QWidget* widget() const { return widget_.data(); }
    rt::Object* iw_padre() const { return iw_padre_.data(); }
    // Button k (1 to 20); null outside that range.
    rt::PictureButton* boton(int index) const;
    // The record of button k; a script error outside 1 to 20.
    const structdef_picturebutton& registro(int index) const;

    virtual int uf_definir_boton(int index, const QString& picture, const QString& disabledPicture,
                                 const QString& evento, const QString& tooltip);
    virtual int uf_definir_boton_con_teclas(int index, const QString& picture,
                                            const QString& disabledPicture, const QString& evento,
                                            const QString& eventoCtrl, const QString& eventoShift,
                                            const QString& eventoShiftCtrl, const QString& tooltip);
    virtual int uf_preparar_botones(bool value);
    virtual int uf_deshabilitar_boton(int index);
    virtual int uf_esconder_boton(int index);
    virtual int uf_boton_por_defecto(int index);
    virtual int uf_pulsar_boton(int index);

protected:
    // The record of button k; a script error outside 1 to 20, before anything changes.
    structdef_picturebutton& record(int index);
    // The steps every definition shares, the pictures apart: tooltip, both display options off.
    void prepararDefinicion(structdef_picturebutton& r, const QString& tooltip);
    void aplicarImagenes(structdef_picturebutton& r, const QString& picture,
                         const QString& disabledPicture);
    void guardarTeclas(structdef_picturebutton& r, const QString& eventoCtrl,
                       const QString& eventoShift, const QString& eventoShiftCtrl);

private:
    void clicked(int index);

    QPointer<QWidget> widget_;
    QPointer<rt::Object> iw_padre_;
    std::array<structdef_picturebutton, kBotones> istr_botones_;
};
