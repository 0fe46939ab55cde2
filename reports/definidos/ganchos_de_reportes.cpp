#include "reports/definidos/ganchos_de_reportes.h"

#include <map>

#include "companion/core/nit.h"
#include "runtime/dw/datastore.h"

namespace {

struct Registrado {
    GanchoDeReporte gancho;
    int columnas = -1;
};

bool columnasValidas(rt::DataStore& ds, const QStringList& columnas, int cuantas, QString* error) {
    if (columnas.size() != cuantas) {
        if (error)
            *error = QStringLiteral("el gancho espera %1 columnas").arg(cuantas);
        return false;
    }
    for (const QString& c : columnas)
        if (ds.columnNumber(c) <= 0) {
            if (error)
                *error = QStringLiteral("columna desconocida «%1»").arg(c);
            return false;
        }
    return true;
}

// The NIT's mod-11 check digit (the rule of the tax authority) decides which rows are marked.
long marcarNit(rt::DataStore& ds, const QStringList& c, QString* error) {
    if (!columnasValidas(ds, c, 2, error))
        return -1;
    for (long r = 1; r <= ds.rowCount(); ++r) {
        const rt::Value nit = ds.getItem(r, c[0]);
        const bool valido = !nit.isNull() && f_nit_valido(nit.toString());
        ds.setItem(r, c[1], rt::Value(valido ? QStringLiteral("N") : QStringLiteral("S")));
    }
    ds.resetUpdate();
    return ds.rowCount();
}

long soloNitInvalido(rt::DataStore& ds, const QStringList& c, QString* error) {
    if (!columnasValidas(ds, c, 1, error))
        return -1;
    for (long r = ds.rowCount(); r >= 1; --r) {
        const rt::Value nit = ds.getItem(r, c[0]);
        if (!nit.isNull() && f_nit_valido(nit.toString()))
            ds.rowsDiscard(r, r, rt::DwBuffer::Primary);
    }
    return ds.rowCount();
}

std::map<QString, Registrado>& registro() {
    static std::map<QString, Registrado> r = {
        {QStringLiteral("f_marcar_nit_invalido"), {marcarNit, 2}},
        {QStringLiteral("f_solo_nit_invalido"), {soloNitInvalido, 1}},
    };
    return r;
}

} // namespace

void f_registrar_gancho_de_reporte(const QString& nombre, GanchoDeReporte gancho) {
    registro()[nombre.toLower()] = {std::move(gancho), -1};
}

const GanchoDeReporte* f_gancho_de_reporte(const QString& nombre) {
    auto it = registro().find(nombre.toLower());
    return it == registro().end() ? nullptr : &it->second.gancho;
}

int f_columnas_del_gancho(const QString& nombre) {
    auto it = registro().find(nombre.toLower());
    return it == registro().end() ? -1 : it->second.columnas;
}
