#pragma once

#include <QPointer>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// The depreciation popup of the document window: its two commands post the generation, in
// detail or consolidated, to the window that showed the menu.
class m_menu_documentos_contables : public rt::Menu {
public:
    m_menu_documentos_contables();

    int mf_asignar_ventana(rt::Window* ventana);

    QPointer<rt::Window> iw_ventana;
    rt::MenuItem* m_depreciaciones;
    rt::MenuItem* m_generardepreciacionesdelperiodo;
    rt::MenuItem* m_generardepreciacionesdelperiodoconsolidado;
};
