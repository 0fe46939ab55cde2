#pragma once

#include <QString>

// True when the user exists, is active and the password matches its stored form (an Argon2id
// string; '' stored means a blank password, which only the empty text matches).
bool f_validar_usuario(const QString& usuario, const QString& password);
