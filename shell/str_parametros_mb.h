#pragma once

#include <QString>

#include "runtime/ui/message.h"

// What the program's message box shows: title, text, icon, button set and default button.
struct str_parametros_mb : rt::StructureOf<str_parametros_mb> {
    QString titulo;
    QString mensaje;
    short icono = 0;
    short botones = 0;
    short boton_inicial = 0;
    QString className() const override { return QStringLiteral("str_parametros_mb"); }
};
