#pragma once

#include <QString>
#include <QStringList>

#include "runtime/ui/message.h"

// An option list to choose from: title, option texts, their codes, the row selected first.
struct structdef_parametros_listado : rt::StructureOf<structdef_parametros_listado> {
    QString titulo;
    QStringList opciones;
    QStringList valores_opciones;
    short fila_inicial = 0;
    QString className() const override { return QStringLiteral("structdef_parametros_listado"); }
};
