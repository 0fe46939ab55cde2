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
    for (const QString& c : columnas)
        if (filas.columnNumber(c) <= 0) {
            if (error)
                *error = QStringLiteral("columna desconocida «%1»").arg(c);
            return -1;
        }
    if (filas.rowCount() == 0)
        return 0; // a failed or empty retrieval: nothing to add up
    rt::Transaction* t = f_transaccion_principal();
    if (!t) {
        if (error)
            *error = QStringLiteral("no hay conexión con la base de datos");
        return -1;
    }
    const QString& cuenta = columnas[0];
    const QString& nivelDeLaCuenta = columnas[2];
    const QStringList importes = columnas.mid(kDescriptores);
    // A null level shows nothing, as in the engine's roll-up.
    const int nivel = valores[0].isNull() ? 0 : int(valores[0].toLongLong());
    std::vector<int> largos;
    if (nivel > 0 && !largosDelFormato(*t, nivel, &largos, error))
        return -1;

    // Each code's sums: the rows shown under their own code and what the prefixes receive.
    using Sumas = std::vector<rt::Decimal>;
    std::map<QString, Sumas> porCodigo;
    std::map<QString, long> filaDe;
    const auto sumar = [&](const QString& codigo, long fila) {
        Sumas& s = porCodigo[codigo];
        s.resize(size_t(importes.size()));
        for (int i = 0; i < importes.size(); ++i) {
            const rt::Value v = filas.getItemDecimal(fila, importes[i]);
            if (!v.isNull())
                s[size_t(i)] = *s[size_t(i)].add(v.toDecimal());
        }
    };
    std::vector<long> quitar;
    for (long r = 1; r <= filas.rowCount(); ++r) {
        const rt::Value cv = filas.getItem(r, cuenta);
        const QString codigo = cv.toString();
        const rt::Value nv = filas.getItemNumber(r, nivelDeLaCuenta);
        const long long nivelCta = nv.isNull() ? 0 : nv.toLongLong();
        if (cv.isNull() || nv.isNull() || nivelCta > nivel) {
            quitar.push_back(r);
        } else {
            sumar(codigo, r);
            filaDe[codigo] = r;
        }
        if (cv.isNull() || nv.isNull())
            continue;
        for (long long k = 1; k < nivelCta && k <= static_cast<long long>(largos.size()); ++k)
            sumar(codigo.left(largos[size_t(k - 1)]), r);
    }

    // The summary accounts the rows lack, from the chart by their codes.
    rt::Statement cuentaDelCatalogo(*t);
    bool preparada = false;
    std::vector<rt::Value> datos;
    for (const auto& [codigo, sumas] : porCodigo) {
        long r = filaDe.count(codigo) ? filaDe[codigo] : 0;
        if (r == 0) {
            if (!preparada &&
                !(preparada = cuentaDelCatalogo.prepare(QStringLiteral(
                      "select cuenta, nombre_de_la_cuenta, nivel_de_la_cuenta, clasificacion, "
                      " uso_de_la_cuenta from cuentas_contables "
                      " where idf_empresa = ? and cuenta = ?"))))
                return fallo(*t, error);
            if (cuentaDelCatalogo.open({rt::Value(gs_id_empresa), rt::Value(codigo)}) != 0)
                return fallo(*t, error);
            const int leida = cuentaDelCatalogo.fetch(datos);
            cuentaDelCatalogo.close();
            if (leida < 0)
                return fallo(*t, error);
            if (leida == 100)
                continue; // not an account of the chart: no row, as the engine's join leaves it
            r = filas.insertRow(0);
            for (int i = 0; i < kDescriptores; ++i)
                filas.setItem(r, columnas[i], datos[size_t(i)]);
        }
        for (int i = 0; i < importes.size(); ++i)
            filas.setItem(r, importes[i], rt::Value(sumas[size_t(i)]));
    }
    // From the last row up: a deletion never moves a row still to be deleted.
    for (auto it = quitar.rbegin(); it != quitar.rend(); ++it)
        filas.deleteRow(*it);
    filas.setSort(cuenta + QStringLiteral(" A"));
    filas.sort();
    return filas.rowCount();
}
