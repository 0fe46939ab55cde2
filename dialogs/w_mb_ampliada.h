#pragma once

#include "dialogs/w_mb_padre.h"

// The message box for long texts; it leaves a smaller margin below its buttons.
class w_mb_ampliada : public w_mb_padre {
public:
    w_mb_ampliada() {
        setClassName(QStringLiteral("w_mb_ampliada"));
        margenInferior_ = 150;
    }
};
