#pragma once

#include "companion/ui/w_mantenimiento.h"

// The working company's fixed-asset groups: name, useful life in months and the three accounts
// (asset, accumulated depreciation, expense) typed by their code. A group that assets use
// cannot be deleted.
class w_grupos_de_activos_fijos : public w_mantenimiento {
public:
    w_grupos_de_activos_fijos();

    // Validates every pending row and resolves the account codes first; nothing is written
    // when one is refused.
    int wf_salvar() override;
};
