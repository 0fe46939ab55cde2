#pragma once

#include "dialogs/w_seleccion_base.h"

// The account picker: an account code of the company's chart. The parameter says which
// accounts: "D" detail accounts only, "T" totalizing only, anything else ("A") all.
class w_seleccion_cuenta : public w_seleccion_base {
public:
    w_seleccion_cuenta();
};
