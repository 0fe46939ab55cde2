#pragma once

#include <QPointer>
#include <QString>

#include "runtime/dw/datawindow.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// The filter menu of a report: remove the filters, the filter dialog, and the saved views of
// this report for this user (their selector and their administration).
class m_filtra_facil_reporte : public rt::Menu {
public:
    m_filtra_facil_reporte();

    int mf_asignar_reporte(rt::Window* ventana, rt::DataWindow* dw, const QString& usuario,
                           const QString& clase, const QString& objeto);

    rt::Window* ventana() const { return iw_reporte.data(); }
    QString usuario() const { return is_usuario; }
    QString clase() const { return is_clase; }
    QString objeto() const { return is_objeto; }

private:
    QPointer<rt::Window> iw_reporte;
    QPointer<rt::DataWindow> idw_reporte;
    QString is_usuario;
    QString is_clase;
    QString is_objeto;
};
