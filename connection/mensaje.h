#pragma once

#include <QString>

#include "companion/core/f_mensaje.h"
#include "runtime/ui/dialog_service.h"

// The program's message box with the runtime's icon and button codes.
inline int mensaje(const QString& titulo, const QString& texto,
                   rt::Icon icono = rt::Icon::Information, rt::Buttons botones = rt::Buttons::OK,
                   int predeterminado = 1) {
    return f_mensaje(titulo, texto, int(icono), int(botones), predeterminado);
}
