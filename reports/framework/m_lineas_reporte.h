#pragma once

#include <QPointer>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// The popup that chooses the reading lines of a report: no lines, coloured lines every 1 to 3
// rows, single-colour lines every 1 to 5 rows. An entry hands its mode to the window's
// "ue_lineas_ejecutar" in Message.LongParm.
class m_lineas_reporte : public rt::Menu {
public:
    m_lineas_reporte();

    int mf_asignar_ventana(rt::Window* ventana);

private:
    void elegir(int modo);

    QPointer<rt::Window> iw_ventana;
};
