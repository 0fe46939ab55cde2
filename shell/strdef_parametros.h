#pragma once

#include <QList>
#include <QString>

#include "runtime/core/value.h"
#include "runtime/ui/message.h"

// A drill-down to one party's statement: first and last period, NIT and kind ("C" or "P").
struct strdef_parametros : rt::StructureOf<strdef_parametros> {
    QList<rt::Value> valores;
    // Element i (1-based); null beyond the end.
    rt::Value valor(int i) const {
        return i >= 1 && i <= valores.size() ? valores[i - 1] : rt::Value();
    }
    QString className() const override { return QStringLiteral("strdef_parametros"); }
};
