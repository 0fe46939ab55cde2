/*
 * Fills a bank submenu that the caller has already created. Each entry nests two calls: nuevo
 * makes the item with its text and tag, and abreReporte binds the report's window class to its
 * click. Separators split the entries into movements, reconciliation and the remaining reports.
 */
#include "menu/m_bancos_reportes.h"

#include "menu/elemento_de_menu.h"
#include "menu/entrada_de_reporte.h"

using namespace menu_tv;

void f_llenar_bancos(rt::MenuItem* m_bancos) {
    // One tag serves every report here; its Empresa=S part marks an entry that needs a selected
    // company.
    const QString rep = QStringLiteral("Empresa=S;SMPREFIJO=Reportes");
    separador(m_bancos, QStringLiteral("m_170707"));
    abreReporte(nuevo(m_bancos, QStringLiteral("m_movimientodeunacuentaenunperiodo"),
                      QStringLiteral("Movimiento de una cuenta bancaria. Formato retrato"), rep),
                QStringLiteral("wr_cuentabancaria_portrait"));
    abreReporte(nuevo(m_bancos, QStringLiteral("m_movimientodeunacuentabancariaformatopaisaje"),
                      QStringLiteral("Movimiento de una cuenta bancaria. Formato paisaje"), rep),
                QStringLiteral("wr_mov_cuentabancaria_periodo"));
    abreReporte(nuevo(m_bancos, QStringLiteral("m_mov_bancos_nit_referencia"),
                      QStringLiteral("Movimiento de una cuenta bancaria. Formato paisaje con NIT "
                                     "y Referencia"),
                      rep),
                QStringLiteral("wr_mov_cuentabancaria_land_modif"));
    abreReporte(nuevo(m_bancos, QStringLiteral("m_movimientodeunacuentabancarialibradoydescripción"),
                      QStringLiteral("Movimiento de una cuenta bancaria. Librado y descripción"),
                      rep),
                QStringLiteral("wr_mov_cuentabancaria_2_cols"));
    separador(m_bancos, QStringLiteral("m_1710092140"));
    // The text after the tab only displays the shortcut; the number sets it. 512 stands for Alt
    // and 'O' is 79, giving 591, so text and number must be changed together.
    abreReporte(nuevo(m_bancos, QStringLiteral("m_conciliación"),
                      QStringLiteral("Conciliación\tAlt+O"), rep, 512 + 'O'),
                QStringLiteral("wr_reconciliacion"));
    separador(m_bancos, QStringLiteral("m_1706242228"));
    // The item is kept in a variable because oculto returns nothing and cannot be nested in the
    // chain. Its click is still bound, so showing and enabling the item is enough to make it work.
    rt::MenuItem* cashflow =
        nuevo(m_bancos, QStringLiteral("m_cashflowdeusointerno"),
              QStringLiteral("Cashflow de uso interno por trimestre"), rep);
    oculto(cashflow);
    abreReporte(cashflow, QStringLiteral("wr_crosstab_cashflow_trimestre"));
    abreReporte(
        nuevo(m_bancos,
              QStringLiteral("m_contabilizacióndedocumentosbancariosmatrizdedocumentosversuscuentascontables"),
              QStringLiteral("Contabilización de documentos bancarios. Matriz de documentos "
                             "versus cuentas contables"),
              rep),
        QStringLiteral("wr_movimiento_bancario_contabilidad"));
}
