#pragma once

#include <QString>

// Account look-ups between the key a row stores and the code a user types.

// The key of the company's account whose code is the text, as typed (blanks kept; the
// separators of the company's account format ignored). "" when the company has none, or when
// the look-up failed.
QString f_id_de_cuenta(const QString& as_empresa, const QString& as_codigo);
// The code of the account with that key; "" for a null or unknown key.
QString f_codigo_de_cuenta(const QString& as_id);
// TRUE when the company's account with that code (the format's separators ignored) is a
// totalizing account; FALSE for a detail account, an unknown code or a failed look-up.
bool f_es_cuenta_totalizadora(const QString& as_empresa, const QString& as_codigo,
                              const QString& as_formato);
// The code as the user sees it: its digits dealt into the account format ("110102001" through
// "#.#.##.##.###" is "1.1.01.02.001").
QString f_formatear_cuenta(const QString& as_codigo, const QString& as_formato);
