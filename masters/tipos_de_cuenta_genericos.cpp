/*
 * Tops up a store of account types from a fixed table. cargar walks the table and leaves each
 * decision to agregar, which looks the id up and inserts only when it is absent, so running it
 * again over a complete store adds nothing.
 */
#include "masters/tipos_de_cuenta_genericos.h"

#include "companion/core/periodos.h"
#include "runtime/dw/datastore.h"

namespace tipos_de_cuenta_genericos {

namespace {
// The names hold accented UTF-8 text, while the ids are plain digits; cargar converts each
// accordingly.
struct Tipo {
    const char* id;
    const char* nombre;
    int clasificacion;
};
// Classes: 1 assets, 2 liabilities, 3 equity, 4 income, 5 cost of sales, 6 expenses.
constexpr Tipo kTipos[] = {{"0001", "Cuentas por pagar", 2},
                           {"0002", "Cuentas por cobrar", 1},
                           {"0003", "Depreciación acumulada", 2},
                           {"0004", "Caja", 1},
                           {"0005", "Costo de ventas", 5},
                           {"0006", "Utilidades del período", 3},
                           {"0007", "Utilidades", 3},
                           {"0008", "Utilidades retenidas", 3},
                           {"0009", "Gastos", 6},
                           {"0010", "Activos fijos", 1},
                           {"0011", "Ingresos", 4},
                           {"0012", "Inventario", 1},
                           {"0013", "Deudas a largo plazo", 2},
                           {"0014", "Otros activos", 1},
                           {"0015", "Otros activos corrientes", 1},
                           {"0016", "Deudas a corto plazo", 2},
                           {"0017", "Otras deudores corrientes", 2},
                           {"0018", "Patrimonio", 3}};
} // namespace

// The search covers rows 1 to 9999 of what the store holds in memory, so the store should be
// retrieved before the call.
int agregar(rt::DataStore& store, const QString& id, const QString& nombre, int clasificacion) {
    // A failed search counts as not found.
    if (store.find(QStringLiteral("id_tipo_de_cuenta='") + f_texto_para_modify(id) +
                       QStringLiteral("'"),
                   1, 9999) > 0)
        return 1;
    // Row 0 means append, and the returned number is the new row that the three columns are
    // written to.
    const long fila = store.insertRow(0);
    store.setItem(fila, QStringLiteral("id_tipo_de_cuenta"), rt::Value(id));
    store.setItem(fila, QStringLiteral("nombre"), rt::Value(nombre));
    store.setItem(fila, QStringLiteral("clasificacion"), rt::Value(clasificacion));
    store.update();
    return 1;
}

// Each inserted type brings its own update: an empty store gets eighteen, while one that already
// holds 0004 gets seventeen and keeps its 0004 untouched.
int cargar(rt::DataStore& store) {
    for (const Tipo& t : kTipos)
        agregar(store, QString::fromLatin1(t.id), QString::fromUtf8(t.nombre), t.clasificacion);
    return 1;
}

} // namespace tipos_de_cuenta_genericos
