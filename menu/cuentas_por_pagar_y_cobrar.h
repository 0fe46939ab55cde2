#pragma once

#include "runtime/ui/menu.h"

class m_resultados;

namespace menu_tv {
// Reportes > "Cuentas por pagar" and "Cuentas por cobrar", the twin submenus of the supplier
// and customer ledgers, then "Activos fijos" and the separator below it.
void crear_cuentas_por_pagar_y_cobrar(m_resultados* reportes);
} // namespace menu_tv
