/*
 * Holds two tables looked up by lower-cased name: hooks that mark, filter or fill a report's rows
 * after the retrieval, and functions that turn an argument's value into another before it. The
 * hooks written here check their columns first, then work on the primary rows and answer the row
 * count, or -1 with a reason. Registering a name again replaces its entry in either table.
 */
#include "reports/definidos/ganchos_de_reportes.h"

#include <map>
#include <optional>

#include "companion/core/funciones_de_reportes.h"
#include "companion/core/nit.h"
#include "reports/definidos/gancho_jerarquia_de_cuentas.h"
#include "runtime/dw/datastore.h"

namespace {

struct Registrado {
    GanchoDeReporte gancho;
    int columnas = -1;
};

// Run first by the hooks below: the count is tested before the names, so that they can index c[0],
// c[1] without checking again. A column number of zero or less means the report has no such
// column.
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
        // A null NIT counts as wrong and gets "S".
        const bool valido = !nit.isNull() && f_nit_valido(nit.toString());
        ds.setItem(r, c[1], rt::Value(valido ? QStringLiteral("N") : QStringLiteral("S")));
    }
    // Writing the mark sets the rows' modified status; this clears it, so the marks are not taken
    // for edits waiting to be saved.
    ds.resetUpdate();
    return ds.rowCount();
}

long soloNitInvalido(rt::DataStore& ds, const QStringList& c, QString* error) {
    if (!columnasValidas(ds, c, 1, error))
        return -1;
    // Goes from the last row up, because discarding row r moves the rows below it one place and a
    // forward loop would skip the next one.
    for (long r = ds.rowCount(); r >= 1; --r) {
        const rt::Value nit = ds.getItem(r, c[0]);
        if (!nit.isNull() && f_nit_valido(nit.toString()))
            ds.rowsDiscard(r, r, rt::DwBuffer::Primary);
    }
    return ds.rowCount();
}

// A correlative number as a whole number; missing when the text is empty or not one.
std::optional<long long> numeroCorrelativo(const rt::Value& v) {
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    // "007" and " 7 " both read as 7, while "A-7" gives no number and so no marker on either side.
    const long long n = v.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<long long>(n) : std::nullopt;
}

// An empty row above each document whose number does not follow the one listed above it: one
// marker between two documents however many numbers are missing, none next to a document with
// no number. The rows are taken as the query delivers them.
long marcarSaltos(rt::DataStore& ds, const QStringList& c, QString* error) {
    if (!columnasValidas(ds, c, 1, error))
        return -1;
    for (long i = 2; i <= ds.rowCount(); ++i) {
        const auto anterior = numeroCorrelativo(ds.getItem(i - 1, c[0]));
        const auto actual = numeroCorrelativo(ds.getItem(i, c[0]));
        if (!anterior || !actual || *actual == *anterior + 1)
            continue;
        // With 5 and 8 in rows 1 and 2, the empty row goes in at 2 and 8 moves to 3. The next turn
        // compares the empty row with 8, finds no number and goes on, so one gap gets one marker.
        if (ds.insertRow(i) < 1) {
            if (error)
                *error = QStringLiteral("no se pudo marcar el salto");
            return -1;
        }
    }
    ds.resetUpdate();
    return ds.rowCount();
}

long llenarGuia(rt::DataStore& ds, const QStringList& c, QString* error) {
    if (!columnasValidas(ds, c, 3, error))
        return -1;
    // The column names are checked but not handed on: the filling function receives only the
    // store.
    if (f_llenar_guia_rapida(ds) != 1) {
        if (error)
            *error = QStringLiteral("no se pudo llenar la guía");
        return -1;
    }
    return ds.rowCount();
}

std::map<QString, Registrado>& registro() {
    static std::map<QString, Registrado> r = {
        {QStringLiteral("f_marcar_nit_invalido"), {marcarNit, 2}},
        {QStringLiteral("f_solo_nit_invalido"), {soloNitInvalido, 1}},
        {QStringLiteral("f_marcar_saltos_de_correlativo"), {marcarSaltos, 1}},
        {QStringLiteral("f_llenar_guia_rapida"), {llenarGuia, 3}},
        {QStringLiteral("f_validar_jerarquia_de_cuentas"), {f_validar_jerarquia_de_cuentas, 8}},
    };
    return r;
}

} // namespace

void f_registrar_gancho_de_reporte(const QString& nombre, GanchoDeReporte gancho) {
    registro()[nombre.toLower()] = {std::move(gancho), -1};
}

// The pointer leads into a map node, which later registrations of other names do not move.
const GanchoDeReporte* f_gancho_de_reporte(const QString& nombre) {
    auto it = registro().find(nombre.toLower());
    return it == registro().end() ? nullptr : &it->second.gancho;
}

int f_columnas_del_gancho(const QString& nombre) {
    auto it = registro().find(nombre.toLower());
    return it == registro().end() ? -1 : it->second.columnas;
}

namespace {

rt::Value textoDe(const QString& s) {
    return rt::Value(s);
}

std::map<QString, FuncionDeReporte>& funciones() {
    // Null becomes a null text before the companion functions see it. The entries capture this
    // helper by copy because the static table outlives the call that builds it.
    auto texto = [](const rt::Value& v) { return v.isNull() ? QString() : v.toString(); };
    static std::map<QString, FuncionDeReporte> f = {
        {QStringLiteral("f_numero_de_periodo"),
         [texto](const rt::Value& v) { return f_numero_de_periodo(texto(v)); }},
        {QStringLiteral("f_texto_de_periodo"),
         [texto](const rt::Value& v) { return textoDe(f_texto_de_periodo(texto(v))); }},
        {QStringLiteral("f_nombre_del_mes"),
         [texto](const rt::Value& v) { return textoDe(f_nombre_del_mes(texto(v))); }},
        {QStringLiteral("f_corte_de_saldo"),
         [texto](const rt::Value& v) { return textoDe(f_corte_de_saldo(texto(v))); }},
        {QStringLiteral("f_fecha_mes_iva"),
         [texto](const rt::Value& v) { return rt::Value(f_fecha_mes_iva(texto(v))); }},
        {QStringLiteral("f_formato_de_mascara"),
         [texto](const rt::Value& v) { return textoDe(f_formato_de_mascara(texto(v))); }},
        {QStringLiteral("f_modo_cxx_de_documento"),
         [texto](const rt::Value& v) { return textoDe(f_modo_cxx_de_documento(texto(v))); }},
    };
    return f;
}

} // namespace

void f_registrar_funcion_de_reporte(const QString& nombre, FuncionDeReporte funcion) {
    funciones()[nombre.toLower()] = std::move(funcion);
}

const FuncionDeReporte* f_funcion_de_reporte(const QString& nombre) {
    auto it = funciones().find(nombre.toLower());
    return it == funciones().end() ? nullptr : &it->second;
}
