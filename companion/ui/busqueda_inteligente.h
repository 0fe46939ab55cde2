#pragma once

#include <QString>

namespace rt {
class DataWindow;
}

// The smart search behind the results window and the smart-search sheet: accounts of the
// working company, NITs and the company's documents that contain the text.

// Retrieves the rows for the text into a data window showing d_busqueda_inteligente: their
// number; 0 for a blank text (nothing is searched), -1 when the database refused (the data
// window showed its text).
long f_buscar_inteligente(rt::DataWindow* dw, const QString& texto);
// Opens what a result row stands for: a document in the document-entry sheet. 1 when a sheet
// was asked for, 0 for rows that open nothing.
int f_abrir_resultado_de_busqueda(rt::DataWindow* dw, long fila);
