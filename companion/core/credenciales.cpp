#include "companion/core/credenciales.h"

#include <sodium.h>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "runtime/db/transaction.h"

QString f_codificar_clave(const QString& password, const QString&) {
    if (password.isEmpty())
        return QStringLiteral("");
    if (sodium_init() < 0)
        return QString();
    const QByteArray clave = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, clave.constData(), static_cast<unsigned long long>(clave.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(hash);
}

bool f_validar_usuario(const QString& usuario, const QString& password) {
    rt::Transaction* t = f_transaccion_principal();
    if (!t || usuario.isEmpty())
        return false;
    rt::Value guardada = rt::Value::null(rt::Value::Type::String);
    rt::Value activo = rt::Value::null(rt::Value::Type::String);
    t->selectInto(QStringLiteral("select password, activo from usuarios where id_usuario = ?"),
                  {usuario.toLower()}, {&guardada, &activo});
    if (t->sqlCode() < 0) {
        f_mensaje(QStringLiteral("Error de base de datos"),
                  QStringLiteral("No se pudo revisar el usuario:\r\n") + t->sqlErrText());
        return false;
    }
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
