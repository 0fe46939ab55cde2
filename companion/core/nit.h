#pragma once

#include <QChar>
#include <QString>

// The NIT as stored: trimmed, upper case, no spaces.
QString f_nit_limpio(const QString& nit);
// The mod-11 check digit of a NIT body ("K" for 10); null when the body is empty or holds
// anything but digits.
QChar f_nit_digito(const QString& cuerpo);
// "1234567-8": digits, a dash and the right check digit (spaces and case aside).
bool f_nit_valido(const QString& nit);
