/*
 * Turns the definition's templates into column initial values by replacing the `{name}` marks in
 * them, then appends at most one row that takes those values. Values go into one map keyed by
 * mark; those of the branch and the month are worked out only when a template names them. The
 * initial values have to be set before the row is inserted, since a row takes them at insertion.
 */
#include "reports/definidos/fila_sin_movimiento.h"

#include <map>

#include "companion/core/documentos.h"
#include "companion/core/funciones_de_reportes.h"
#include "companion/core/globals.h"
#include "companion/core/periodos.h"
#include "companion/core/vistas_de_reporte.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"

namespace {

// The branch's name as the branch list shows it; its code when it has none.
QString nombreDeSucursal(const QString& id_sucursal) {
    rt::Transaction* t = f_transaccion_principal();
    rt::Value nombre;
    // The query itself falls back to `sucursal` for a blank name; the return below the condition
    // covers no connection, a result code other than 0 and a null.
    if (t &&
        t->selectInto(QStringLiteral("select coalesce(nullif(trim(nombre), ''), sucursal) "
                                     "from sucursales where id_sucursal = ?"),
                      {rt::Value(id_sucursal)}, {&nombre}) == 0 &&
        !nombre.isNull())
        return nombre.toString().trimmed();
    return f_codigo_de_sucursal(id_sucursal);
}

} // namespace

long f_fila_sin_movimiento(rt::DataWindow& dw, const DefinicionDeReporte::SinMovimiento& sin,
                           const QString& periodo, const QString& sucursal,
                           const QString& palabra_folio) {
    if (sin.iniciales.empty())
        return 0;
    // Only what the values name is looked up.
    auto usa = [&](const char* marca) {
        // The braces take part in the search, so a bare word or a longer mark doesn't count as a
        // use.
        const QString m = QLatin1Char('{') + QLatin1String(marca) + QLatin1Char('}');
        for (const auto& [c, v] : sin.iniciales)
            if (v.contains(m))
                return true;
        return false;
    };
    std::map<QString, QString> valores;
    QString nit, segundo, razon_social, nombre_largo;
    f_datos_de_empresa(gs_id_empresa, nit, segundo, razon_social, nombre_largo);
    valores[QStringLiteral("nit")] = nit;
    valores[QStringLiteral("razon_social")] = razon_social;
    valores[QStringLiteral("nombre_largo")] = nombre_largo;
    valores[QStringLiteral("palabra_folio")] = palabra_folio;
    if (usa("nombre_de_sucursal"))
        valores[QStringLiteral("nombre_de_sucursal")] = nombreDeSucursal(sucursal);
    if (usa("codigo_de_sucursal"))
        valores[QStringLiteral("codigo_de_sucursal")] = f_codigo_de_sucursal(sucursal);
    if (usa("mes_iva")) {
        const QDate mes = f_fecha_mes_iva(periodo);
        // An invalid date gives empty text, so the mark disappears from the result instead of
        // being printed.
        valores[QStringLiteral("mes_iva")] =
            mes.isValid() ? mes.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    for (const auto& [columna, plantilla] : sin.iniciales) {
        QString v = plantilla;
        // A mark without an entry in the map stays in the text as written.
        for (const auto& [marca, texto] : valores)
            v.replace(QLatin1Char('{') + marca + QLatin1Char('}'), texto);
        // A value the column refuses keeps the one it had.
        dw.modify(columna + QStringLiteral(".initial='") + f_texto_para_modify(v) +
                  QLatin1Char('\''));
    }
    if (!sin.fila)
        return 0;
    dw.insertRow(0);
    // Clears the update status, so the placeholder row doesn't count as a pending change.
    dw.store().resetUpdate();
    return 1;
}
