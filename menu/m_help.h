#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// Ayuda: the key reference, the messages window, the support tools, the SQL commands and the
// about window.
class m_help : public rt::MenuItem {
public:
    explicit m_help(rt::MenuItem* padre);

    rt::MenuItem* m_consultarápidadeteclas;
    rt::MenuItem* m_mensajes;
    rt::MenuItem* m_soporte;
    rt::MenuItem* m_correccionesautomatizadas;
    rt::MenuItem* m_actualizacióndepequeñoscontribuyentes;
    rt::MenuItem* m_reportesdescontinuados;
    rt::MenuItem* m_estadodecuentadeuncliente;
    rt::MenuItem* m_sql;
    rt::MenuItem* m_aboutquickapp;
};
