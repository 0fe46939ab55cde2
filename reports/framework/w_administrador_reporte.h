#pragma once

#include <QPointer>

#include "companion/core/vistas_de_reporte.h"
#include "runtime/ui/window.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class w_torvenalpc_reporte;

// Maintains the saved views of a report for the logged-in user: Guardar keeps the filter and
// the sort the report shows now under the name typed (replacing a view of that name); Borrar
// removes the chosen view. Opened in the mode "AGREGAR" it starts in the name box.
class w_administrador_reporte : public rt::Window {
public:
    w_administrador_reporte();

    QListWidget* lb_vistas = nullptr;
    QLineEdit* sle_nombre = nullptr;
    QPushButton* cb_guardar = nullptr;
    QPushButton* cb_borrar = nullptr;
    QPushButton* cb_cerrar = nullptr;

    int wf_guardar();
    int wf_borrar();
    QString modo() const { return is_modo; }
    const QList<VistaDeReporte>& vistas() const { return vistas_; }

private:
    void cargar();

    QPointer<w_torvenalpc_reporte> iw_reporte;
    QString is_modo;
    QList<VistaDeReporte> vistas_;
};
