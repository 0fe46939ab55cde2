#pragma once

#include "runtime/ui/menu.h"

// The Bancos submenu after its account statement: the movement layouts, the reconciliation,
// the hidden quarterly cash flow and the matrix of bank documents against ledger accounts.
void f_llenar_bancos(rt::MenuItem* m_bancos);
