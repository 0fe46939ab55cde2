#pragma once

#include <QString>

#include "runtime/ui/message.h"

// Up to four keyboard options under a title; the non-empty texts are the options offered.
struct structdef_parametros_mas_menos : rt::StructureOf<structdef_parametros_mas_menos> {
    QString titulo;
    QString texto1;
    QString dato1;
    QString texto2;
    QString dato2;
    QString texto3;
    QString dato3;
    QString texto4;
    QString dato4;
    short opcion_inicial = 0;
    QString className() const override { return QStringLiteral("structdef_parametros_mas_menos"); }
};
