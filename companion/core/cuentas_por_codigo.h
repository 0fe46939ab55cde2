#pragma once

#include <QString>

// Account look-ups between the key a row stores and the code a user types.

// The key of the company's account whose code is the text, as typed (blanks kept; the
// separators of the company's account format ignored). "" when the company has none, or when
// the look-up failed.
QString f_id_de_cuenta(const QString& as_empresa, const QString& as_codigo);
// The code of the account with that key; "" for a null or unknown key.
QString f_codigo_de_cuenta(const QString& as_id);
