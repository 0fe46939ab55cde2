#pragma once

#include <QString>
#include <QStringList>

#include "runtime/ui/message.h"

// Structures the companion's windows hand to one another; declared here so every library can
// use them. Their fields are the companion's (structdef_picturebutton lives with the button
// strips, controls/vo_botones.h).

struct structdef_multiselector : rt::StructureOf<structdef_multiselector> {
    QString titulo;
    QStringList opciones;
    QStringList seleccionadas;
    QString className() const override { return QStringLiteral("structdef_multiselector"); }
};

struct structdef_parametros_notas : rt::StructureOf<structdef_parametros_notas> {
    QString id_documento;
    QString notas;
    QString className() const override { return QStringLiteral("structdef_parametros_notas"); }
};

struct str_parametros_ws_fel : rt::StructureOf<str_parametros_ws_fel> {
    QString id_empresa;
    QString archivo;
    QString className() const override { return QStringLiteral("str_parametros_ws_fel"); }
};

struct s_uuid : rt::StructureOf<s_uuid> {
    QString valor;
    QString className() const override { return QStringLiteral("s_uuid"); }
};

struct str_parametros_filtrafacil_ws : rt::StructureOf<str_parametros_filtrafacil_ws> {
    QString columna;
    QString texto;
    QString className() const override { return QStringLiteral("str_parametros_filtrafacil_ws"); }
};
