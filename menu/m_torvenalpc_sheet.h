#pragma once

#include "menu/m_torvenalpc_frame.h"

// The menu of the sheets: the frame menu with the sheet's own close and print items on, Salir
// off, and the users item left alone by the rights.
class m_torvenalpc_sheet : public m_torvenalpc_frame {
public:
    m_torvenalpc_sheet();
    int mf_habilitar_usuarios(bool flag) override;
};
