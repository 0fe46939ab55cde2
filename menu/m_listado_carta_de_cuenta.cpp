/*
 * Builds the chart-of-accounts submenu in one pass: it creates the submenu under `reportes`, hangs
 * the report entries from it and returns it. Each entry is made by `nuevo` and passed at once to
 * `abreReporte` with the window class to open, so tag, caption and target stand together.
 */
#include "menu/m_listado_carta_de_cuenta.h"

#include "menu/elemento_de_menu.h"
#include "menu/entrada_de_reporte.h"

namespace menu_tv {

// The submenu is already attached to `reportes` on return, so a caller may ignore the result, as
// the Reportes menu does.
rt::MenuItem* m_listado_carta_de_cuenta(rt::MenuItem* reportes) {
    const QString rep = QStringLiteral("Empresa=S;SMPREFIJO=Reportes");
    // The 0 fills the shortcut place, which has to be given before the last text can be. The
    // submenu is tagged with `Empresa=S` alone; the prefix key is left to its reports.
    rt::MenuItem* sub = nuevo(reportes, QStringLiteral("m_listado_carta_de_cuenta"),
                              QStringLiteral("Catálogos de cuentas"), QStringLiteral("Empresa=S"),
                              0, QStringLiteral("Catálogos de cuentas"));
    abreReporte(nuevo(sub, QStringLiteral("m_listado_de_cuentas_contables"),
                      QStringLiteral("Catálogo de cuentas contables completo"), rep),
                QStringLiteral("wr_nomenclatura"));
    abreReporte(nuevo(sub, QStringLiteral("m_listadodecuentasdeoperación"),
                      QStringLiteral("Catálogo de cuentas contables jerarquizado. Cuentas la "
                                     "derecha"),
                      rep),
                QStringLiteral("wr_nomenclatura_operacion"));
    abreReporte(nuevo(sub, QStringLiteral("m_visualizacióndelajerarquíadecuentas"),
                      QStringLiteral("Visualización de la jerarquía de cuentas."), rep),
                QStringLiteral("wr_nomenclatura_jerarquia_validacion"));
    // The one report entry the company walk leaves alone: it carries no tag.
    abreReporte(nuevo(sub, QStringLiteral("m_catálogodecuentasagrupadoporcuentapuc"),
                      QStringLiteral("Catálogo de cuentas agrupado por cuenta PUC")),
                QStringLiteral("wr_nomenclatura_puc"));
    // Sets the cash flow classification apart from the catalogue reports above it.
    separador(sub, QStringLiteral("m_131015_1140"));
    abreReporte(nuevo(sub, QStringLiteral("m_clasificacion_cuentas_fde"),
                      QStringLiteral("Clasificación de cuentas para el estado de flujo de "
                                     "efectivo"),
                      rep),
                QStringLiteral("wr_nomenclatura_fde"));
    return sub;
}

} // namespace menu_tv
