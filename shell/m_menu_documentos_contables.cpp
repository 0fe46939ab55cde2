/*
 * Builds a two-level popup whose leaf commands do no work themselves: each posts a named event to
 * iw_ventana. The owner must therefore call mf_asignar_ventana before showing the menu.
 */
#include "shell/m_menu_documentos_contables.h"

m_menu_documentos_contables::m_menu_documentos_contables() {
    setClassName(QStringLiteral("m_menu_documentos_contables"));
    setText(QStringLiteral("m_menu_documentos_contables"));
    m_depreciaciones = new rt::MenuItem(this, QStringLiteral("m_depreciaciones"));
    m_depreciaciones->setText(QStringLiteral("Depreciaciones"));
    m_generardepreciacionesdelperiodo =
        new rt::MenuItem(m_depreciaciones, QStringLiteral("m_generardepreciacionesdelperiodo"));
    m_generardepreciacionesdelperiodo->setText(
        QStringLiteral("Generar depreciaciones del periodo. Detallado"));
    m_generardepreciacionesdelperiodoconsolidado = new rt::MenuItem(
        m_depreciaciones, QStringLiteral("m_generardepreciacionesdelperiodoconsolidado"));
    m_generardepreciacionesdelperiodoconsolidado->setText(
        QStringLiteral("Generar depreciaciones del periodo. Consolidado"));
    // Posted rather than triggered, so the generation starts after the click handler has returned.
    m_generardepreciacionesdelperiodo->onClicked([this] {
        rt::postEvent(iw_ventana.data(), QStringLiteral("ue_depreciaciones_detallado"));
    });
    m_generardepreciacionesdelperiodoconsolidado->onClicked([this] {
        rt::postEvent(iw_ventana.data(), QStringLiteral("ue_depreciaciones_consolidado"));
    });
}

// Keeps a guarded pointer and takes no ownership; it turns null when the window is destroyed. A
// later call replaces the target of both commands.
int m_menu_documentos_contables::mf_asignar_ventana(rt::Window* ventana) {
    iw_ventana = ventana;
    return 1;
}
