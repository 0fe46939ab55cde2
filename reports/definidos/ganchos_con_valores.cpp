/*
 * Keeps one table from lower-cased hook name to a function taking the run's parameter values, with
 * the column and value counts it declares. Registration writes the table and the three lookups
 * read it through one search, answering null or -1 for an unknown name.
 */
#include "reports/definidos/ganchos_con_valores.h"

#include <map>

#include "reports/definidos/gancho_cuentas_superiores.h"
#include "reports/iva/ganchos_de_lista_sat.h"

namespace {

struct Registrado {
    GanchoConValores gancho;
    int columnas = -1;
    int valores = -1;
};

std::map<QString, Registrado>& registro() {
    // Built on the first call, so a registration made while other static objects are being
    // constructed already finds the program's own hooks here.
    static std::map<QString, Registrado> r = {
        {QStringLiteral("f_importar_compras_sat"), {f_importar_compras_sat, 10, 1}},
        {QStringLiteral("f_importar_ventas_sat"), {f_importar_ventas_sat, 10, 1}},
        {QStringLiteral("f_sumar_cuentas_superiores"), {f_sumar_cuentas_superiores, -1, 1}},
    };
    return r;
}

const Registrado* buscar(const QString& nombre) {
    auto it = registro().find(nombre.toLower());
    return it == registro().end() ? nullptr : &it->second;
}

} // namespace

void f_registrar_gancho_con_valores(const QString& nombre, GanchoConValores gancho, int columnas,
                                    int valores) {
    registro()[nombre.toLower()] = {std::move(gancho), columnas, valores};
}

const GanchoConValores* f_gancho_con_valores(const QString& nombre) {
    const Registrado* r = buscar(nombre);
    return r ? &r->gancho : nullptr;
}

int f_columnas_del_gancho_con_valores(const QString& nombre) {
    const Registrado* r = buscar(nombre);
    return r ? r->columnas : -1;
}

int f_valores_del_gancho(const QString& nombre) {
    const Registrado* r = buscar(nombre);
    return r ? r->valores : -1;
}
