#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "runtime/core/value.h"

namespace rt {
class DataStore;
}

// f_sumar_cuentas_superiores [cuenta, nombre, nivel, clasificacion, tipo, importe…] (nivel): the
// rows are posting accounts with their amounts (the reader's, one row per account). Each one's
// amounts go into the chart's accounts whose codes are its code's prefixes at the levels of the
// company's account format above its own level and down to `nivel`; those accounts are appended
// with the chart's name, level, class and use when the rows lack them (a prefix that is no account
// of the chart is left out); then the rows deeper than `nivel`, or without a level, go and the
// rest are sorted by code. It gives exactly what sp_saldos_acumulados gives for the same
// rows, without sorting every account once per level in the engine. Answers the rows left, or
// -1 with the database's text in `error`.
long f_sumar_cuentas_superiores(rt::DataStore& filas, const QStringList& columnas,
                                const QList<rt::Value>& valores, QString* error);
