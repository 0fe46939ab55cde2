#pragma once

#include <QPointer>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

class QLineEdit;
namespace rt {
class DataWindow;
}

// The zoom popup of the reports: each entry applies its zoom to the preview of the data window
// and writes it, followed by "%", into the zoom box.
class m_zoom_reporte : public rt::Menu {
public:
    m_zoom_reporte();

    int mf_asignar_controles(rt::DataWindow* dw, QLineEdit* zoom);
    // Applies one zoom (also what each entry does).
    void mf_aplicar(int zoom);

    static const int kZooms[];

private:
    QPointer<rt::DataWindow> idw_reporte;
    QPointer<QLineEdit> isle_zoom;
};
