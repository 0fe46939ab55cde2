#pragma once

#include "menu/m_torvenalpc_frame.h"

// The menu of the report windows: the frame menu with "&Archivo" without its blank and the
// customer matrix of Cuentas por cobrar enabled.
class m_torvenalpc_reporte : public m_torvenalpc_frame {
public:
    m_torvenalpc_reporte();
};
