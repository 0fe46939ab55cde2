/*
 * Offers versions 1 and 2 as menu items and writes the chosen one into the current row of a data
 * window. mf_inicializar must run before the menu is shown: it remembers the data window and
 * disables the version already set, or both items without a row. Nothing is saved here.
 */
#include "periods/m_version_cxx.h"

#include "runtime/dw/datawindow.h"

m_version_cxx::m_version_cxx() {
    setClassName(QStringLiteral("m_version_cxx"));
    setText(QStringLiteral("m_version_cxx"));
    for (int version : {1, 2}) {
        auto* item = new rt::MenuItem(this, QStringLiteral("m_version_%1").arg(version));
        item->setText(QStringLiteral("Versión %1").arg(version));
        item->onClicked([this, version] { mf_asignar_version(version); });
    }
}

int m_version_cxx::mf_inicializar(rt::DataWindow* dw) {
    idw_registro = dw;
    const long fila = dw ? dw->getRow() : 0;
    const rt::Value actual =
        fila > 0 ? dw->getItem(fila, QStringLiteral("version_cxx")) : rt::Value();
    // A missing version counts as 1.
    const int version = actual.isNull() ? 1 : int(actual.toLongLong());
    for (int v : {1, 2})
        if (rt::MenuItem* item = find(QStringLiteral("m_version_%1").arg(v)))
            item->setEnabled(fila > 0 && v != version);
    return 1;
}

int m_version_cxx::mf_asignar_version(int version) {
    if (!idw_registro)
        return -1;
    // The row is read again at the click, since it may have changed after mf_inicializar.
    const long fila = idw_registro->getRow();
    if (fila < 1 || fila > idw_registro->rowCount())
        return -1;
    return idw_registro->setItem(fila, QStringLiteral("version_cxx"), rt::Value(version));
}
