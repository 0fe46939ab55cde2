/*
 * Offers fixed zooms for a report's preview and keeps the zoom box in step with the one in force.
 */
#include "companion/core/m_zoom_reporte.h"

#include <QLineEdit>

#include "runtime/dw/datawindow.h"

// The closing 0 ends the constructor's loop, so a new zoom goes before it.
const int m_zoom_reporte::kZooms[] = {200, 150, 125, 100, 90, 75, 60, 50, 0};

m_zoom_reporte::m_zoom_reporte() {
    setClassName(QStringLiteral("m_zoom_reporte"));
    setText(QStringLiteral("m_zoom_reporte"));
    for (int i = 0; kZooms[i] > 0; ++i) {
        const int z = kZooms[i];
        auto* item = new rt::MenuItem(this, QStringLiteral("m_%1").arg(z));
        item->setText(QStringLiteral("%1%").arg(z));
        item->onClicked([this, z] { mf_aplicar(z); });
    }
}

int m_zoom_reporte::mf_asignar_controles(rt::DataWindow* dw, QLineEdit* zoom) {
    idw_reporte = dw;
    isle_zoom = zoom;
    return 1;
}

void m_zoom_reporte::mf_aplicar(int zoom) {
    if (!idw_reporte)
        return;
    idw_reporte->modify(QStringLiteral("DataWindow.Print.preview.zoom=%1").arg(zoom));
    // The zoom is read back from the data window, so the box shows what it holds rather than what
    // was asked for.
    if (isle_zoom)
        isle_zoom->setText(idw_reporte->describe(QStringLiteral("DataWindow.Print.preview.zoom")) +
                           QLatin1Char('%'));
}
