#pragma once

#include "runtime/core/value.h"

// The number by which monthly periods are ordered (year × 100 + correlativo, the closing
// period after December) of a period of the current company; null when it is none of its.
rt::Value f_numero_de_periodo(const QString& id_periodo_mensual);
