/*
 * Reads a web address into a text through rt::WebReader, keeping the error code and message of the
 * last read.
 */
#include "companion/core/n_lector_web.h"

#include <QUrl>

#include "runtime/sys/web_reader.h"

n_lector_web::n_lector_web() {
    setClassName(QStringLiteral("n_lector_web"));
}

// The values are only stored; each of_leer passes them, in this order, to a new reader.
int n_lector_web::of_set_tiempos(long resolver, long conectar, long enviar, long recibir) {
    tiempos_[0] = resolver;
    tiempos_[1] = conectar;
    tiempos_[2] = enviar;
    tiempos_[3] = recibir;
    return 1;
}

int n_lector_web::of_leer(const QString& direccion, QString& texto) {
    il_error = 0;
    is_error.clear();
    const QUrl url(direccion.trimmed());
    const QString scheme = url.scheme().toLower();
    // Only http and https pass, so a file path is refused here and `texto` stays as it was.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        il_error = -1;
        is_error = QStringLiteral("Dirección no válida: %1").arg(direccion);
        return -1;
    }
    rt::WebReader reader;
    reader.setTimeouts(int(tiempos_[0]), int(tiempos_[1]), int(tiempos_[2]), int(tiempos_[3]));
    const int result = reader.read(url.toString(), texto);
    if (result < 0) {
        // The reader's own code is preferred; when that is 0, its negative result stands in, so a
        // failure never leaves il_error at 0.
        il_error = reader.lastResult().errorCode ? reader.lastResult().errorCode : result;
        is_error = reader.lastResult().errorText;
        if (is_error.isEmpty())
            is_error = QStringLiteral("No se pudo leer %1").arg(direccion);
    }
    return result;
}
