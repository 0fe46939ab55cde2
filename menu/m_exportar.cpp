/*
 * Builds the data menu with two exports to Excel, one of documents alone and one of the
 * accounting. Both are ordinary report entries: abreReporte binds a window class to the click.
 */
#include "menu/m_exportar.h"

#include "menu/elemento_de_menu.h"
#include "menu/entrada_de_reporte.h"

using namespace menu_tv;

// "Datos" itself carries no tag and always opens; its two exports need a company.
m_exportar::m_exportar(rt::MenuItem* padre) : rt::MenuItem(padre, QStringLiteral("m_exportar")) {
    setText(QStringLiteral("Datos"));
    const QString rep = QStringLiteral("Empresa=S;SMPREFIJO=Reportes");
    // The member receives the item that nuevo created, because abreReporte returns its argument
    // unchanged.
    m_exportaciondedatosaexcelsolodocumentos =
        abreReporte(nuevo(this, "m_exportaciondedatosaexcelsolodocumentos",
                          "Exportacion de datos a Excel. Solo documentos", rep),
                    QStringLiteral("wr_exportacion_tablasdinamicas_no_conta"));
    m_exportaciondedatosparahojaselectronicas =
        abreReporte(nuevo(this, "m_exportaciondedatosparahojaselectrónicas",
                          "Exportacion de datos a Excel. Contabilidad", rep),
                    QStringLiteral("wr_exportacion_tablas_dinamicas"));
}
