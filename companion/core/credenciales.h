#pragma once

#include <QString>

// The stored form of a password: '' for the empty text (a blank password), otherwise an
// Argon2id string with its own random salt, so two users with the same password never share a
// stored form. The user id is accepted for the callers' sake; the salt already ties the stored
// form to its row. Null when the hash could not be made (nothing must be stored then).
QString f_codificar_clave(const QString& password, const QString& usuario);

// True when the user exists, is active and the password matches its stored form (an Argon2id
// string; '' or null stored means a blank password, which only the empty text matches). A
// database failure is shown with the database's text and is no valid login.
bool f_validar_usuario(const QString& usuario, const QString& password);

// How many stored forms the process has checked a password against: every login try checks
// exactly one, whether the user exists or not.
long f_verificaciones_de_clave();
