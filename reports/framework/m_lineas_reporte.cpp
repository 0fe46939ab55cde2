/*
 * Builds a popup menu from a fixed table and reports the chosen entry to one window. A click
 * stores the entry's mode in the global message and then triggers the window's event, so the
 * window has to be assigned before the menu is shown.
 */
#include "reports/framework/m_lineas_reporte.h"

#include "runtime/ui/message.h"

m_lineas_reporte::m_lineas_reporte() {
    setClassName(QStringLiteral("m_lineas_reporte"));
    setText(QStringLiteral("m_lineas_reporte"));
    struct Entrada {
        const char* nombre;
        const char* texto;
        int modo; // -1: separator
    };
    static const Entrada entradas[] = {
        {"m_sinl", "Sin líneas", 0},
        {"m_2310020839", "-", -1},
        {"m_cadalíneaconcolores", "Cada 1 línea con colores", 101},
        {"m_cada2líneasconcolores", "Cada 2 líneas con colores", 102},
        {"m_cada3líneasconcolores", "Cada 3 líneas con colores", 103},
        {"m_2306120756", "-", -1},
        {"m_cada1línea", "Cada 1 línea", 1},
        {"m_cada2líneas", "Cada 2 líneas", 2},
        {"m_cada3líneas", "Cada 3 líneas", 3},
        {"m_cada4líneas", "Cada 4 líneas", 4},
        {"m_cada5líneas", "Cada 5 líneas", 5},
    };
    for (const Entrada& e : entradas) {
        auto* item = new rt::MenuItem(this, QString::fromUtf8(e.nombre));
        item->setText(QString::fromUtf8(e.texto));
        // Separators have mode -1 and get no click handler; mode 0 is a real choice and gets one.
        if (e.modo >= 0) {
            const int modo = e.modo;
            item->onClicked([this, modo] { elegir(modo); });
        }
    }
}

int m_lineas_reporte::mf_asignar_ventana(rt::Window* ventana) {
    iw_ventana = ventana;
    return 1;
}

// The mode is stored before the trigger because the handler reads it from there. Mode 3 asks for
// plain lines at an interval of 3, mode 103 for coloured ones at the same interval.
void m_lineas_reporte::elegir(int modo) {
    rt::message().longParm = modo;
    rt::triggerEvent(iw_ventana.data(), QStringLiteral("ue_lineas_ejecutar"));
}
