#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// Procesos: the processes that change documents in bulk.
class m_procesos : public rt::MenuItem {
public:
    explicit m_procesos(rt::MenuItem* padre);

    rt::MenuItem* m_renumerarlosdocumentosdeunperiodomensua;
    rt::MenuItem* m_cambiardetalles;
};
