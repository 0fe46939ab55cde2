#pragma once

#include <QString>

// The save-file dialog of the reports: 1 when a file was chosen, with the full path and the
// file name filled; 0 when cancelled (both left as they were).
int f_nombre_archivo_guardar(const QString& titulo, const QString& extension,
                             const QString& filtro, QString& ruta, QString& archivo);
