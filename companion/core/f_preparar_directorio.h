#pragma once

#include <QString>

// Makes sure the folder exists, creating it with its missing parents: 1 when it is there
// afterwards, -1 when it cannot be made (or the name is empty).
int f_preparar_directorio(const QString& as_directorio);
