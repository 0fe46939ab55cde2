#pragma once

#include <QString>

// The per-station preference store: values under a key path ("Perfiles\demo", a user name)
// kept in the registry below the program's station key.
int f_guardar_preferencia(const QString& llave, const QString& nombre, const QString& valor);
// "" when nothing is stored.
QString f_leer_preferencia(const QString& llave, const QString& nombre);
