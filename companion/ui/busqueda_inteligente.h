#pragma once

#include <functional>

#include <QString>

namespace rt {
class DataWindow;
class Window;
} // namespace rt

// The smart search behind the results window and the smart-search sheet: accounts of the
// working company, NITs and the company's documents that contain the text.

// Retrieves the rows for the text into a data window showing d_busqueda_inteligente: their
// number; 0 for a blank text (nothing is searched), -1 when the database refused (the data
// window showed its text).
long f_buscar_inteligente(rt::DataWindow* dw, const QString& texto);
// Opens what a result row stands for: a document in the document-entry sheet. 1 when a sheet
// was asked for, 0 for rows that open nothing.
int f_abrir_resultado_de_busqueda(rt::DataWindow* dw, long fila);
// What a search of `buscado` (not blank) that found `n` rows tells the user.
QString f_texto_de_resultados(const QString& buscado, long n);
// The of_buscar event of `ventana` runs `buscar`; a double click on a row of `dw` opens it.
void f_conectar_busqueda(rt::Window* ventana, rt::DataWindow* dw,
                         std::function<long(const QString&)> buscar);
