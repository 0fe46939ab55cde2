#pragma once

#include <QString>

#include "reports/definidos/definicion_de_reporte.h"

namespace rt {
class DataWindow;
}

// The empty month of a tax book: the definition's initial values set on `dw` by Modify (each
// value escaped, so a quote in a company or branch name stays part of it), then, unless the
// definition asks for the values only, one row appended that takes them. The company is the
// selected one; `periodo` and `sucursal` are the run's ids, `palabra_folio` its folio word.
// Returns the rows appended (0 or 1).
long f_fila_sin_movimiento(rt::DataWindow& dw, const DefinicionDeReporte::SinMovimiento& sin,
                           const QString& periodo, const QString& sucursal,
                           const QString& palabra_folio);
