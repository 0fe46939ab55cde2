#pragma once

#include <QString>

namespace rt {
class Transaction;
}

// What the server reports about the connection of the transaction (the main connection's when
// null): engine version, database
// name, network protocol (empty for a local, embedded connection) and client address. Texts the
// server does not report stay empty. 1 when the server answered, -1 otherwise.
int f_datos_conexion_firebird(rt::Transaction* transaccion, QString& as_version,
                              QString& as_base_de_datos, QString& as_protocolo,
                              QString& as_direccion_cliente);

// The same for the main connection, under the name the about box calls.
int f_datos_del_servidor(QString& as_version, QString& as_base_de_datos, QString& as_protocolo,
                         QString& as_direccion_cliente);
