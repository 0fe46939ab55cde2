#pragma once

#include "runtime/ui/menu.h"

namespace menu_tv {

// Reportes > "Catálogos de cuentas": the chart-of-accounts reports, appended to `reportes`.
rt::MenuItem* m_listado_carta_de_cuenta(rt::MenuItem* reportes);

} // namespace menu_tv
