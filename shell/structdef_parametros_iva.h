#pragma once

#include <QPointer>
#include <QString>

#include "runtime/dw/datawindow.h"
#include "runtime/ui/message.h"

// The IVA split of a document: its header data window, NIT, IVA form and working period.
struct structdef_parametros_iva : rt::StructureOf<structdef_parametros_iva> {
    QPointer<rt::DataWindow> dw_documento;
    QString nit_documento;
    short forma_iva = 0;
    QString periodo;
    QString className() const override { return QStringLiteral("structdef_parametros_iva"); }
};
