#pragma once

#include <memory>

#include "companion/core/globals.h"
#include "connection/n_administrador_de_conexiones.h"
#include "runtime/test/temp_database.h"

namespace test_support {

// Points the program's main connection at a test database, as the frame leaves it after the
// login: gnv_conexion connected on the database's transaction. `db` is read on every call, so
// the caller may reset it before desconectarPrograma().
inline std::unique_ptr<n_administrador_de_conexiones>
conectarPrograma(const std::unique_ptr<rt::test::TempDatabase>& db) {
    auto conexion = std::make_unique<n_administrador_de_conexiones>();
    conexion->itr_transaccion = &db->transaction();
    conexion->ib_conectado = true;
    gnv_conexion = conexion.get();
    ConexionPrincipal c;
    c.transaccion = [&db] { return db ? &db->transaction() : nullptr; };
    c.conectar = [](const QString&) { return 1; };
    c.ultimo_mensaje = [] { return QString(); };
    f_asignar_conexion_principal(c);
    return conexion;
}

inline void desconectarPrograma() {
    f_asignar_conexion_principal(ConexionPrincipal{});
    gnv_conexion = nullptr;
}

} // namespace test_support
