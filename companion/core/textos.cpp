/*
 * Cuts marked pieces out of a text, reads feed dates and strips or replaces characters. The
 * functions share no state; f_texto_entre_marcas keeps its place in the caller's `posicion`, so
 * repeated calls walk through a text.
 */
#include "companion/core/textos.h"

#include <QStringList>

bool f_texto_entre_marcas(const QString& texto, const QString& abre, const QString& cierra,
                          long& posicion, QString& resultado) {
    if (abre.isEmpty() || cierra.isEmpty())
        return false;
    // Turns the 1-based position into an index; anything below 1 starts at the beginning.
    const qsizetype desde = posicion < 1 ? 0 : qsizetype(posicion - 1);
    if (desde >= texto.size())
        return false;
    const qsizetype inicio = texto.indexOf(abre, desde);
    if (inicio < 0)
        return false;
    const qsizetype contenido = inicio + abre.size();
    const qsizetype fin = texto.indexOf(cierra, contenido);
    if (fin < 0)
        return false;
    resultado = texto.mid(contenido, fin - contenido);
    // With "<b>hi</b>" and position 1, the content starts at 3, the end mark is at 5 and the
    // position becomes 5 + 4 + 1 = 10. The next call starts at index 9, the text's size, and
    // answers false.
    posicion = long(fin + cierra.size()) + 1;
    return true;
}

QDate f_fecha_rss(const QString& texto) {
    static const QStringList meses = {"jan", "feb", "mar", "apr", "may", "jun",
                                      "jul", "aug", "sep", "oct", "nov", "dec"};
    QString t = texto.trimmed();
    // The day name is optional in RFC 822.
    const qsizetype coma = t.indexOf(QLatin1Char(','));
    if (coma >= 0)
        t = t.mid(coma + 1).trimmed();
    // Only day, month and year are used. The time and zone are ignored, so the date is the one
    // written, not converted to local time.
    const QStringList partes = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (partes.size() < 3)
        return QDate();
    bool ok = false;
    const int dia = partes[0].toInt(&ok);
    if (!ok)
        return QDate();
    // An unknown month gives -1 + 1 = 0 and is refused below. Only three letters count, so "March"
    // is read as 3.
    const int mes = int(meses.indexOf(partes[1].left(3).toLower())) + 1;
    if (mes < 1)
        return QDate();
    int ano = partes[2].toInt(&ok);
    if (!ok)
        return QDate();
    // Two-digit years pivot at 50: "49" is 2049 and "50" is 1950.
    if (partes[2].size() == 2)
        ano += ano < 50 ? 2000 : 1900;
    const QDate fecha(ano, mes, dia);
    return fecha.isValid() ? fecha : QDate();
}

QString f_reemplazar(const QString& texto, const QString& buscar, const QString& reemplazo) {
    // QString::replace with an empty search text would insert the replacement around every
    // character.
    if (buscar.isEmpty())
        return texto;
    QString r = texto;
    return r.replace(buscar, reemplazo);
}

QString f_quitar_caracteres(const QString& texto, const QString& caracteres) {
    QString conjunto = caracteres;
    // This is no regular expression: "[a-z]" removes "a", "-" and "z", not the letters between.
    // "[]" is an empty set and removes nothing.
    if (conjunto.size() >= 2 && conjunto.startsWith(QLatin1Char('[')) &&
        conjunto.endsWith(QLatin1Char(']')))
        conjunto = conjunto.mid(1, conjunto.size() - 2);
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        if (!conjunto.contains(c))
            r.append(c);
    return r;
}
