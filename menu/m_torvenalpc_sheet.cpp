#include "menu/m_torvenalpc_sheet.h"

m_torvenalpc_sheet::m_torvenalpc_sheet() {
    setClassName(QStringLiteral("m_torvenalpc_sheet"));
    m_file->setText(QStringLiteral("&Archivo"));
    m_close->setEnabled(true);
    m_print->setEnabled(true);
    m_print_query->setEnabled(true);
    m_exit->setEnabled(false);
}

int m_torvenalpc_sheet::mf_habilitar_usuarios(bool) {
    return 1;
}
