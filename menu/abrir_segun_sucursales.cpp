/*
 * Opens a report window in the frame after counting the selected company's branches; a negative
 * count means failure and stops both functions, the second without a report of its own.
 */
#include "menu/abrir_segun_sucursales.h"

#include "companion/core/documentos.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "runtime/ui/object.h"
#include "shell/w_torvenalpc_frame.h"

void f_abrir_segun_sucursales(const QString& por_sucursal, const QString& de_la_empresa) {
    const int sucursales = f_numero_de_sucursales(gs_id_empresa);
    // A count that could not be read opens no book at all.
    if (sucursales < 0) {
        rt::reportScriptError(QStringLiteral(
            "No se pudo contar las sucursales de la empresa: no se abre ningún reporte."));
        return;
    }
    // A count of 0 opens de_la_empresa; 1 or 3 opens por_sucursal. Without a frame nothing opens.
    if (w_torvenalpc_frame* f = f_frame())
        f->wf_abrir_ventana(sucursales != 0 ? por_sucursal : de_la_empresa);
}

void f_abrir_con_aviso_de_sucursales(const QString& clase) {
    const int sucursales = f_numero_de_sucursales(gs_id_empresa);
    if (sucursales < 0)
        return;
    // One branch skips the box, two show it. Only a negative answer stops the opening, so the box
    // warns and does not ask.
    if (sucursales > 1 &&
        f_mensaje(QStringLiteral("Alerta"),
                  QStringLiteral("Esta empresa tiene más de una sucursal.  Debería usar el "
                                 "reporte segmentado por sucursal")) < 0)
        return;
    if (w_torvenalpc_frame* f = f_frame())
        f->wf_abrir_ventana(clase);
}
