#pragma once

#include "controls/vo_botones.h"

// The strip of the report windows: its buttons carry pictures of their own design, so a
// definition applies the tooltip, the visibility and the events but never the pictures.
class vo_botones_reportes : public vo_botones {
public:
    explicit vo_botones_reportes(rt::Object* holder = nullptr, QWidget* surface = nullptr);

    int uf_definir_boton(int index, const QString& picture, const QString& disabledPicture,
                         const QString& evento, const QString& tooltip) override;
    int uf_definir_boton_con_teclas(int index, const QString& picture,
                                    const QString& disabledPicture, const QString& evento,
                                    const QString& eventoCtrl, const QString& eventoShift,
                                    const QString& eventoShiftCtrl,
                                    const QString& tooltip) override;

    // The pictures the report strips lay out for their twenty places (also those of
    // vo_botones_consultas): index 1 to 20, "" where a place has none.
    static QString imagenDeDiseno(int index);
};
