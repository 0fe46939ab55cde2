#pragma once

#include <QDate>
#include <QString>

// Text helpers the forum window cuts its feed with. Positions are 1-based, as the windows count.

// Searches `abre` from `posicion`, then `cierra` after it. True when both are there: `resultado`
// is the text between them and `posicion` moves past `cierra`. False leaves both untouched.
bool f_texto_entre_marcas(const QString& texto, const QString& abre, const QString& cierra,
                          long& posicion, QString& resultado);
// The date of an RFC 822 date-time ("Fri, 05 Mar 2021 14:10:00 +0000"); a null date for a text
// that is not one.
QDate f_fecha_rss(const QString& texto);
// Every occurrence of `buscar` replaced; an empty `buscar` changes nothing.
QString f_reemplazar(const QString& texto, const QString& buscar, const QString& reemplazo);
// The text without any character of the set. A set written "[...]" means the characters
// between the brackets.
QString f_quitar_caracteres(const QString& texto, const QString& caracteres);
