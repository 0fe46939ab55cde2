#pragma once

#include "dialogs/w_seleccion_base.h"

// The account chooser of the document-type master: a code of the company's chart.
class w_seleccion_de_cuenta : public w_seleccion_base {
public:
    w_seleccion_de_cuenta();
};
