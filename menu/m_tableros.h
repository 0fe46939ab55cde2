#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// Tableros: the dashboards.
class m_tableros : public rt::MenuItem {
public:
    explicit m_tableros(rt::MenuItem* padre);

    rt::MenuItem* m_tableroprincipal;
};
