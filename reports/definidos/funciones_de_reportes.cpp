/*
 * Keeps two tables that lead from a name to a function, one for report arguments and one for
 * window functions. Each table is a local static filled with the program's own entries on first
 * use, so it is ready however early a registration comes. Registration and lookup both lower the
 * name's case, which makes names case-insensitive.
 */
#include "reports/definidos/funciones_de_reportes.h"

#include <map>

#include "companion/core/f_numero_de_periodo.h"
#include "reports/estadisticas/funciones_de_estadisticas.h"

namespace {

std::map<QString, FuncionDeArgumento>& argumentos() {
    // These keys skip the lowering done on registration, so they have to be written in lower case
    // to be found.
    static std::map<QString, FuncionDeArgumento> r = {
        {QStringLiteral("f_numero_de_periodo"),
         [](const rt::Value& v) {
             return f_numero_de_periodo(v.isNull() ? QString() : v.toString());
         }},
    };
    return r;
}

std::map<QString, FuncionDeVentana>& ventanas() {
    static std::map<QString, FuncionDeVentana> r = {
        {QStringLiteral("wf_acumular_saldos"),
         {[](wr_reporte_definido& w, const rt::Args& a) {
              // A call without arguments passes a typed null; arguments after the first are
              // ignored.
              const rt::Value nivel = a.empty() ? rt::Value::null(rt::Value::Type::Int16) : a[0];
              return rt::Value(wf_acumular_saldos(w, nivel));
          },
          QStringLiteral("wf_acumular_cuentas")}},
        {QStringLiteral("wf_saldos_anteriores"),
         {[](wr_reporte_definido& w, const rt::Args& a) {
              const rt::Value id = a.empty() ? rt::Value::null(rt::Value::Type::String) : a[0];
              return rt::Value(wf_saldos_anteriores(w, id));
          },
          QString()}},
    };
    return r;
}

} // namespace

void f_registrar_funcion_de_argumento(const QString& nombre, FuncionDeArgumento funcion) {
    argumentos()[nombre.toLower()] = std::move(funcion);
}

const FuncionDeArgumento* f_funcion_de_argumento(const QString& nombre) {
    auto it = argumentos().find(nombre.toLower());
    // The pointer stays valid when other names are registered, because map nodes don't move;
    // registering the same name again changes the function behind it.
    return it == argumentos().end() ? nullptr : &it->second;
}

void f_registrar_funcion_de_ventana(const QString& nombre, FuncionDeVentana funcion) {
    ventanas()[nombre.toLower()] = std::move(funcion);
}

const FuncionDeVentana* f_funcion_de_ventana(const QString& nombre) {
    auto it = ventanas().find(nombre.toLower());
    return it == ventanas().end() ? nullptr : &it->second;
}
