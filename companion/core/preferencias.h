#pragma once

#include <utility>

#include <QList>
#include <QString>

// The per-station preference store: values under a key path ("Perfiles\demo", a user name)
// kept in the registry below the program's station key.
int f_guardar_preferencia(const QString& llave, const QString& nombre, const QString& valor);
// Several values under one key in one write of the store (1 stored, -1 nothing written).
int f_guardar_preferencias(const QString& llave, const QList<std::pair<QString, QString>>& valores);
// "" when nothing is stored.
QString f_leer_preferencia(const QString& llave, const QString& nombre);
