/*
 * Two thin hooks pass their fixed settings to one shared helper, which merges a spreadsheet list
 * into the rows already retrieved, sorts them and answers the row count.
 */
#include "reports/iva/ganchos_de_lista_sat.h"

#include "companion/core/n_lector_xls.h"
#include "reports/iva/importar_lista_sat.h"
#include "runtime/dw/datastore.h"

namespace {

long importar(rt::DataStore& filas, const QStringList& columnas, const QList<rt::Value>& valores,
              const ImportacionDeListaSat& como) {
    // value(0) tolerates an empty argument list, and a null path reaches the reader as empty text.
    const rt::Value archivo = valores.value(0);
    {
        // The XLS kind whatever the file is named; closed on every way out.
        n_lector_xls lector;
        f_importar_lista_sat(filas, columnas, lector,
                             archivo.isNull() ? QString() : archivo.toString(), como);
    }
    // Appended rows sit at the end until this sort places them among the retrieved ones.
    filas.sort();
    return filas.rowCount();
}

} // namespace

long f_importar_compras_sat(rt::DataStore& filas, const QStringList& columnas,
                            const QList<rt::Value>& valores, QString*) {
    return importar(filas, columnas, valores,
                    {QStringLiteral("Torvenal y SAT"), QStringLiteral("0"), true});
}

long f_importar_ventas_sat(rt::DataStore& filas, const QStringList& columnas,
                           const QList<rt::Value>& valores, QString*) {
    return importar(filas, columnas, valores,
                    {QStringLiteral("torvenal y SAT"), QStringLiteral("0"), false});
}
