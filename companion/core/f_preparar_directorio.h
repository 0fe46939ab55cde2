#pragma once

#include <QString>

// Makes sure the folder exists, creating it with its missing parents: 1 when it is there
// afterwards, -1 when it cannot be made (or the name is empty).
int f_preparar_directorio(const QString& as_directorio);

// Backups and company files hold every journal line and the users' password hashes: they are
// readable and writable by their owner only (0600). true when the file has those rights.
bool f_solo_para_el_dueno(const QString& as_archivo);
