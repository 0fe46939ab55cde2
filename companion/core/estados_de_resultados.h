#pragma once

#include "runtime/core/value.h"

// What the income statements ask of the companion about the current books.

// The name of a fiscal year of the current company ("" when it is none of its, or has none):
// what the statement's header shows for the year.
QString f_nombre_periodo_anual(const QString& id_periodo_anual);
// The code (as `cuenta` holds it) of the company's account for the profit of the period, or
// null when the company names none.
rt::Value f_cuenta_utilidad_del_periodo(const QString& id_empresa);
// The profit of one monthly period of the company: income less costs and expenses (classes 4
// to 6) as the reader of the books gives the month's movement; 0 when nothing comes back.
rt::Decimal f_utilidad_del_periodo(const QString& id_empresa, const QString& id_periodo_mensual);
