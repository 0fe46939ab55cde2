#pragma once

#include <functional>

#include <QString>

namespace rt {
class DataWindow;
}
class w_mantenimiento;

// Checks the master lists make on a code before it reaches the database, so that the user reads
// a clear message where the database would only refuse the whole save.
namespace maestros_codigos {

// Another row of the list than `fila` holding `codigo` in `columna` (trimmed, exact).
bool repetido_en_lista(rt::DataWindow* dw, long fila, const QString& columna,
                       const QString& codigo);
// The code as stored in the row (trimmed; "" for null).
QString codigo_de(rt::DataWindow* dw, long fila, const QString& columna);
// The code the row had when it was retrieved ("" for a new row).
QString codigo_original(rt::DataWindow* dw, long fila, const QString& columna);
// The code lies in the list's delete buffer: its stored row goes away before the new one is
// written.
bool borrado_en_lista(rt::DataWindow* dw, const QString& columna, const QString& codigo);

// The problem of a code typed for a row of the list, "" when it may stay.
using Revision = std::function<QString(long fila, const QString& codigo)>;
// Makes the code column of dw_1 refuse, as it is typed, a code `revisar` finds wrong: the
// ancestor's item error shows the problem and the edit stays there.
void revisar_al_escribir(w_mantenimiento* w, const QString& columna, Revision revisar);
// Before the save: the code of every changed row passes `revisar`. The first problem is shown
// with its row made current; false when the save must stop (nothing written).
bool revisar_antes_de_salvar(w_mantenimiento* w, const QString& columna, const Revision& revisar);

} // namespace maestros_codigos
