/*
 * Saves a data window as XLSX, with headings unless the exporter's ib_encabezados is off; without
 * an exporter they are written.
 */
#include "companion/core/f_exportar_excel.h"

#include "companion/core/n_exportador_excel.h"
#include "runtime/dw/datawindow.h"

int f_exportar_excel(rt::DataWindow* dw, const QString& ruta, n_exportador_excel* exportador) {
    if (!dw || ruta.isEmpty())
        return -1;
    const bool encabezados = exportador ? exportador->ib_encabezados : true;
    return dw->saveAs(ruta, rt::SaveAsType::XLSX, encabezados) == 1 ? 1 : -1;
}
