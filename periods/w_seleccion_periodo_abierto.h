#pragma once

#include "dialogs/w_seleccion_base.h"

// The open monthly periods of the company; answers the period's key. Lines of a closed month
// must not move, or its stored balances would no longer match them.
class w_seleccion_periodo_abierto : public w_seleccion_base {
public:
    w_seleccion_periodo_abierto();
};
