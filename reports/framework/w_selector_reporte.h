#pragma once

#include <QPointer>

#include "companion/core/vistas_de_reporte.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/window.h"

class QListWidget;
class QPushButton;

// The saved views of the report the data window belongs to, for the logged-in user: Aplicar
// puts the chosen view's filter and sort on the report and answers its name; Administrar
// answers "$ADM$" so the report opens its administration window; Cancelar answers "".
class w_selector_reporte : public rt::Window {
public:
    w_selector_reporte();

    QListWidget* lb_vistas = nullptr;
    QPushButton* cb_aplicar = nullptr;
    QPushButton* cb_administrar = nullptr;
    QPushButton* cb_cancelar = nullptr;

    // Applies view `fila` (0-based): 1, or -1 when the report refused its filter or sort.
    int wf_aplicar(int fila);
    const QList<VistaDeReporte>& vistas() const { return vistas_; }

private:
    QPointer<rt::DataWindow> idw_reporte;
    QList<VistaDeReporte> vistas_;
};
