#pragma once

#include <QPointer>
#include <QString>

#include "reports/framework/n_parametros_de_reportes.h"
#include "runtime/core/value.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

class QPushButton;

namespace rt {
class DataWindow;
class DataStore;
} // namespace rt

// The form in which every report asks its parameters. The report hands over its
// n_parametros_de_reportes; the form opens the columns the list names, prepares every list and
// default for the selected company, offers the pickers (F2 and the period and date buttons) and,
// on Aceptar, reads row 1 into the list and closes returning that same object. Cancelar closes
// without returning anything.
class wp_basica : public rt::Window {
public:
    wp_basica();

    QPushButton* pb_cancelar = nullptr;
    QPushButton* pb_aceptar = nullptr;
    rt::DataWindow* dw_1 = nullptr;

    void pb_aceptar_clicked();
    void pb_cancelar_clicked();
    // The user event of pb_aceptar: focus and default button.
    void pb_aceptar_ue_enfocar();

    n_parametros_de_reportes* parametros() const { return inv_parametros.data(); }

private:
    void dw_1_constructor();
    // Fills the list of a column; answers the key of its first row ("" when it has none).
    QString prepararLista(const QString& columna, const QString& llave, bool porEmpresa,
                          bool colorear);
    void buscarPeriodoPredeterminado();
    rt::Value dw_1_key(int tecla);
    void dw_1_buttonclicked(const QString& nombre);
    void dw_1_itemchanged(const QString& texto);
    void accionPeriodo(const QString& columna);
    void accionFecha(const QString& columna);
    // The Tab key sent to dw_1: it accepts the edit and moves to the next field.
    void enviarTab();
    QString colorSeleccion() const;

    QPointer<n_parametros_de_reportes> inv_parametros;
    rt::WindowPtr iw_periodo;
    rt::WindowPtr iw_fecha;
    rt::WindowPtr iw_documento;
    rt::WindowPtr iw_cuenta;
    rt::WindowPtr iw_nit;
    rt::WindowPtr iw_tipo_documento;
    long il_fila_periodo = 0;
    QString is_periodo;
};
