/*
 * Encrypts and decrypts form passwords with libsodium's secretbox under a single key kept in the
 * preferences. Both directions get the key from llave, but only encryption lets it make one. The
 * stored text is the mark followed by the base64 of nonce, authentication tag and cipher text in
 * that order, and decryption depends on that layout.
 */
#include "companion/core/claves_de_formularios.h"

#include <sodium.h>

#include <QByteArray>

#include "companion/core/preferencias.h"

namespace {

const QString kMarca = QStringLiteral("v1:");

// The station's key; made and kept when `crear` and there is none yet. Empty when missing or
// unreadable.
QByteArray llave(bool crear) {
    // sodium_init answers 1 when the library was already initialised, so only a negative result is
    // a failure.
    if (sodium_init() < 0)
        return {};
    const QString llave = QString::fromLatin1(kPreferenciaLlaveFormularios);
    const QString nombre = QString::fromLatin1(kNombreLlaveFormularios);
    // Qt's base64 decoding skips characters it does not know, so the length decides whether the
    // text is a usable key.
    QByteArray k = QByteArray::fromBase64(f_leer_preferencia(llave, nombre).toLatin1());
    if (k.size() == crypto_secretbox_KEYBYTES)
        return k;
    if (!crear || !k.isEmpty())
        return {}; // a damaged key is never replaced: the stored forms would be lost with it
    k.resize(crypto_secretbox_KEYBYTES);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(k.data()));
    if (f_guardar_preferencia(llave, nombre, QString::fromLatin1(k.toBase64())) != 1)
        return {};
    // Only a key that reads back is used, or the forms written with it could not be opened.
    if (QByteArray::fromBase64(f_leer_preferencia(llave, nombre).toLatin1()) != k)
        return {};
    return k;
}

} // namespace

QString f_cifrar_clave_de_formulario(const QString& clave, bool* ok) {
    if (ok)
        *ok = true;
    // An empty password needs no key, so none is made on its account and ok stays true.
    if (clave.isEmpty())
        return QString();
    const QByteArray k = llave(true);
    if (k.isEmpty()) {
        if (ok)
            *ok = false;
        return QString();
    }
    const QByteArray claro = clave.toUtf8();
    // A password of 5 bytes takes 24 + 16 + 5 = 45 bytes, which are 60 base64 characters after the
    // mark.
    QByteArray salida(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + claro.size(), 0);
    auto* nonce = reinterpret_cast<unsigned char*>(salida.data());
    // The nonce is drawn anew for each call, since one must not serve twice under the same key;
    // equal passwords therefore get different stored texts.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(claro.constData()),
                          static_cast<unsigned long long>(claro.size()), nonce,
                          reinterpret_cast<const unsigned char*>(k.constData()));
    return kMarca + QString::fromLatin1(salida.toBase64());
}

QString f_descifrar_clave_de_formulario(const QString& guardada, bool* ok, bool* cifrada) {
    if (ok)
        *ok = true;
    if (cifrada)
        *cifrada = guardada.startsWith(kMarca);
    if (!guardada.startsWith(kMarca))
        return guardada;
    const QByteArray datos = QByteArray::fromBase64(guardada.mid(kMarca.size()).toLatin1());
    const QByteArray k = llave(false);
    // Anything shorter than nonce plus tag is refused before the subtraction below could give a
    // negative size.
    const int minimo = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (k.isEmpty() || datos.size() < minimo) {
        if (ok)
            *ok = false;
        return QString();
    }
    QByteArray claro(datos.size() - minimo, 0);
    const auto* nonce = reinterpret_cast<const unsigned char*>(datos.constData());
    // The tag is verified during opening, so another key or one altered byte ends here instead of
    // yielding a wrong password.
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(claro.data()), nonce + crypto_secretbox_NONCEBYTES,
            static_cast<unsigned long long>(datos.size() - crypto_secretbox_NONCEBYTES), nonce,
            reinterpret_cast<const unsigned char*>(k.constData())) != 0) {
        if (ok)
            *ok = false;
        return QString();
    }
    return QString::fromUtf8(claro);
}
