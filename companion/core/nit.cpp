/*
 * Normalises a NIT, computes its check digit from a weighted sum and compares that with the
 * character after the dash.
 */
#include "companion/core/nit.h"

QString f_nit_limpio(const QString& nit) {
    QString s = nit.trimmed().toUpper();
    s.remove(QLatin1Char(' '));
    return s;
}

QChar f_nit_digito(const QString& cuerpo) {
    if (cuerpo.isEmpty())
        return QChar();
    // Weights grow from 2 at the rightmost digit.
    int suma = 0;
    int peso = 2;
    for (qsizetype i = cuerpo.size() - 1; i >= 0; --i, ++peso) {
        const QChar c = cuerpo[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QChar();
        suma += (c.unicode() - '0') * peso;
    }
    // For "123" the sum is 3*2 + 2*3 + 1*4 = 16, 16 % 11 is 5 and the digit is 6. The outer % 11
    // turns 11 into 0.
    const int control = (11 - suma % 11) % 11;
    return control == 10 ? QLatin1Char('K') : QChar(char16_t(u'0' + control));
}

bool f_nit_valido(const QString& nit) {
    const QString s = f_nit_limpio(nit);
    const qsizetype guion = s.lastIndexOf(QLatin1Char('-'));
    if (guion < 1 || guion != s.size() - 2)
        return false;
    const QChar esperado = f_nit_digito(s.left(guion));
    return !esperado.isNull() && s.back() == esperado;
}
