#pragma once

#include <QString>

// Opens an http or https address in the browser; anything else is refused (-1) and nothing
// is started. 1 when handed to the browser.
int f_abrir_pagina_web(const QString& direccion);
// The latest published version, read from gs_direccion_version; null when no address is set
// or the read fails (offline: nothing is asked).
QString f_ultima_version();
// Hands the download page to the browser; the program never runs what is downloaded.
int f_descargar_version(const QString& direccion);
