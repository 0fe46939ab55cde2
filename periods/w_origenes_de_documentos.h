#pragma once

#include "companion/ui/w_mantenimiento.h"

// The document origins of the selected company: the maintenance window's list, each new row
// keyed and given the company when it is inserted.
class w_origenes_de_documentos : public w_mantenimiento {
public:
    w_origenes_de_documentos();
};
