#pragma once

#include <QString>

namespace rt {
class DataStore;
}

// The eighteen generic account types of the books, ensured in a store of account types
// (columns id_tipo_de_cuenta, nombre, clasificacion, with its transaction): the reconciliation
// window offers them as wf_cargar_tipos_de_cuenta and wf_agregar_tipo_de_cuenta.
namespace tipos_de_cuenta_genericos {

// Appends the type when the store has no row with its id and updates the store at once (the
// caller's transaction settles it); a row with the id keeps its own name and class. Always 1.
int agregar(rt::DataStore& store, const QString& id, const QString& nombre, int clasificacion);
// agregar for each generic type, in order. Always 1.
int cargar(rt::DataStore& store);

} // namespace tipos_de_cuenta_genericos
