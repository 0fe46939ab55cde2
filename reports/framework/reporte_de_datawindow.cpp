/*
 * Finds the open report window that owns a given data window and applies a saved view to it. The
 * lookup walks the open windows and compares pointers; the other functions build on it. A view
 * counts as applied only when both its filter and its sort are accepted, otherwise the earlier
 * pair is put back.
 */
#include "reports/framework/reporte_de_datawindow.h"

#include "companion/core/f_mensaje.h"
#include "reports/framework/w_torvenalpc_reporte.h"
#include "runtime/dw/datawindow.h"

w_torvenalpc_reporte* f_reporte_de_datawindow(rt::DataWindow* dw) {
    if (!dw)
        return nullptr;
    for (rt::Window* w : rt::openWindows()) {
        auto* r = dynamic_cast<w_torvenalpc_reporte*>(w);
        if (r && r->dw_1 == dw)
            return r;
    }
    return nullptr;
}

QString f_clase_del_reporte(rt::DataWindow* dw) {
    w_torvenalpc_reporte* r = f_reporte_de_datawindow(dw);
    return r ? r->className() : QString(QLatin1String(""));
}

int f_aplicar_vista(rt::DataWindow* dw, const VistaDeReporte& vista) {
    w_torvenalpc_reporte* reporte = f_reporte_de_datawindow(dw);
    if (!reporte)
        return -1;
    const QString filtro = dw->store().filterText();
    const QString orden = dw->store().sortText();
    if (dw->setFilter(vista.filtro) != 1 || dw->setSort(vista.orden) != 1) {
        // The reason is fetched before the old texts are restored, since those calls may replace
        // the last error. No rows have moved yet: that happens in filter() and reordenar().
        const QString why = dw->store().lastError();
        dw->setFilter(filtro);
        dw->setSort(orden);
        f_mensaje(QStringLiteral("Vistas del reporte"),
                  QStringLiteral("La vista «%1» no se puede aplicar a este reporte.\n%2")
                      .arg(vista.nombre, why),
                  2, 0, 1);
        return -1;
    }
    dw->filter();
    reporte->reordenar();
    return 1;
}
