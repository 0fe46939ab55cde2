#pragma once

#include "menu/m_torvenalpc_frame.h"

// The menu of the sheets: the frame menu with "&Archivo" without its blank, the sheet's own
// close and print commands enabled (still hidden: reached by Ctrl+F4 and Ctrl+P) and Salir
// disabled, so the program is left from the frame alone.
class m_torvenalpc_sheet : public m_torvenalpc_frame {
public:
    m_torvenalpc_sheet();
};
