#pragma once

#include "shell/w_torvenalpc_basesheet.h"

// An empty sheet: the base sheet as it is.
class w_torvenalpc_sheet2 : public w_torvenalpc_basesheet {
public:
    w_torvenalpc_sheet2() { setClassName(QStringLiteral("w_torvenalpc_sheet2")); }
};
