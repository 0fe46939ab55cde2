#pragma once

#include <QDate>
#include <QPointer>
#include <QString>

#include "runtime/core/decimal.h"
#include "runtime/ui/message.h"
#include "runtime/ui/window.h"

class QPushButton;

namespace rt {
class DataStore;
class DataWindow;
} // namespace rt

// What the document window hands the electronic-invoice chooser: its store of the company's
// records and the context "iva_form|period|type".
struct str_parametros_seleccion_fel : rt::StructureOf<str_parametros_seleccion_fel> {
    rt::DataStore* ds_archivos_fel = nullptr;
    QString contexto;
    QString className() const override { return QStringLiteral("str_parametros_seleccion_fel"); }
};

// One electronic-invoice record as the chooser hands it back (accepted false: nothing chosen).
struct str_registro_fel : rt::StructureOf<str_registro_fel> {
    bool aceptado = false;
    QDate fecha;
    QString tipo_dte;
    QString serie;
    qint64 numero = 0;
    QString nit;
    QString nombre;
    std::optional<rt::Decimal> iva;
    std::optional<rt::Decimal> monto;
    QString autorizacion;
    QString establecimiento;
    QString id_archivo_fel;
    QString comentario;
    QString moneda;
    std::optional<rt::Decimal> tasa_de_cambio;
    QString descripcion;
    QString className() const override { return QStringLiteral("str_registro_fel"); }
};

// The electronic-invoice chooser: the company's records not yet entered, newest month first;
// Aceptar (or a double click) hands back the record of the current row.
class w_seleccion_registro_fel : public rt::Window {
public:
    w_seleccion_registro_fel();

    rt::DataWindow* dw_1 = nullptr;
    QPushButton* cb_aceptar = nullptr;
    QPushButton* cb_cancelar = nullptr;

    void wf_aceptar();
    void wf_cancelar();

private:
    str_parametros_seleccion_fel parametros_;
};
