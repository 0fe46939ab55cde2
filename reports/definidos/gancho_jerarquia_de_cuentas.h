#pragma once

#include <QString>
#include <QStringList>

namespace rt {
class DataStore;
}

// f_validar_jerarquia_de_cuentas [cuenta, nivel, uso, clasificacion, con_lineas,
// cuenta_superior, observacion, tipo]: each account's parent under the company's account format, and
// what is wrong in the hierarchy: a missing parent, a level the code's length does not give, a
// posting account with accounts under it, a totalling account with journal lines ("S" in
// con_lineas), a class other than the parent's (a posting account with a type takes its class
// from the type and is not compared).
long f_validar_jerarquia_de_cuentas(rt::DataStore& filas, const QStringList& columnas,
                                    QString* error);
