/*
 * Reads facts about a connection from Firebird's SYSTEM context in a single select and hands them
 * out through the reference parameters. f_datos_del_servidor is the same query with a null
 * transaction, which stands for the main one.
 */
#include "companion/core/f_datos_conexion_firebird.h"

#include "companion/core/globals.h"
#include "runtime/core/value.h"
#include "runtime/db/transaction.h"

int f_datos_conexion_firebird(rt::Transaction* transaccion, QString& as_version,
                              QString& as_base_de_datos, QString& as_protocolo,
                              QString& as_direccion_cliente) {
    if (!transaccion)
        transaccion = f_transaccion_principal();
    if (!transaccion || !transaccion->isConnected())
        return -1;
    rt::Value version, base, protocolo, cliente;
    const int code = transaccion->selectInto(
        QStringLiteral("SELECT rdb$get_context('SYSTEM', 'ENGINE_VERSION'), "
                       "rdb$get_context('SYSTEM', 'DB_NAME'), "
                       "rdb$get_context('SYSTEM', 'NETWORK_PROTOCOL'), "
                       "rdb$get_context('SYSTEM', 'CLIENT_ADDRESS') FROM rdb$database"),
        {}, {&version, &base, &protocolo, &cliente});
    // Up to here no output has been touched, so on -1 the caller's texts are unchanged.
    if (code != 0)
        return -1;
    auto put = [](const rt::Value& v, QString& out) {
        // A null value leaves the caller's text as it was instead of clearing it, so the texts
        // should be empty before the call.
        if (!v.isNull())
            out = v.toString().trimmed();
    };
    put(version, as_version);
    put(base, as_base_de_datos);
    put(protocolo, as_protocolo);
    put(cliente, as_direccion_cliente);
    return 1;
}

int f_datos_del_servidor(QString& as_version, QString& as_base_de_datos, QString& as_protocolo,
                         QString& as_direccion_cliente) {
    return f_datos_conexion_firebird(nullptr, as_version, as_base_de_datos, as_protocolo,
                                     as_direccion_cliente);
}
