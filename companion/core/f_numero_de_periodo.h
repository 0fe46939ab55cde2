#pragma once

#include <QString>

#include "runtime/core/value.h"

// The number of a monthly period by which reports bound a range of periods: the year times 100
// plus the period's correlative (the closing period, 13, after December), as
// v_periodos_mensuales.numero_de_periodo gives it. Null for an empty id or one that is not a
// period of the current company; a database failure is the runtime's script error with the
// database's text.
rt::Value f_numero_de_periodo(const QString& id_periodo_mensual);
