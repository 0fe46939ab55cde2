/*
 * Maps each preference key to a registry path below the station's key and leaves the reading and
 * writing to rt::Registry, whose result codes the two writers return unchanged.
 */
#include "companion/core/preferencias.h"

#include "companion/core/globals.h"
#include "runtime/sys/registry.h"

namespace {
QString rutaDePreferencia(const QString& llave) {
    return gs_registro_estacion + QStringLiteral("\\Preferencias\\") + llave;
}
} // namespace

int f_guardar_preferencia(const QString& llave, const QString& nombre, const QString& valor) {
    return rt::Registry::set(rutaDePreferencia(llave), nombre, valor);
}

int f_guardar_preferencias(const QString& llave,
                           const QList<std::pair<QString, QString>>& valores) {
    return rt::Registry::setValues(rutaDePreferencia(llave), valores);
}

QString f_leer_preferencia(const QString& llave, const QString& nombre) {
    QString valor;
    // Any answer but 1 reads as nothing stored, so a failed read and a missing value look the
    // same.
    if (rt::Registry::get(rutaDePreferencia(llave), nombre, valor) != 1)
        return QString();
    return valor;
}
