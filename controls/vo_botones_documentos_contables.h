#pragma once

#include "controls/vo_botones.h"

// The generic strip under the name the sheets place; every definition applies its pictures.
class vo_botones_documentos_contables : public vo_botones {
public:
    explicit vo_botones_documentos_contables(rt::Object* holder = nullptr,
                                             QWidget* surface = nullptr);
};
