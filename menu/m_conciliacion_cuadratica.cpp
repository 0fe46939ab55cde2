/*
 * Creates a submenu of four reports under the given item and returns it. Each report is an item
 * made by nuevo and wrapped by abreReporte, which binds the window class that the click opens. The
 * parent passed in must already exist, since both the submenu and a separator are attached to it.
 */
#include "menu/m_conciliacion_cuadratica.h"

#include "menu/elemento_de_menu.h"
#include "menu/entrada_de_reporte.h"

using namespace menu_tv;

rt::MenuItem* f_conciliacion_cuadratica(rt::MenuItem* m_resultados) {
    rt::MenuItem* sub = nuevo(m_resultados, QStringLiteral("m_conciliacióncuadrática"),
                              QStringLiteral("Conciliación cuadrática"));
    abreReporte(nuevo(sub, QStringLiteral("m_operacionesdetallasportipodedocumentounperiodomensual"),
                      QStringLiteral("Operaciones detalladas por Tipo de Documento. Un periodo "
                                     "mensual")),
                QStringLiteral("wr_ccuadratica_tipo_mes_v230619"));
    abreReporte(nuevo(sub, QStringLiteral("m_operacionesdetalladaspordocumentounperiodomensual"),
                      QStringLiteral("Operaciones detalladas por documento. Un periodo mensual")),
                QStringLiteral("wr_ccuadratica_det_mes_v230619"));
    // Divides the reports of one month, above, from those of a whole year, below.
    separador(sub, QStringLiteral("m_2306202012"));
    abreReporte(nuevo(sub, QStringLiteral("m_operacionesconsolidadasporcuenta"),
                      QStringLiteral("Operaciones consolidadas por cuenta. Un año")),
                QStringLiteral("wr_ccuadratica_v230619"));
    abreReporte(nuevo(sub, QStringLiteral("m_operacionesdetalladaspordocumento"),
                      QStringLiteral("Operaciones detalladas por documento. Un año")),
                QStringLiteral("wr_ccuadratica_det_v230619"));
    // Attached to the parent and not to sub, so the line follows the submenu instead of closing
    // its list.
    separador(m_resultados, QStringLiteral("m_200410171229"));
    return sub;
}
