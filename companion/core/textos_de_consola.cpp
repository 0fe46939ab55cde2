/*
 * Splits console text into statements and statements into words. f_cortar_sentencia trims spaces
 * but not line breaks, which f_preparar_sentencia then drops from the front of the piece. The word
 * functions consume text from the left.
 */
#include "companion/core/textos_de_consola.h"

QString f_cortar_sentencia(const QString& t, qsizetype& desde, qsizetype& hasta) {
    while (desde < hasta && t[desde] == u' ')
        ++desde;
    while (hasta > desde && t[hasta - 1] == u' ')
        --hasta;
    bool comillas = false;
    qsizetype k = desde;
    for (; k < hasta; ++k) {
        const QChar c = t[k];
        // A doubled apostrophe flips the flag twice, so the ";" in 'O''Brien; x' stays inside the
        // literal. An apostrophe left open makes the rest of the range one statement.
        if (c == u'\'')
            comillas = !comillas;
        else if (c == u';' && !comillas)
            break;
    }
    const QString sentencia = t.mid(desde, k - desde);
    // For "select 1; select 2" the ";" is at 8, so the next cut starts at 9. Without a ";" both
    // bounds meet, which ends a caller's loop.
    desde = k < hasta ? k + 1 : hasta;
    return sentencia;
}

QString f_preparar_sentencia(const QString& sentencia) {
    qsizetype i = 0;
    while (i < sentencia.size() && QStringLiteral("\r\n\t ").contains(sentencia[i]))
        ++i;
    return sentencia.mid(i);
}

QString f_primera_palabra(const QString& texto, const QString& separadores) {
    // The extraction shortens its argument, so it works on a copy.
    QString copia = texto;
    return f_extraer_palabra(copia, separadores);
}

QString f_extraer_palabra(QString& texto, const QString& separadores) {
    qsizetype i = 0;
    while (i < texto.size() && separadores.contains(texto[i]))
        ++i;
    qsizetype j = i;
    while (j < texto.size() && !separadores.contains(texto[j]))
        ++j;
    const QString palabra = texto.mid(i, j - i);
    // The one separator after the word goes with it: what follows stays as written.
    texto = texto.mid(j < texto.size() ? j + 1 : j);
    return palabra;
}

QString f_limpiar_texto(const QString& texto) {
    QString s = texto.trimmed();
    // Nested pairs come off one per turn. A lone quote is both first and last character, and the
    // size check keeps it.
    while (s.size() >= 2 &&
           ((s.front() == u'"' && s.back() == u'"') || (s.front() == u'\'' && s.back() == u'\'')))
        s = s.mid(1, s.size() - 2).trimmed();
    return s;
}
