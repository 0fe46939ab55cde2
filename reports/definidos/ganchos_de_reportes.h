#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "runtime/core/value.h"

namespace rt {
class DataStore;
}

// A check SQL cannot make, run on a report's retrieved rows before they are shown: it marks
// rows (sets a column the definition names) or filters them (discards rows). `columnas` are the
// report's columns the definition hands it, in its order. Answers the rows left, or -1 with the
// reason in `error` (the report then shows none).
using GanchoDeReporte =
    std::function<long(rt::DataStore& filas, const QStringList& columnas, QString* error)>;

// Registers a hook by name (lower case); a later registration of the name replaces it.
void f_registrar_gancho_de_reporte(const QString& nombre, GanchoDeReporte gancho);
// The hook of that name, or null. The program's own hooks are there from the start:
//   f_marcar_nit_invalido [nit, marca]: marca "S" where the NIT's check digit is wrong, else "N".
//   f_solo_nit_invalido [nit]: keeps only the rows whose NIT's check digit is wrong.
//   f_marcar_saltos_de_correlativo [numero]: an empty row above each document whose number does
//     not follow the number above it (compared as whole numbers; none next to a missing one).
//   f_llenar_guia_rapida [seccion, tecla, accion]: the rows of the quick-reference sheet.
const GanchoDeReporte* f_gancho_de_reporte(const QString& nombre);
// How many columns the hook takes (-1 when unknown: any).
int f_columnas_del_gancho(const QString& nombre);

// A companion function an argument's value goes through before the retrieval (a period id to
// its number, a document id to its receivable/payable mode). The program's own:
// f_numero_de_periodo, f_texto_de_periodo, f_nombre_del_mes, f_corte_de_saldo, f_fecha_mes_iva,
// f_formato_de_mascara, f_modo_cxx_de_documento.
using FuncionDeReporte = std::function<rt::Value(const rt::Value& valor)>;
void f_registrar_funcion_de_reporte(const QString& nombre, FuncionDeReporte funcion);
const FuncionDeReporte* f_funcion_de_reporte(const QString& nombre);
