#pragma once

#include "dialogs/w_relacionados_base.h"

// For an applying document, the base documents it applies to.
class w_relacionados_aplica : public w_relacionados_base {
public:
    w_relacionados_aplica();
};
