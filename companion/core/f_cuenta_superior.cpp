#include "companion/core/f_cuenta_superior.h"

#include <vector>

QString f_cuenta_superior(const QString& mascara, int niveles, int nivel, const QString& cuenta) {
    if (nivel < 2 || nivel > niveles)
        return QString(QLatin1String(""));
    // Digits of each level of the mask: "#.#.##.##.###" gives 1, 1, 2, 2, 3.
    std::vector<int> digitos;
    int actual = 0;
    for (const QChar c : mascara) {
        if (c == QLatin1Char('#')) {
            ++actual;
        } else if (actual > 0) {
            digitos.push_back(actual);
            actual = 0;
        }
    }
    if (actual > 0)
        digitos.push_back(actual);
    if (int(digitos.size()) < nivel - 1)
        return QString(QLatin1String(""));
    int largo = 0;
    for (int i = 0; i < nivel - 1; ++i)
        largo += digitos[size_t(i)];
    // A code written with separators keeps them: count only its digits and letters.
    int vistos = 0;
    for (int i = 0; i < cuenta.size(); ++i) {
        if (cuenta[i].isLetterOrNumber() && ++vistos == largo)
            return cuenta.left(i + 1);
    }
    return cuenta;
}
