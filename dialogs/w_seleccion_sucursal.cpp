/*
 * Sets up the base picker on the branch list, retrieved for the current company whatever the
 * parameter says; it answers "sucursal".
 */
#include "dialogs/w_seleccion_sucursal.h"

#include "companion/core/globals.h"

w_seleccion_sucursal::w_seleccion_sucursal()
    : w_seleccion_base(QStringLiteral("w_seleccion_sucursal"), QStringLiteral("Selección de sucursal"),
                       QStringLiteral("d_w_seleccion_sucursal"), QStringLiteral("sucursal")) {}

QList<rt::Value> w_seleccion_sucursal::argumentos(const QString&) const {
    return {rt::Value(gs_id_empresa)};
}
