#pragma once

#include "dialogs/w_seleccion_base.h"

// The period picker of the report-parameter form: a monthly period of the selected company;
// the parameter is "" and the answer the period's key.
class w_seleccion_periodo_mensual : public w_seleccion_base {
public:
    w_seleccion_periodo_mensual();
};
