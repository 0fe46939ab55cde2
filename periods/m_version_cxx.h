#pragma once

#include <QPointer>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

namespace rt {
class DataWindow;
}

// The context menu of a record's `version_cxx`: the receivable/payable version (1 or 2) that
// applies, set in the current row of the data window it serves.
class m_version_cxx : public rt::Menu {
public:
    m_version_cxx();

    int mf_inicializar(rt::DataWindow* dw);
    // Sets the version in the data window's current row; -1 without a row.
    int mf_asignar_version(int version);

private:
    QPointer<rt::DataWindow> idw_registro;
};
