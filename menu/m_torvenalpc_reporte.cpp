/*
 * Adapts the inherited tree for report windows; the base constructor has already built the items
 * these lines change.
 */
#include "menu/m_torvenalpc_reporte.h"

#include "menu/m_file.h"
#include "menu/m_resultados.h"

m_torvenalpc_reporte::m_torvenalpc_reporte() {
    setClassName(QStringLiteral("m_torvenalpc_reporte"));
    m_file->setText(QStringLiteral("&Archivo"));
    m_resultados->m_estadodecuentadeclientematrizdeaplicacionportipodedocumentodecxc->setEnabled(
        true);
    setText(QStringLiteral("m_torvenalpc_reporte"));
}
