#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// Tableros: the boards, each a window of its own held in its variable.
class m_tableros : public rt::MenuItem {
public:
    explicit m_tableros(rt::MenuItem* padre);

    rt::MenuItem* m_tableroprincipal;
    rt::MenuItem* m_tablerodelcontador;
    rt::MenuItem* m_1512292211;
    rt::MenuItem* m_matrizdeanalisisdedocumentos;
};
