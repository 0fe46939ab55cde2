#pragma once

#include <QList>
#include <QString>

#include "runtime/core/value.h"

// Look-ups of the bank reconciliation and of the IVA split: an account's name, a period's name
// and number, and the IVA rate in force in a period. They read through the main transaction; a
// failed read answers the neutral value.

// Name of the selected company's account with that code; "" when there is none.
QString f_nombre_de_cuenta(const QString& cuenta);
// The period's name ("Marzo 2024"); "" when there is none.
QString f_nombre_de_periodo(const QString& id_periodo);
// The period's number across years: year * 100 + its place in the year (the closing period
// after December); 0 when there is none.
long f_valor_de_periodo(const QString& id_periodo);
// IVA rate of the period's fiscal year in per cent (12 for 12 %); null when it has none.
rt::Value f_porcentaje_iva(const QString& id_periodo);
// The first column of the statement's first row, read through the main transaction; null when
// there is no row, no transaction or the read failed.
rt::Value f_valor_de_consulta(const QString& sql, const QList<rt::Value>& params);
