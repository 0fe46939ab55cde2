/*
 * Keeps each user's named views of a report as one JSON array in a single preference value. Saving
 * and deleting both read the whole list, change it in memory and write it back through guardar.
 * The key joins report class, company and user, so each combination has its own list.
 */
#include "companion/core/vistas_de_reporte.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "companion/core/globals.h"
#include "companion/core/preferencias.h"

namespace {

const QString kVistas = QStringLiteral("Vistas");

QString llave(const QString& usuario, const QString& clase) {
    return f_llave_de_preferencias_de_reporte(clase) + QLatin1Char('\\') +
           (usuario.isEmpty() ? QStringLiteral("(sin usuario)") : usuario);
}

// The field names must match the ones f_vistas_de_reporte reads. Any result other than 1 becomes
// -1, which leaves 0 free to mean "no such name" when deleting.
int guardar(const QString& usuario, const QString& clase, const QList<VistaDeReporte>& vistas) {
    QJsonArray a;
    for (const VistaDeReporte& v : vistas)
        a.append(QJsonObject{{QStringLiteral("nombre"), v.nombre},
                             {QStringLiteral("filtro"), v.filtro},
                             {QStringLiteral("orden"), v.orden}});
    const QString texto = QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
    return f_guardar_preferencia(llave(usuario, clase), kVistas, texto) == 1 ? 1 : -1;
}

} // namespace

// The company is read at the moment of the call, so selecting another one switches to another set
// of preferences.
QString f_llave_de_preferencias_de_reporte(const QString& clase) {
    return QStringLiteral("Reportes\\") + clase + QLatin1Char('\\') +
           (gs_id_empresa.isEmpty() ? QStringLiteral("(sin empresa)") : gs_id_empresa);
}

QList<VistaDeReporte> f_vistas_de_reporte(const QString& usuario, const QString& clase) {
    const QString texto = f_leer_preferencia(llave(usuario, clase), kVistas);
    QList<VistaDeReporte> vistas;
    // Text that is empty or not valid JSON parses to a document whose array is empty, so the
    // result is an empty list and not an error.
    for (const QJsonValue& v : QJsonDocument::fromJson(texto.toUtf8()).array()) {
        const QJsonObject o = v.toObject();
        // A view with no order (or an empty one) clears the order; a null text would open the
        // sort dialog when the view is applied.
        QString orden = o.value(QStringLiteral("orden")).toString();
        if (orden.isNull())
            orden = QStringLiteral("");
        vistas.append({o.value(QStringLiteral("nombre")).toString(),
                       o.value(QStringLiteral("filtro")).toString(), orden});
    }
    return vistas;
}

int f_guardar_vista_de_reporte(const QString& usuario, const QString& clase,
                               const VistaDeReporte& vista) {
    QList<VistaDeReporte> vistas = f_vistas_de_reporte(usuario, clase);
    bool reemplazada = false;
    for (VistaDeReporte& v : vistas) {
        // Names match without regard to case. Saving "Ventas" over "ventas" keeps the place in the
        // list but takes the new spelling, filter and order.
        if (v.nombre.compare(vista.nombre, Qt::CaseInsensitive) == 0) {
            v = vista;
            reemplazada = true;
        }
    }
    if (!reemplazada)
        vistas.append(vista);
    return guardar(usuario, clase, vistas);
}

int f_borrar_vista_de_reporte(const QString& usuario, const QString& clase,
                              const QString& nombre) {
    QList<VistaDeReporte> vistas = f_vistas_de_reporte(usuario, clase);
    const qsizetype antes = vistas.size();
    vistas.removeIf([&](const VistaDeReporte& v) {
        return v.nombre.compare(nombre, Qt::CaseInsensitive) == 0;
    });
    // An unchanged size means no name matched, and nothing is written.
    if (vistas.size() == antes)
        return 0;
    return guardar(usuario, clase, vistas);
}
