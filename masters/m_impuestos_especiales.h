#pragma once

#include <QPointer>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

namespace rt {
class DataWindow;
}

// The special taxes of the IVA split: each item puts its tax's code ("inguat",
// "timbre_de_prensa", "tap") into the message object's string parameter and triggers
// ue_calcular_impuestos on the data window it was given.
class m_impuestos_especiales : public rt::Menu {
public:
    m_impuestos_especiales();

    int mf_asignar_dw(rt::DataWindow* dw);

private:
    QPointer<rt::DataWindow> idw_1;
};
