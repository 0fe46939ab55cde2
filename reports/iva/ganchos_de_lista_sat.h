#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "runtime/core/value.h"

namespace rt {
class DataStore;
}

// The reconciliations with the tax authority's list as report hooks: `columnas` as
// kColumnasDeListaSat, one value, the list file. The list is merged into the retrieved rows
// (its messages shown) and the rows are sorted by their own criteria whatever the import
// answered, so they never fail: they answer the rows.
// Purchases: `origen` "Torvenal y SAT", and the document of each appended row is announced.
long f_importar_compras_sat(rt::DataStore& filas, const QStringList& columnas,
                            const QList<rt::Value>& valores, QString* error);
// Sales: `origen` "torvenal y SAT".
long f_importar_ventas_sat(rt::DataStore& filas, const QStringList& columnas,
                           const QList<rt::Value>& valores, QString* error);
