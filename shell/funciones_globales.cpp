/*
 * Two lookups, each with a fallback instead of an error: a file extension from the data store's
 * table and a blank-password test against usuarios, beside change-log functions with empty bodies.
 */
#include "shell/funciones_globales.h"

#include "connection/n_administrador_de_conexiones.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"

QString f_extension_by_file_type(const rt::Value& tipo) {
    if (tipo.isNull() || !tipo.isNumber())
        return QStringLiteral(".unknown_type");
    // One table of save-as types for the whole program: the data window's.
    const long long n = tipo.toLongLong();
    // Checked on the long long before it is narrowed: 4294967296 would become 0 as an int and pass
    // for a valid type.
    if (n < 0 || n > 1000)
        return QStringLiteral(".unknown_type");
    return rt::DataStore::extensionForFileType(int(n));
}

bool f_has_blank_password(const QString& usuario) {
    rt::Value n = rt::Value::fromInt16(0);
    rt::Transaction* t = gnv_conexion ? gnv_conexion->of_transaccion() : nullptr;
    if (t)
        t->selectInto(QStringLiteral("select cast(iif(coalesce(password, '') = '', 0, 1) "
                                     "as smallint) from usuarios where id_usuario = ?"),
                      {usuario}, {&n});
    // The query yields 0 for a null or empty password and 1 otherwise. A null result counts as 0,
    // so it also reads as blank.
    if (n.isNull())
        n = rt::Value::fromInt16(0);
    return n.toInt() == 0;
}

void f_bitacora_cambios_2021_01a12() {}
void f_bitacora_cambios_2022_01a06() {}
void f_bitacora_cambios_2022_01a12() {}
void f_bitacora_cambios_2023_01a12() {}
