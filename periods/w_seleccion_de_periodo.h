#pragma once

#include "dialogs/w_seleccion_base.h"

// The period chooser of the tax-forms window: every monthly period of the company, newest
// first, whatever the parameter ("OPERADO"); answers the period's key, "" for none.
class w_seleccion_de_periodo : public w_seleccion_base {
public:
    w_seleccion_de_periodo();
};

// The window variable the chooser is opened through.
extern rt::WindowPtr gw_seleccion_de_periodo;
