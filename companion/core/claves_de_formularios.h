#pragma once

#include <QString>

// The access passwords of the monthly tax forms are stored encrypted (XSalsa20-Poly1305) with
// a key kept in this station's settings, never in the books: a copy of the database alone
// reveals none of them. The key is made on the first encryption.

// The stored form of a password: null for the empty text, "v1:" and the base64 of nonce and
// cipher text otherwise. Null as well when no key could be made or kept (*ok false): nothing
// must be stored then.
QString f_cifrar_clave_de_formulario(const QString& clave, bool* ok = nullptr);

// The password of a stored form. A value without the "v1:" mark is an older one kept in clear
// and comes back unchanged with *cifrada false. *ok is false (and the answer empty) when the
// stored form does not open with this station's key.
QString f_descifrar_clave_de_formulario(const QString& guardada, bool* ok = nullptr,
                                        bool* cifrada = nullptr);

// Where the key is kept among the station's preferences.
inline constexpr const char* kPreferenciaLlaveFormularios = "Formularios";
inline constexpr const char* kNombreLlaveFormularios = "llave_de_claves";
