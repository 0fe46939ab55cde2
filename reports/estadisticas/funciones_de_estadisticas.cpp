/*
 * Rewrites rows of a report window's dw_1 in two independent ways. One operation rolls debit,
 * credit and opening balance up the chart of accounts, a level at a time. The other looks up the
 * preceding period through dw_2 and copies that period's closing balances from a database cursor
 * into dw_1. Both find an account's row with the same escaped search on `cuenta` and append a row
 * when the search finds none, so dw_1 is input and output at once.
 */
#include "reports/estadisticas/funciones_de_estadisticas.h"

#include <cmath>
#include <vector>

#include "companion/core/f_cuenta_superior.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/core/expression.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/sys/clipboard.h"

namespace {

// Closing balance of each posting account at the end of one period, with its code and name.
const QString kSaldosDelPeriodo = QStringLiteral(
    "select c.cuenta, s.saldo, c.nombre_de_la_cuenta "
    "from sp_saldos_de_cuentas(?, ?, ?, 'N') s "
    "join cuentas_contables c on c.id_cuenta_contable = s.idf_cuenta_contable order by c.cuenta");

// A null amount becomes a default Decimal, that is zero, so the sums need no null test of their
// own.
rt::Decimal importe(rt::DataWindow* dw, long fila, const QString& columna) {
    const rt::Value v = dw->store().getItemDecimal(fila, columna);
    return v.isNull() ? rt::Decimal() : v.toDecimal();
}

// Amounts of the books fit the 128-bit mantissa many times over: no sum can overflow.
rt::Decimal mas(const rt::Decimal& a, const rt::Decimal& b) {
    return *a.add(b);
}

// Builds the search text for one account: the code 1101 gives cuenta='1101'. The escape keeps a
// quote inside the code from closing the literal early.
QString buscarCuenta(const QString& codigo) {
    return QStringLiteral("cuenta='") + rt::escapeForExpression(codigo) + QLatin1Char('\'');
}

} // namespace

// Adds to what the higher rows already hold, so a second run over the same rows would count the
// lower levels twice.
int wf_acumular_saldos(wr_reporte_definido& w, const rt::Value& objetivo) {
    rt::DataWindow* dw = w.dw_1;
    if (objetivo.isNull())
        return 1;
    const int destino = int(objetivo.toLongLong());
    const QString nivel = QStringLiteral("nivel_de_la_Cuenta");
    // Row counters are 32-bit: reports may hold more than 32767 rows.
    for (int l = gi_niveles_cuenta; l >= destino + 1; --l) {
        // Levels go from deep to shallow because a row must have received its own subaccounts
        // before it is passed on: with 4 levels and target 2, level 4 goes into 3 and then 3 into
        // 2. rowCount() is read again on each turn since rows are appended inside the loop; these
        // carry level l - 1 and wait for the next pass.
        for (long r = 1; r <= dw->rowCount(); ++r) {
            const rt::Value n = dw->store().getItemNumber(r, nivel);
            if (n.isNull() || long(std::trunc(n.toDouble())) != l)
                continue;
            const QString cuenta = dw->getItem(r, QStringLiteral("cuenta")).toString();
            const rt::Decimal debe = importe(dw, r, QStringLiteral("debe"));
            const rt::Decimal haber = importe(dw, r, QStringLiteral("haber"));
            const rt::Decimal anterior = importe(dw, r, QStringLiteral("saldo_Anterior"));
            const QString superior =
                f_cuenta_superior(gs_mascara_cuenta, gi_niveles_cuenta, l, cuenta);
            long s = dw->find(buscarCuenta(superior), 1, 99999999);
            // A search the report refuses (no `cuenta` column) is no row: the row is passed over.
            if (s < 0)
                continue;
            // No row for the higher account yet. A level 4 row appends its superior with level 3,
            // which the pass for level 3 then picks up if the target is lower still.
            if (s == 0) {
                s = dw->insertRow(0);
                dw->setItem(s, QStringLiteral("cuenta"), rt::Value(superior));
                dw->setItem(s, QStringLiteral("nivel_de_la_cuenta"), rt::Value(l - 1));
                dw->setItem(s, QStringLiteral("clasificacion"),
                            dw->getItem(r, QStringLiteral("clasificacion")));
                dw->setItem(s, QStringLiteral("nombre_de_cuenta"),
                            rt::Value(gs_nombre_cuenta_agregada));
            }
            // Debit and credit are added each on its own, never netted.
            dw->setItem(s, QStringLiteral("debe"),
                        rt::Value(mas(importe(dw, s, QStringLiteral("debe")), debe)));
            dw->setItem(s, QStringLiteral("haber"),
                        rt::Value(mas(importe(dw, s, QStringLiteral("haber")), haber)));
            dw->setItem(s, QStringLiteral("saldo_Anterior"),
                        rt::Value(mas(importe(dw, s, QStringLiteral("saldo_Anterior")), anterior)));
        }
    }
    return 1;
}

int wf_saldos_anteriores(wr_reporte_definido& w, const rt::Value& id) {
    if (id.isNull())
        return -1;
    rt::Transaction* t = f_transaccion_principal();
    rt::DataWindow* periodos = w.dw_2;
    // The company's months, oldest first: the row above a period's is the one before it.
    if (periodos->dataObject().isEmpty())
        periodos->setDataObject(QStringLiteral("d_wp_basica_periodo"));
    periodos->setTransObject(t);
    if (periodos->retrieve({rt::Value(gs_id_empresa)}) <= 0)
        return -1;
    long fila = periodos->find(QStringLiteral("id_periodo_mensual='") +
                                   rt::escapeForExpression(id.toString()) + QLatin1Char('\''),
                               1, 9999999);
    if (fila <= 0)
        return -1;
    // Steps to the row above: a period found in row 5 gives row 4. Row 1 gives 0, the first
    // period, which has no predecessor.
    if (--fila == 0)
        return 1;
    const QString anterior =
        periodos->store().getItemString(fila, QStringLiteral("id_periodo_mensual")).toString();
    rt::setClipboardText(anterior);
    if (!t)
        return 1;
    rt::DataWindow* dw = w.dw_1;
    rt::Cursor c(*t, kSaldosDelPeriodo);
    int codigo = c.open({rt::Value(gs_id_empresa), rt::Value(anterior), rt::Value(anterior)});
    std::vector<rt::Value> saldo;
    // A failed open leaves codigo non-zero and no fetch is tried. Otherwise the loop runs until a
    // fetch answers something but 0, and that last code is kept for the error test below.
    while (codigo == 0 && (codigo = c.fetch(saldo)) == 0) {
        const QString cuenta = saldo[0].toString();
        long s = dw->find(buscarCuenta(cuenta), 1, 99999);
        if (s <= 0) {
            s = dw->insertRow(0);
            dw->setItem(s, QStringLiteral("cuenta"), rt::Value(cuenta));
            dw->setItem(s, QStringLiteral("nombre_de_la_cuenta"), saldo[2]);
        }
        // The balance replaces the old value instead of being added, so a repeated run gives the
        // same result. Accounts the query does not return keep the value they had.
        dw->setItem(s, QStringLiteral("saldo_Anterior"),
                    rt::Value(saldo[1].isNull() ? rt::Decimal() : saldo[1].toDecimal()));
    }
    c.close();
    // Only the end of the rows ends the reading quietly.
    if (codigo < 0)
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("No se pudieron leer los saldos del período anterior: ") +
                      t->sqlErrText(),
                  1, 0, 1);
    // Accounts missing from the report were appended at the end; the sort moves them to their
    // place.
    dw->sort();
    return 1;
}
