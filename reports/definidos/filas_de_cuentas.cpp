/*
 * Reshapes the rows of an account statement in place: adds missing accounts, rolls amounts up the
 * levels, drops rows by level or expression and writes the profit row. The functions work on the
 * store they are given plus the globals that hold the account format, so the order of calls is the
 * caller's: rolling up has to come before limiting the level, or the deleted rows' amounts never
 * reach the accounts above. Row numbers start at 1, which leaves 0 free to mean "no row".
 */
#include "reports/definidos/filas_de_cuentas.h"

#include <QHash>

#include "companion/core/f_cuenta_superior.h"
#include "companion/core/globals.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"

namespace {

const QString kCuenta = QStringLiteral("cuenta");
const QString kNivel = QStringLiteral("nivel_de_la_cuenta");
const QString kClasificacion = QStringLiteral("clasificacion");

// A null code reads as empty text, so it compares equal to a blank one.
QString codigoDe(const rt::DataStore& filas, long fila) {
    const rt::Value v = filas.getItem(fila, kCuenta);
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Row of each code: a search per account would make the statements quadratic in the chart. The
// first row of a code wins, as a search from the top finds it.
QHash<QString, long> filasPorCodigo(const rt::DataStore& filas) {
    QHash<QString, long> out;
    out.reserve(int(filas.rowCount()));
    for (long r = 1; r <= filas.rowCount(); ++r) {
        const rt::Value v = filas.getItem(r, kCuenta);
        if (!v.isNull())
            if (!out.contains(v.toString().trimmed()))
                out.insert(v.toString().trimmed(), r);
    }
    return out;
}

// Levels truncate toward zero (3.7 is 3); null stays null.
bool nivelDe(const rt::DataStore& filas, long fila, long long* nivel) {
    // `*nivel` is left untouched when the answer is false, so callers test the result first.
    const rt::Value v = filas.getItemNumber(fila, kNivel);
    if (v.isNull())
        return false;
    *nivel = static_cast<long long>(v.toDouble());
    return true;
}

rt::Decimal importe(const rt::DataStore& filas, long fila, const QString& columna) {
    const rt::Value v = filas.getItemDecimal(fila, columna);
    return v.isNull() ? rt::Decimal() : v.toDecimal();
}

} // namespace

long f_completar_con_cuentas(rt::DataStore& filas, rt::Transaction& t, const QString& sql,
                             const QList<rt::Value>& argumentos, const QStringList& columnas,
                             QString* error) {
    // Only the keys matter here: they tell which codes the store already has.
    QHash<QString, long> presentes;
    for (long r = 1; r <= filas.rowCount(); ++r)
        presentes.insert(codigoDe(filas, r), r);
    rt::Cursor cursor(t, sql);
    if (cursor.open(argumentos) < 0) {
        if (error)
            *error = t.sqlErrText();
        return -1;
    }
    long agregadas = 0;
    std::vector<rt::Value> fila;
    for (;;) {
        const int codigo = cursor.fetch(fila);
        if (codigo == 100)
            break;
        if (codigo < 0) {
            // A failed fetch is not the end of the chart: say so, keep what was appended.
            if (error)
                *error = t.sqlErrText();
            cursor.close();
            return -1;
        }
        // A row without a code can't be matched against the store, so it is passed over.
        if (fila.empty() || fila[0].isNull())
            continue;
        const QString cuenta = fila[0].toString().trimmed();
        if (presentes.contains(cuenta))
            continue;
        const long r = filas.insertRow(0);
        // The shorter of the two lists sets how many columns are filled. The code is stored
        // trimmed, the same form used for the lookup.
        for (int i = 0; i < columnas.size() && size_t(i) < fila.size(); ++i)
            filas.setItem(r, columnas[i], i == 0 ? rt::Value(cuenta) : fila[size_t(i)]);
        // Keeps a code the cursor delivers twice from being appended twice.
        presentes.insert(cuenta, r);
        ++agregadas;
    }
    cursor.close();
    return agregadas;
}

int f_acumular_niveles(rt::DataStore& filas, const QStringList& importes, int nivel_destino,
                       const QString& columna_nombre) {
    // With the target at the deepest level or beyond it there is nothing to roll up.
    if (gi_niveles_cuenta <= nivel_destino)
        return 1;
    QHash<QString, long> porCodigo = filasPorCodigo(filas);
    // Deepest level first, so an account is complete before its own amount moves up. With 4 levels
    // and target 1 the passes are 4 into 3, 3 into 2 and 2 into 1. Amounts are added to what the
    // parent already holds, so a second run over the same rows would count the children again.
    for (int l = gi_niveles_cuenta; l >= nivel_destino + 1; --l) {
        // Rows appended in this pass are visited by it too (they are one level up, so they only
        // enter the next pass).
        for (long r = 1; r <= filas.rowCount(); ++r) {
            long long nivel = 0;
            if (!nivelDe(filas, r, &nivel) || nivel != l)
                continue;
            const QString padre =
                f_cuenta_superior(gs_mascara_cuenta, gi_niveles_cuenta, l, codigoDe(filas, r));
            long p = porCodigo.value(padre, 0);
            if (p == 0) {
                p = filas.insertRow(0);
                filas.setItem(p, kCuenta, rt::Value(padre));
                filas.setItem(p, kNivel, rt::Value(l - 1));
                filas.setItem(p, kClasificacion, filas.getItem(r, kClasificacion));
                filas.setItem(p, columna_nombre, rt::Value(gs_nombre_cuenta_agregada));
                // Without this entry each sibling would append a parent of its own.
                porCodigo.insert(padre, p);
            }
            // A parent just appended may hold null amounts; `importe` reads them as zero, so the
            // sum still comes out.
            for (const QString& c : importes)
                filas.setItem(p, c, rt::Value(*importe(filas, p, c).add(importe(filas, r, c))));
        }
    }
    return 1;
}

int f_limitar_nivel(rt::DataStore& filas, const rt::Value& nivel) {
    if (nivel.isNull() || nivel.toLongLong() == gi_niveles_cuenta)
        return 1;
    const long long hasta = nivel.toLongLong();
    for (long r = filas.rowCount(); r >= 1; --r) {
        long long n = 0;
        // The comparison uses the truncated level: with a limit of 2, a row at 2.9 counts as 2 and
        // stays, while one at 3.7 counts as 3 and goes.
        if (nivelDe(filas, r, &n) && n > hasta)
            filas.deleteRow(r);
    }
    return 1;
}

long f_quitar_filas(rt::DataStore& filas, const QString& expresion) {
    long quitadas = 0;
    // From the last row up: a deletion never moves a row still to be visited.
    for (long r = filas.rowCount(); r >= 1; --r) {
        const auto v = filas.evaluate(expresion, r);
        // Rows deleted before the failure stay deleted, and their count isn't reported.
        if (!v)
            return -1;
        // A null result counts as not fulfilled, so the row stays.
        if (!v->isNull() && v->toBool()) {
            filas.deleteRow(r);
            ++quitadas;
        }
    }
    return quitadas;
}

QString f_codigo_de_utilidad_automatica(const QString& mascara) {
    QString codigo;
    // Separators add nothing: "#.#.##" gives "9999".
    for (const QChar c : mascara)
        if (c == QLatin1Char('#'))
            codigo += QLatin1Char('9');
    return codigo;
}

long f_agregar_utilidad(rt::DataStore& filas, const rt::Value& cuenta_utilidad,
                        const rt::Decimal& monto, const rt::Value& nivel_solicitado) {
    const QString codigo = f_codigo_de_utilidad_automatica(gs_mascara_cuenta);
    long r = 0;
    if (!cuenta_utilidad.isNull()) {
        const QString buscada = cuenta_utilidad.toString().trimmed();
        // The search stops at the first row with the code; `r` still at 0 afterwards means the
        // account is missing.
        for (long i = 1; i <= filas.rowCount() && r == 0; ++i)
            if (codigoDe(filas, i) == buscada)
                r = i;
    }
    if (r == 0) {
        r = filas.insertRow(0);
        filas.setItem(r, QStringLiteral("nombre_de_cuenta"),
                      rt::Value(QStringLiteral("Utilidad del período (cuenta automática)")));
        filas.setItem(r, kNivel, rt::Value(gi_niveles_cuenta));
        filas.setItem(r, QStringLiteral("nivel_solicitado"), nivel_solicitado);
        filas.setItem(r, kCuenta, rt::Value(codigo));
        filas.setItem(r, kClasificacion, rt::Value(3));
    }
    // Replaces the amount instead of adding to it, in a found row as in an appended one.
    filas.setItem(r, QStringLiteral("cantidad"), rt::Value(monto));
    return r;
}
