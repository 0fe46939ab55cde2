#pragma once

#include <QString>

#include "companion/core/vistas_de_reporte.h"

namespace rt {
class DataWindow;
}
class w_torvenalpc_reporte;

// The open report window whose report data window is dw (null when none).
w_torvenalpc_reporte* f_reporte_de_datawindow(rt::DataWindow* dw);
// The class name of that report window ("" when none).
QString f_clase_del_reporte(rt::DataWindow* dw);
// Puts the view's filter and sort on the report, recomputes its groups and its page
// information: 1, or -1 when dw is no open report's or the report refused them (the reason
// shown; the report keeps its rows as they were).
int f_aplicar_vista(rt::DataWindow* dw, const VistaDeReporte& vista);
