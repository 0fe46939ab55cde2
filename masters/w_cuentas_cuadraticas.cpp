/*
 * Sets up a maintenance list of classification accounts and offers a starting set when the list
 * comes back empty. The open event gives the ancestor the key, the columns and the wording of its
 * messages. ue_recuperar retrieves the rows and then calls wf_cargar_cuentas_cuadraticas, which
 * asks once and adds the generic accounts as unsaved rows.
 */
#include "masters/w_cuentas_cuadraticas.h"

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/periodos.h"
#include "runtime/dw/datawindow.h"

namespace {
// The generic accounts in the order they are loaded. DPRE and CPRL share the short name 6100.
const char* const kCodigos[] = {"CCCL", "CCCE", "CCRL", "CCRE", "CXCS", "CXCE", "ANTC", "INTG",
                                "ITRA", "DPRE", "OTRI", "PROV", "GOPE", "PANT", "PPRE", "PINT",
                                "PDIV", "CXPS", "CPRL", "CPRE", "ETEC", "OTRE"};
// The three arrays are parallel: one index describes one account. Index 9 gives DPRE, 6100 and
// "Desembolso préstamos"; index 18 gives CPRL, again 6100, and "Cuentas por pagar relacionadas
// locales". The identity of a row is therefore the code, not the short name.
const char* const kNombresCortos[] = {"1010", "1020", "2010", "2020", "3010", "3020",
                                      "3030", "4010", "5010", "6100", "4999", "6010",
                                      "6020", "6030", "6040", "6050", "6060", "6090",
                                      "6100", "6110", "6120", "9099"};
const char* const kNombres[] = {"Cuentas por cobrar clientes locales",
                                "Cuentas por cobrar clientes exterior",
                                "Cuentas por cobrar relacionadas locales",
                                "Cuentas por cobrar relacionadas exterior",
                                "Cuentas por cobrar socios",
                                "Cuentas por cobrar empleados",
                                "Anticipos clientes",
                                "Intereses ganados",
                                "Ingresos por transferencia de fondos entre cuentas",
                                "Desembolso préstamos",
                                "Otros ingresos",
                                "Proveedores",
                                "Gastos operativos",
                                "Pagos anticipados",
                                "Pago a prestamos",
                                "Pago intereses",
                                "Pago de dividendos",
                                "Cuentas por pagar socios",
                                "Cuentas por pagar relacionadas locales",
                                "Cuentas por pagar relacionadas exterior",
                                "Egresos por transferencia de fondos entre cuentas",
                                "Otros egresos"};
// Catches an entry added to or dropped from one array alone. It checks the lengths only, so
// keeping the order aligned is up to whoever edits them.
static_assert(std::size(kCodigos) == 22 && std::size(kNombresCortos) == 22 &&
              std::size(kNombres) == 22);
} // namespace

w_cuentas_cuadraticas::w_cuentas_cuadraticas() {
    setClassName(QStringLiteral("w_cuentas_cuadraticas"));
    setTitle(QStringLiteral("Cuentas para conciliación cuadrática"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_w_cuentas_cuadraticas"));

    // The key column has to be the one the loader fills below, because the ancestor is told to
    // treat it as the code of the row.
    extend(QStringLiteral("open"), [this](const rt::Args&) {
        wf_configurar_dw(dw_1, QStringLiteral("id_cuenta_cuadratica"));
        wf_configurar_columnas(QStringLiteral("id_cuenta_cuadratica"),
                               QStringLiteral("nombre_corto"));
        wf_configurar_mensajes(QStringLiteral("la cuenta"), QStringLiteral("nombre"));
        return rt::Value();
    });
    dw_1->extend(QStringLiteral("constructor"), [this](const rt::Args&) {
        // The part before the tab is the fixed value and the part after it an expression worked
        // out for each row. Mode 0 paints an opaque background and 1 a transparent one, so the
        // code stands out as a field only in new rows.
        dw_1->modify(
            QStringLiteral("id_cuenta_cuadratica.background.mode='0\t if(  isrownew(), 0,1)'"));
        return rt::Value();
    });
    // The table is shared by every company: the company goes as the list's argument and the
    // rows carry none.
    dw_1->on(QStringLiteral("ue_recuperar"), [this](const rt::Args&) {
        // Retrieval must come first: the loader judges whether the list is empty by the rows
        // present at that moment.
        dw_1->retrieve({rt::Value(gs_id_empresa)});
        wf_cargar_cuentas_cuadraticas();
        return rt::Value();
    });
}

int w_cuentas_cuadraticas::wf_cargar_cuentas_cuadraticas() {
    // A single row is enough to skip the offer, so a list the user has cut down to a few accounts
    // is not filled up again.
    if (dw_1->rowCount() >= 1)
        return 1;
    bool preguntado = false;
    for (size_t i = 0; i < std::size(kCodigos); ++i) {
        const QString codigo = QString::fromLatin1(kCodigos[i]);
        if (dw_1->find(QStringLiteral("id_cuenta_cuadratica='") + f_texto_para_modify(codigo) +
                           QStringLiteral("'"),
                       1, 9999999) > 0)
            continue;
        // The question comes before the first insertion and is not repeated for the following
        // accounts. Any answer other than 1 leaves the list without new rows.
        if (!preguntado) {
            preguntado = true;
            if (f_mensaje(QStringLiteral("Confirme"),
                          QStringLiteral("Cargar las cuentas cuadráticas genéricas. ¿Desea "
                                         "hacerlo?"),
                          3, 5, 1) != 1)
                return -1;
        }
        const long fila = dw_1->insertRow(0);
        dw_1->setItem(fila, QStringLiteral("id_cuenta_cuadratica"), rt::Value(codigo));
        dw_1->setItem(fila, QStringLiteral("nombre_corto"),
                      rt::Value(QString::fromLatin1(kNombresCortos[i])));
        // The names carry accents and are read as UTF-8; the codes and short names are plain
        // ASCII.
        dw_1->setItem(fila, QStringLiteral("nombre"), rt::Value(QString::fromUtf8(kNombres[i])));
    }
    return 1;
}
