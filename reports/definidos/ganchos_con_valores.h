#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "runtime/core/value.h"

namespace rt {
class DataStore;
}

// A hook (see ganchos_de_reportes.h) that also takes the run's values of the parameters the
// definition names (`gancho: {funcion, columnas, parametros}`), in that order: an import of a
// file the form asked for. Answers the rows left, or -1 with the reason in `error`.
using GanchoConValores = std::function<long(rt::DataStore& filas, const QStringList& columnas,
                                            const QList<rt::Value>& valores, QString* error)>;

// Registers a hook by name (lower case) with how many columns and values it takes (-1 any);
// a later registration of the name replaces it. The program's own:
//   f_importar_compras_sat, f_importar_ventas_sat [serie, numero, valor_tv, valor_sat, origen,
//     anulado, fecha, tipo_de_documento, nit, razon_social] (archivo): the tax authority's
//     list of purchases or sales merged into the rows, which are then sorted;
//   f_sumar_cuentas_superiores [cuenta, nombre, nivel, clasificacion, tipo, importe…] (nivel):
//     posting accounts rolled up into the chart's summary accounts (gancho_cuentas_superiores.h).
void f_registrar_gancho_con_valores(const QString& nombre, GanchoConValores gancho,
                                    int columnas = -1, int valores = -1);
const GanchoConValores* f_gancho_con_valores(const QString& nombre);
int f_columnas_del_gancho_con_valores(const QString& nombre);
int f_valores_del_gancho(const QString& nombre);
