#pragma once

#include "companion/ui/w_mantenimiento.h"

namespace rt {
class DataWindow;
}

// The users of the installation and, for the user of the current row, one row per company
// with that user's access row and right level. Ids are kept in lower case; "admin" cannot be
// deleted and has no company rows; "administrador" cannot be given. A new password is typed
// into dummy_pwd and stored only as its encoding, made at the save with the final id.
class w_usuarios : public w_mantenimiento {
public:
    w_usuarios();

    void wf_dimensionar() override;
    // Users first, then their company rows, in one transaction; -1 when anything failed (the
    // database's text was shown and both lists keep their changes).
    int wf_salvar() override;

    rt::DataWindow* dw_derechos = nullptr;

private:
    // Encodes the typed passwords of the rows into `password`; -1 (nothing written) when a hash
    // could not be made.
    int wf_codificar_claves();
};
