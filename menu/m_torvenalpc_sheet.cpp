/*
 * Adjusts the inherited m_file, whose items the base constructor has built before these lines run.
 */
#include "menu/m_torvenalpc_sheet.h"

#include "menu/m_file.h"

m_torvenalpc_sheet::m_torvenalpc_sheet() {
    setClassName(QStringLiteral("m_torvenalpc_sheet"));
    m_file->setText(QStringLiteral("&Archivo"));
    m_file->m_close->setEnabled(true);
    m_file->m_print->setEnabled(true);
    m_file->m_print_query->setEnabled(true);
    m_file->m_exit->setEnabled(false);
}
