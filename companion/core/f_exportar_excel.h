#pragma once

#include <QString>

namespace rt {
class DataWindow;
}
class n_exportador_excel;

// Writes the rows the data window shows (after filter and sort) to an XLSX file at the path:
// 1, or -1 when the file could not be written (the caller tells the user).
int f_exportar_excel(rt::DataWindow* dw, const QString& ruta, n_exportador_excel* exportador);
