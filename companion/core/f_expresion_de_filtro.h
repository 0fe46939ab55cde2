#pragma once

#include <QString>

// The filter expression of a report for a condition of the easy filter. The condition is
// either a filter expression of its own (passed on as it is, the data window checks it) or
// "column<TAB>operator<TAB>value", which becomes column operator 'value' with the value escaped
// (numbers unquoted). Operators: = <> > < >= <= and "contiene" (a like on the text).
QString f_expresion_de_filtro(const QString& condicion);
// The condition text for a column, an operator and a value (the form the cell popup hands on).
QString f_condicion_de_filtro(const QString& columna, const QString& operador,
                              const QString& valor, bool numerico);
