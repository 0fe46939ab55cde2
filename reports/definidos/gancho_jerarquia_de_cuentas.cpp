/*
 * Checks each account of a chart against the account mask and against its parent, and writes the
 * parent's code and the faults found into the account's own row. It takes three passes: index the
 * rows by code, work out every parent and note which codes have children, then judge each row.
 * They can't be merged, because a parent or a child may come later in the store than the account
 * being judged.
 */
#include "reports/definidos/gancho_jerarquia_de_cuentas.h"

#include <map>
#include <set>
#include <vector>

#include "companion/core/f_cuenta_superior.h"
#include "companion/core/globals.h"
#include "runtime/dw/datastore.h"

namespace {

// Digits a code has at each level of the mask: "#.#.##.##.###" gives 1, 2, 4, 6, 9.
std::vector<int> largosPorNivel(const QString& mascara) {
    std::vector<int> largos;
    int total = 0;
    int actual = 0;
    for (const QChar c : mascara) {
        if (c == QLatin1Char('#')) {
            ++actual;
        } else if (actual > 0) {
            // A total is pushed only when a group of "#" closes, so two separators in a row don't
            // create an empty level.
            total += actual;
            largos.push_back(total);
            actual = 0;
        }
    }
    // The last group has no separator after it to close it.
    if (actual > 0)
        largos.push_back(total + actual);
    return largos;
}

int digitos(const QString& cuenta) {
    int n = 0;
    // Letters count as well as digits, separators don't: "1.1.05" gives 4.
    for (const QChar c : cuenta)
        if (c.isLetterOrNumber())
            ++n;
    return n;
}

QString texto(const rt::Value& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

long f_validar_jerarquia_de_cuentas(rt::DataStore& ds, const QStringList& c, QString* error) {
    if (c.size() != 8) {
        if (error)
            *error = QStringLiteral("el gancho espera 8 columnas");
        return -1;
    }
    // Every column is checked before anything is written, so an unknown one leaves the rows
    // untouched.
    for (const QString& col : c)
        if (ds.columnNumber(col) <= 0) {
            if (error)
                *error = QStringLiteral("columna desconocida «%1»").arg(col);
            return -1;
        }
    const std::vector<int> largos = largosPorNivel(gs_mascara_cuenta);
    const int niveles = int(largos.size());
    // Codes compare by their digits, so a chart written with the mask's separators still
    // finds its parents.
    auto llave = [](const QString& cuenta) {
        // "1.1.05" and "1105" both give the key "1105".
        QString s;
        for (const QChar ch : cuenta)
            if (ch.isLetterOrNumber())
                s += ch;
        return s;
    };
    std::map<QString, long> fila;
    // When a code is repeated, its last row is the one found as parent.
    for (long r = 1; r <= ds.rowCount(); ++r)
        fila[llave(texto(ds.getItem(r, c[0])))] = r;
    // One element more than the rows, so that it can be indexed by row number from 1.
    std::vector<QString> superior(size_t(ds.rowCount()) + 1);
    std::set<QString> conHijas;
    for (long r = 1; r <= ds.rowCount(); ++r) {
        const int nivel = int(ds.getItem(r, c[1]).toLongLong());
        superior[size_t(r)] =
            f_cuenta_superior(gs_mascara_cuenta, niveles, nivel, texto(ds.getItem(r, c[0])));
        if (!superior[size_t(r)].isEmpty())
            conHijas.insert(llave(superior[size_t(r)]));
    }
    for (long r = 1; r <= ds.rowCount(); ++r) {
        const QString cuenta = texto(ds.getItem(r, c[0]));
        const int nivel = int(ds.getItem(r, c[1]).toLongLong());
        const QString uso = texto(ds.getItem(r, c[2]));
        QStringList fallas;
        // The range test has to come first, as it guards the index into `largos`. With the mask
        // "#.#.##" level 3 expects 4 characters, so "1.1.5", with 3, is reported.
        if (nivel < 1 || nivel > niveles)
            fallas << QStringLiteral("Nivel fuera del formato de cuentas");
        else if (digitos(cuenta) != largos[size_t(nivel - 1)])
            fallas << QStringLiteral("El largo del código no corresponde al nivel %1").arg(nivel);
        const QString padre = superior[size_t(r)];
        // A posting account whose type gives its class (an accumulated depreciation under the
        // assets) may differ from its parent: only the classes the chart sets by hand compare.
        const bool claseDeSuTipo =
            uso == QLatin1String("D") && !texto(ds.getItem(r, c[7])).isEmpty();
        // Level 1 has no parent to look for, and a level outside the format has already been
        // reported.
        if (nivel > 1 && nivel <= niveles) {
            auto it = fila.find(llave(padre));
            // An account that turns out to be its own parent counts as having none.
            if (padre.isEmpty() || it == fila.end() || it->second == r) {
                fallas << QStringLiteral("Falta la cuenta superior");
            } else if (!claseDeSuTipo) {
                const rt::Value clase = ds.getItem(r, c[3]);
                const rt::Value clasePadre = ds.getItem(it->second, c[3]);
                // Two null classes agree; a null against a value is a difference.
                if (clase.isNull() != clasePadre.isNull() ||
                    (!clase.isNull() && clase.toLongLong() != clasePadre.toLongLong()))
                    fallas << QStringLiteral("Clase distinta de la cuenta superior");
            }
        }
        if (uso == QLatin1String("D") && conHijas.count(llave(cuenta)))
            fallas << QStringLiteral("Cuenta de detalle con cuentas debajo");
        if (uso == QLatin1String("T") && texto(ds.getItem(r, c[4])) == QLatin1String("S"))
            fallas << QStringLiteral("Cuenta de totales con líneas contables");
        ds.setItem(r, c[5], rt::Value(nivel > 1 ? padre : QString()));
        // Without faults this writes empty text, which also clears whatever the column held
        // before.
        ds.setItem(r, c[6], rt::Value(fallas.join(QStringLiteral("; "))));
    }
    // The two result columns were written with setItem; this keeps them from counting as changes
    // to save.
    ds.resetUpdate();
    return ds.rowCount();
}
