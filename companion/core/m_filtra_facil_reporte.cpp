/*
 * Builds the filter menu of a report from a table in which each entry names the event it fires on
 * the report's data window. mf_asignar_reporte supplies that window along with the user, class and
 * object, which the getters give back.
 */
#include "companion/core/m_filtra_facil_reporte.h"

m_filtra_facil_reporte::m_filtra_facil_reporte() {
    setClassName(QStringLiteral("m_filtra_facil_reporte"));
    setText(QStringLiteral("m_filtra_facil_reporte"));
    struct Entrada {
        const char* nombre;
        const char* texto;
        const char* evento;
    };
    static const Entrada entradas[] = {
        {"m_quitar", "Quitar los filtros", "ue_filtro_quitar"},
        {"m_dialogo", "Filtro avanzado…", "ue_filtro_dialogo"},
        {"m_separador", "-", ""},
        {"m_vistas", "Vistas guardadas…", "ue_abrir_selector"},
        {"m_administrar", "Administrar las vistas…", "ue_abrir_administrador"},
    };
    for (const Entrada& e : entradas) {
        auto* item = new rt::MenuItem(this, QString::fromLatin1(e.nombre));
        item->setText(QString::fromUtf8(e.texto));
        const QString evento = QString::fromLatin1(e.evento);
        // The separator has no event and so gets no click handler. The others look up idw_reporte
        // at the moment of the click, so the menu can be built before a report is assigned.
        if (!evento.isEmpty())
            item->onClicked([this, evento] { rt::triggerEvent(idw_reporte.data(), evento); });
    }
}

int m_filtra_facil_reporte::mf_asignar_reporte(rt::Window* ventana, rt::DataWindow* dw,
                                               const QString& usuario, const QString& clase,
                                               const QString& objeto) {
    iw_reporte = ventana;
    idw_reporte = dw;
    is_usuario = usuario;
    is_clase = clase;
    is_objeto = objeto;
    return 1;
}
