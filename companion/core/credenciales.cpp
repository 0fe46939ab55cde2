/*
 * Turns passwords into salted Argon2id strings and checks logins against them. f_validar_usuario
 * reads the user's row and hands verificar either the stored string or, when there is nothing
 * usable to compare with, the decoy of hashDeNadie. Both kinds of check raise the counter that
 * f_verificaciones_de_clave reports.
 */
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
    // The finished string carries its own salt and cost settings, so verification needs nothing
    // stored beside it.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, clave.constData(), static_cast<unsigned long long>(clave.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(hash);
}

namespace {

long g_verificaciones = 0;

bool verificar(const QByteArray& hash, const QByteArray& clave) {
    ++g_verificaciones;
    return crypto_pwhash_str_verify(hash.constData(), clave.constData(),
                                    static_cast<unsigned long long>(clave.size())) == 0;
}

// The stored form of a password nobody knows. An unknown, inactive or blank-password user is
// checked against it, so the answer takes as long as for a user who exists: the time of the
// login tells nothing about who does.
const QByteArray& hashDeNadie() {
    static const QByteArray hash = [] {
        unsigned char azar[32];
        randombytes_buf(azar, sizeof azar);
        // The decoy goes through the same function as real passwords, so checking it costs the
        // same. Its text is 32 random bytes in base64, 44 characters that are not kept.
        return f_codificar_clave(QString::fromLatin1(QByteArray(reinterpret_cast<char*>(azar),
                                                                sizeof azar)
                                                         .toBase64()),
                                 QString())
            .toLatin1();
    }();
    return hash;
}

} // namespace

long f_verificaciones_de_clave() {
    return g_verificaciones;
}

bool f_validar_usuario(const QString& usuario, const QString& password) {
    if (sodium_init() < 0)
        return false;
    // Obtained before the user is looked at, so the one-time cost of making the decoy does not
    // depend on who is logging in.
    const QByteArray& nadie = hashDeNadie();
    const QByteArray clave = password.toUtf8();
    rt::Transaction* t = f_transaccion_principal();
    if (!t || usuario.isEmpty()) {
        verificar(nadie, clave);
        return false;
    }
    rt::Value guardada = rt::Value::null(rt::Value::Type::String);
    rt::Value activo = rt::Value::null(rt::Value::Type::String);
    // The id is lower-cased for the look-up, so it finds rows whose id is stored in lower case.
    t->selectInto(QStringLiteral("select password, activo from usuarios where id_usuario = ?"),
                  {usuario.toLower()}, {&guardada, &activo});
    if (t->sqlCode() < 0) {
        f_mensaje(QStringLiteral("Error de base de datos"),
                  QStringLiteral("No se pudo revisar el usuario:\r\n") + t->sqlErrText());
        return false;
    }
    const QByteArray hash = guardada.toString().toUtf8();
    if (t->sqlCode() != 0 || activo.toString() == QLatin1String("N") || hash.isEmpty()) {
        verificar(nadie, clave);
        // The decoy's result is discarded. Success here takes an existing user not marked N, a
        // blank stored password and a blank typed one.
        return t->sqlCode() == 0 && activo.toString() != QLatin1String("N") && hash.isEmpty() &&
               password.isEmpty();
    }
    return verificar(hash, clave);
}
