#pragma once

#include <QString>

// The code of the account one level above `cuenta` (at `nivel`) under the company's account
// mask, written as the chart holds codes: without the mask's separators when the code has none,
// with them when it has. "" for a level-1 account or a level outside 2..niveles.
QString f_cuenta_superior(const QString& mascara, int niveles, int nivel, const QString& cuenta);
