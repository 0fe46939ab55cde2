#pragma once

#include <QString>

// The word helpers of the SQL console. A separator set is a string of characters, each of which
// separates words ("\r\n\t " is the usual one).

// Cuts the next statement of `texto` between `desde` and `hasta`: spaces around the remaining
// text are left out (both bounds move in), then the statement runs up to the first ";" outside
// apostrophes, which it does not include; `desde` moves past that ";" (or to `hasta`). The text
// is never copied, so a long text is cut in one pass.
QString f_cortar_sentencia(const QString& texto, qsizetype& desde, qsizetype& hasta);
// The statement the console interprets in place of the one cut from the text: without the
// separators that stand before it (the line break after the previous ";"), so its verb and a
// "//" comment are found at its start. Nothing else of it changes.
QString f_preparar_sentencia(const QString& sentencia);
// The first word of the text; "" when it holds only separators.
QString f_primera_palabra(const QString& texto, const QString& separadores);
// Takes the next word off `texto` (leading separators, the word and the one separator after
// it) and answers it, so a second call gives the word after it; "" when no word is left.
QString f_extraer_palabra(QString& texto, const QString& separadores);
// The file name in what follows OUTPUT TO: blanks and line breaks around it and quotes that
// enclose it removed; blanks inside it are part of it.
QString f_limpiar_texto(const QString& texto);
