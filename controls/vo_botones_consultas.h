#pragma once

#include "controls/vo_botones.h"

// The strip of the query sheets: its buttons carry the report strips' pictures of their own, and
// the plain definition replaces a picture only by a picture file (a name that is neither empty
// nor a stock name ending in "!"), the picture and the disabled picture each on its own name.
class vo_botones_consultas : public vo_botones {
public:
    explicit vo_botones_consultas(rt::Object* holder = nullptr, QWidget* surface = nullptr);

    int uf_definir_boton(int index, const QString& picture, const QString& disabledPicture,
                         const QString& evento, const QString& tooltip) override;
};
