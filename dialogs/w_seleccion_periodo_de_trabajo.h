#pragma once

#include "dialogs/w_seleccion_base.h"

// The chooser of a monthly period of the company that is not closed, for the document window's
// working period and for moving the lines of a period to another account (a closed month's
// lines must not move, or its stored balances would no longer match them). Opened with "", it
// answers the period's key ("" when nothing was chosen).
class w_seleccion_periodo_de_trabajo : public w_seleccion_base {
public:
    w_seleccion_periodo_de_trabajo();
};
