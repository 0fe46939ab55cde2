#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include "runtime/core/value.h"
#include "runtime/ui/window.h"

class QPushButton;

namespace rt {
class DataWindow;
}

// The IVA split of the document being typed (modal): copies the header's tax columns into a
// row of its own, lets the user split the total among goods, services, imports, exports, fuels
// and other taxes (the fuel tax of the gallons or one special tax), and on acceptance writes
// them back into the header's current row and answers "1"; a cancel answers "" and leaves the
// header as it was.
class w_iva_de_documento : public rt::Window {
public:
    w_iva_de_documento();

    // The exchanged columns, in the order they are copied.
    static const QStringList is_columnas;
    // Default IDP rates per gallon in Guatemala, in the order idps, idpr, idpd, idpo.
    static const char* const kTasasIdp[4];

    // Loading from a header row: what the open does with the parameter (forma may be null).
    void wf_cargar(rt::DataWindow* encabezado, const rt::Value& forma, const QString& periodo);
    // The special tax of that code on valor: "inguat", "timbre_de_prensa" or "tap".
    void wf_calcular_impuesto(const QString& codigo);
    void wf_aceptar();
    void wf_cancelar();

    QPushButton* pb_cerrar = nullptr;
    QPushButton* pb_ok = nullptr;
    rt::DataWindow* dw_1 = nullptr;
    QPointer<rt::DataWindow> idw_encabezado;
    QString is_periodo_de_trabajo;

private:
    bool ib_aceptado = false;
};
