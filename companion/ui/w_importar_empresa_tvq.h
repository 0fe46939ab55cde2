#pragma once

#include "companion/ui/w_importar_empresa_tvz.h"

// The same import for the uncompressed company file (.tvq).
class w_importar_empresa_tvq : public w_importar_empresa_tvz {
public:
    w_importar_empresa_tvq();
};
