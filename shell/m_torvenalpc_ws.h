#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// A popup with one command, "Ordenar", that asks the window showing it to sort its data.
class m_torvenalpc_ws : public rt::Menu {
public:
    m_torvenalpc_ws();
    rt::MenuItem* m_ordenar;
};
