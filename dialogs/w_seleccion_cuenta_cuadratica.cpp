/*
 * Sets up the base picker with its own list and key column.
 */
#include "dialogs/w_seleccion_cuenta_cuadratica.h"

w_seleccion_cuenta_cuadratica::w_seleccion_cuenta_cuadratica()
    : w_seleccion_base(QStringLiteral("w_seleccion_cuenta_cuadratica"), QStringLiteral("Selección de la cuenta de flujo"),
                       QStringLiteral("d_w_seleccion_cuenta_cuadratica"), QStringLiteral("id_cuenta_cuadratica")) {}

// The retrieval takes no arguments, where the base would send the company's key.
QList<rt::Value> w_seleccion_cuenta_cuadratica::argumentos(const QString&) const {
    return {};
}
