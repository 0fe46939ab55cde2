#pragma once

#include <QString>

#include "runtime/core/value.h"

// The extension of a save-as format, with its point (".csv"); ".unknown_type" for the rest.
QString f_extension_by_file_type(const rt::Value& tipo);
// True when the user's stored password is blank; also when there is no such user or the
// query fails (a hint for the login, it grants nothing).
bool f_has_blank_password(const QString& usuario);
// Change logs of earlier releases: nothing to do.
void f_bitacora_cambios_2021_01a12();
void f_bitacora_cambios_2022_01a06();
void f_bitacora_cambios_2022_01a12();
void f_bitacora_cambios_2023_01a12();
