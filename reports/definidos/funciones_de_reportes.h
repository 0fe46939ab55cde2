#pragma once

#include <functional>

#include <QString>

#include "runtime/core/value.h"
#include "runtime/ui/object.h"

class wr_reporte_definido;

// Functions a report given as data names by name (lower case; a later registration of a name
// replaces it).

// On an argument: the parameter's value goes through it before the retrieval. The program's
// own: f_numero_de_periodo (a period id → its number, null when unknown).
using FuncionDeArgumento = std::function<rt::Value(const rt::Value&)>;
void f_registrar_funcion_de_argumento(const QString& nombre, FuncionDeArgumento funcion);
const FuncionDeArgumento* f_funcion_de_argumento(const QString& nombre);

// On the window (`funciones`): a window function the window carries, reachable as an event of
// that name. `reemplaza` names the report base's function it stands for ("" none), so the
// base's callers reach it. The program's own: wf_acumular_saldos (replaces
// wf_acumular_cuentas) and wf_saldos_anteriores, reports/estadisticas.
struct FuncionDeVentana {
    std::function<rt::Value(wr_reporte_definido& ventana, const rt::Args& args)> funcion;
    QString reemplaza;
};
void f_registrar_funcion_de_ventana(const QString& nombre, FuncionDeVentana funcion);
const FuncionDeVentana* f_funcion_de_ventana(const QString& nombre);
