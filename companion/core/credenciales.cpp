#include "companion/core/credenciales.h"

#include <sodium.h>

#include "companion/core/globals.h"
#include "runtime/db/transaction.h"

bool f_validar_usuario(const QString& usuario, const QString& password) {
    rt::Transaction* t = f_transaccion_principal();
    if (!t || usuario.isEmpty())
        return false;
    rt::Value guardada = rt::Value::null(rt::Value::Type::String);
    rt::Value activo = rt::Value::null(rt::Value::Type::String);
    t->selectInto(QStringLiteral("select password, activo from usuarios where id_usuario = ?"),
                  {usuario.toLower()}, {&guardada, &activo});
    if (t->sqlCode() != 0 || activo.toString() == QLatin1String("N"))
        return false;
    const QByteArray hash = guardada.toString().toUtf8();
    if (hash.isEmpty())
        return password.isEmpty();
    if (sodium_init() < 0)
        return false;
    const QByteArray clave = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), clave.constData(),
                                    static_cast<unsigned long long>(clave.size())) == 0;
}
