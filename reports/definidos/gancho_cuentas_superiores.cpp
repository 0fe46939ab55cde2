#include "reports/definidos/gancho_cuentas_superiores.h"

#include <map>
#include <vector>

#include "companion/core/globals.h"
#include "runtime/core/decimal.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"

namespace {

constexpr int kDescriptores = 5; // cuenta, nombre, nivel, clasificacion, tipo

long fallo(rt::Transaction& t, QString* error) {
    if (error)
        *error = t.sqlErrText();
    return -1;
}

// The code's length at each level of the company's format down to `nivel`, as the reader's
// procedures count it (sp_niveles_de_formato), so both ways cut a code in the same places.
bool largosDelFormato(rt::Transaction& t, int nivel, std::vector<int>* largos, QString* error) {
    rt::Statement st(t);
    if (!st.prepare(QStringLiteral("select n.longitud from empresas e "
                                   " cross join sp_niveles_de_formato(e.formato_cuenta) n "
                                   " where e.id_empresa = ? and n.nivel <= ? order by n.nivel")) ||
        st.open({rt::Value(gs_id_empresa), rt::Value(nivel)}) != 0)
        return fallo(t, error) == 0;
    std::vector<rt::Value> fila;
    int r;
    while ((r = st.fetch(fila)) == 0)
        largos->push_back(int(fila[0].toLongLong()));
    st.close();
    return r == 100 || fallo(t, error) == 0;
}

} // namespace

long f_sumar_cuentas_superiores(rt::DataStore& filas, const QStringList& columnas,
                                const QList<rt::Value>& valores, QString* error) {
    if (columnas.size() <= kDescriptores || valores.size() != 1) {
        if (error)
            *error = QStringLiteral("el gancho espera la cuenta, su nombre, nivel, clasificación "
                                    "y tipo, los importes y el nivel del reporte");
        return -1;
    }
    // Column numbers once: the rows are read and written by number.
    std::vector<int> col;
    for (const QString& c : columnas) {
        col.push_back(filas.columnNumber(c));
        if (col.back() <= 0) {
            if (error)
                *error = QStringLiteral("columna desconocida «%1»").arg(c);
            return -1;
        }
    }
    if (filas.rowCount() == 0)
        return 0; // a failed or empty retrieval: nothing to add up
    rt::Transaction* t = f_transaccion_principal();
    if (!t) {
        if (error)
            *error = QStringLiteral("no hay conexión con la base de datos");
        return -1;
    }
    const size_t importes = col.size() - kDescriptores;
    // A null level shows nothing, as in the engine's roll-up.
    const int nivel = valores[0].isNull() ? 0 : int(valores[0].toLongLong());
    std::vector<int> largos;
    if (nivel > 0 && !largosDelFormato(*t, nivel, &largos, error))
        return -1;

    // Each code's sums: the rows shown under their own code and what the prefixes receive.
    using Sumas = std::vector<rt::Decimal>;
    struct Suma {
        Sumas importes;
        long fila = 0;        // the row shown under its own code, 0 when the rows lack it
        bool deAbajo = false; // something under it was added in
    };
    std::map<QString, Suma> porCodigo;
    std::vector<long> quitar;
    Sumas fila(importes);
    const auto sumar = [&](const QString& codigo, bool deAbajo) -> Suma& {
        Suma& s = porCodigo[codigo];
        if (s.importes.empty())
            s.importes.resize(importes);
        for (size_t i = 0; i < importes; ++i)
            s.importes[i] = *s.importes[i].add(fila[i]);
        s.deAbajo = s.deAbajo || deAbajo;
        return s;
    };
    for (long r = 1; r <= filas.rowCount(); ++r) {
        const rt::Value cv = filas.getItem(r, col[0]);
        const rt::Value nv = filas.getItem(r, col[2]);
        if (cv.isNull() || nv.isNull()) {
            quitar.push_back(r);
            continue;
        }
        const QString codigo = cv.toString();
        const long long nivelCta = static_cast<long long>(nv.toDouble());
        for (size_t i = 0; i < importes; ++i) {
            const rt::Value v = filas.getItem(r, col[kDescriptores + i]);
            fila[i] = v.isNull() ? rt::Decimal() : v.toDecimal();
        }
        if (nivelCta > nivel) {
            quitar.push_back(r);
        } else {
            sumar(codigo, false).fila = r;
        }
        for (long long k = 1; k < nivelCta && k <= static_cast<long long>(largos.size()); ++k)
            sumar(codigo.left(largos[size_t(k - 1)]), true);
    }

    // The summary accounts the rows lack, from the chart by their codes: the company's chart
    // is read once, when the first of them is met.
    std::map<QString, std::vector<rt::Value>> catalogo;
    bool catalogoLeido = false;
    const auto leerCatalogo = [&]() {
        rt::Statement st(*t);
        if (!st.prepare(QStringLiteral("select cuenta, nombre_de_la_cuenta, nivel_de_la_cuenta, "
                                       " clasificacion, uso_de_la_cuenta from cuentas_contables "
                                       " where idf_empresa = ?")) ||
            st.open({rt::Value(gs_id_empresa)}) != 0)
            return false;
        std::vector<rt::Value> datos;
        int leida;
        while ((leida = st.fetch(datos)) == 0)
            catalogo[datos[0].toString()] = datos;
        st.close();
        return leida == 100;
    };
    for (const auto& [codigo, suma] : porCodigo) {
        long r = suma.fila;
        if (r != 0 && !suma.deAbajo)
            continue; // a posting account shown as it was read
        if (r == 0) {
            if (!catalogoLeido && !(catalogoLeido = leerCatalogo()))
                return fallo(*t, error);
            const auto cuenta = catalogo.find(codigo);
            if (cuenta == catalogo.end())
                continue; // not an account of the chart: no row, as the engine's join leaves it
            r = filas.insertRow(0);
            for (int i = 0; i < kDescriptores; ++i)
                filas.setItem(r, col[size_t(i)], cuenta->second[size_t(i)]);
        }
        for (size_t i = 0; i < importes; ++i)
            filas.setItem(r, col[kDescriptores + i], rt::Value(suma.importes[i]));
    }
    // From the last row up: a deletion never moves a row still to be deleted.
    for (auto it = quitar.rbegin(); it != quitar.rend(); ++it)
        filas.deleteRow(*it);
    filas.setSort(columnas[0] + QStringLiteral(" A"));
    filas.sort();
    return filas.rowCount();
}
