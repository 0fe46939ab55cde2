/*
 * Hands web pages to the browser after checking the address, and reads the published version text.
 * Downloads go through the same check as any other page.
 */
#include "companion/core/web.h"

#include <QUrl>

#include "companion/core/globals.h"
#include "runtime/sys/shell.h"
#include "runtime/sys/web_reader.h"

int f_abrir_pagina_web(const QString& direccion) {
    const QUrl url(direccion.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Both tests are needed: "file:" addresses have the wrong scheme, and a bare host name typed
    // without a scheme parses as a path with no host.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return -1;
    return rt::shellOpen(url.toString());
}

QString f_ultima_version() {
    if (gs_direccion_version.trimmed().isEmpty())
        return QString();
    rt::WebReader reader;
    reader.setTimeouts(5000, 5000, 5000, 5000);
    QString texto;
    if (reader.read(gs_direccion_version, texto) < 0)
        return QString();
    // The first line carries the version text.
    return texto.section(QLatin1Char('\n'), 0, 0).trimmed();
}

int f_descargar_version(const QString& direccion) {
    return f_abrir_pagina_web(direccion);
}
