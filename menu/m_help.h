#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// Ayuda: the messages window, the SQL commands and the about window.
class m_help : public rt::MenuItem {
public:
    explicit m_help(rt::MenuItem* padre);

    rt::MenuItem* m_mensajes;
    rt::MenuItem* m_sql;
    rt::MenuItem* m_aboutquickapp;
};
