/*
 * Builds a one-item popup whose click triggers ue_ordenar at once on the parent window, looked up
 * at click time.
 */
#include "shell/m_torvenalpc_ws.h"

#include "runtime/ui/window.h"

m_torvenalpc_ws::m_torvenalpc_ws() {
    setClassName(QStringLiteral("m_torvenalpc_ws"));
    setText(QStringLiteral("m_torvenalpc_ws"));
    m_ordenar = new rt::MenuItem(this, QStringLiteral("m_ordenar"));
    m_ordenar->setText(QStringLiteral("Ordenar"));
    m_ordenar->onClicked(
        [this] { rt::triggerEvent(parentWindow(), QStringLiteral("ue_ordenar")); });
}
