#pragma once

#include "runtime/ui/menu.h"

// "Conciliación cuadrática": the cash-flow account reports of a month and of a year. Neither
// the submenu nor its items carry a tag: they stay enabled without a company.
rt::MenuItem* f_conciliacion_cuadratica(rt::MenuItem* m_resultados);
