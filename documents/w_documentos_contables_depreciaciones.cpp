// The working period's fixed-asset depreciation written into the journal of the document being
// entered: per asset a credit to its accumulated depreciation and a debit to its expense, or one
// line per account. Only the window's data change; the document's save stores the lines.
#include "documents/w_documentos_contables.h"

#include <QHash>

#include "companion/core/cuentas_por_codigo.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/f_nueva_llave.h"
#include "companion/core/globals.h"
#include "companion/core/nombres_y_tasas.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"

namespace {

const QString kError = QStringLiteral("Error");

// The asset's amount for the month; nothing for a null, zero or negative one.
std::optional<rt::Decimal> montoDelMes(const rt::DataStore& datos, long fila) {
    const rt::Value v = datos.getItemDecimal(fila, QStringLiteral("compute_depreciacion_este_mes"));
    if (v.isNull())
        return std::nullopt;
    const rt::Decimal monto = v.toDecimal();
    if (monto.sign() <= 0)
        return std::nullopt;
    return monto;
}

rt::Value textoDe(const rt::DataStore& datos, long fila, const QString& columna) {
    const rt::Value v = datos.getItemString(fila, columna);
    return v.isNull() ? rt::Value::null(rt::Value::Type::String)
                      : rt::Value(v.toString().trimmed());
}

} // namespace

void w_documentos_contables::definirEventosDepreciaciones() {
    on(QStringLiteral("ue_depreciaciones_detallado"), [this](const rt::Args&) {
        generarDepreciaciones(true);
        return rt::Value();
    });
    on(QStringLiteral("ue_depreciaciones_consolidado"), [this](const rt::Args&) {
        generarDepreciaciones(false);
        return rt::Value();
    });
}

// The row the next line goes into: the last row while nobody has touched it, else a new one.
// 0 when the journal would not take a new row (nothing is written over a line then).
long w_documentos_contables::filaParaDepreciacion(bool agregar_si_vacio) {
    long fila = dw_2->rowCount();
    if (fila == 0 && agregar_si_vacio) {
        dw_2->triggerEvent(QStringLiteral("ue_agregar_fila"));
        fila = dw_2->rowCount();
    }
    if (estadoDeFila(dw_2, fila) != int(rt::ItemStatus::New) || fila == 0) {
        dw_2->triggerEvent(QStringLiteral("ue_agregar_fila"));
        fila = dw_2->rowCount();
    }
    return fila > 0 && estadoDeFila(dw_2, fila) == int(rt::ItemStatus::New) ? fila : 0;
}

void w_documentos_contables::generarDepreciaciones(bool detallado) {
    if (dw_1->rowCount() != 1) {
        f_mensaje(kError,
                  QStringLiteral("Debe completarse el encabezado antes de generar los detalles "
                                 "contables"));
        return;
    }
    const long lineas = dw_2->rowCount();
    if (lineas >= 1 && (lineas != 1 || estadoDeFila(dw_2, 1) != int(rt::ItemStatus::New))) {
        f_mensaje(kError, QStringLiteral("No puedo rellenar el detalle cuando ya hay registros en "
                                         "el asiento contable"));
        return;
    }
    if (!is_forma_iva.isNull() && is_forma_iva != QLatin1String("0")) {
        f_mensaje(kError, QStringLiteral("No puedo generar depreciaciones en documentos que tienen "
                                         "IVA asociado"));
        return;
    }
    // Without a working period there is no month to depreciate: say so before asking.
    if (is_id_periodo_mensual.trimmed().isEmpty()) {
        f_mensaje(kError, QStringLiteral("No hay un periodo de trabajo seleccionado. Seleccione "
                                         "el periodo antes de generar las depreciaciones"));
        return;
    }
    const QString etiqueta = f_nombre_de_periodo(is_id_periodo_mensual);
    const QString pregunta =
        (detallado ? QStringLiteral("Sobre generar detalles contables de depreciaciones "
                                    "detallado por cuenta ")
                   : QStringLiteral("Sobre generar detalles contables de depreciaciones "
                                    "consolidadas por cuenta ")) +
        etiqueta + QStringLiteral(". ¿Desea ejecutar el proceso?");
    if (f_mensaje(QStringLiteral("Confirmación"), pregunta, 3, 4, 2) == 2)
        return;

    rt::DataStore datos;
    datos.setDataObject(QStringLiteral("dwr_depreciaciones_periodo"));
    datos.setTransObject(transaccion());
    if (datos.retrieve({rt::Value(gs_id_empresa), rt::Value(is_id_periodo_mensual)}) < 1) {
        f_mensaje(kError,
                  QStringLiteral("No encuentro depreciaciones para generar el detalle contable"));
        return;
    }

    if (detallado) {
        // One look-up per account for the whole run, not one per line: its code and its name.
        struct Cuenta {
            QString codigo;
            rt::Value nombre;
        };
        QHash<QString, Cuenta> cuentas;
        const auto cuenta = [this, &cuentas](const QString& id) -> const Cuenta& {
            auto it = cuentas.find(id);
            if (it == cuentas.end()) {
                Cuenta c{f_codigo_de_cuenta(id), rt::Value()};
                datosDeCuenta(id, &c.nombre);
                it = cuentas.insert(id, c);
            }
            return *it;
        };
        const long filas = datos.rowCount();
        // The lines' keys in one step: two lines for every asset with an amount this month.
        int nuevas = 0;
        for (long i = 1; i <= filas; ++i)
            nuevas += montoDelMes(datos, i) ? 2 : 0;
        il_llaves_reservadas = f_nuevas_llaves(transaccion(), nuevas);
        for (long i = 1; i <= filas; ++i) {
            const auto monto = montoDelMes(datos, i);
            if (!monto)
                continue;
            const QString depreciacion =
                textoDe(datos, i, QStringLiteral("idf_cta_depacumulada")).toString();
            const QString gasto = textoDe(datos, i, QStringLiteral("idf_cta_gasto")).toString();
            const rt::Value activo = textoDe(datos, i, QStringLiteral("codigo_de_activo"));
            // A null asset code leaves the description null, as joining a null text does.
            const rt::Value descripcion =
                activo.isNull() ? rt::Value::null(rt::Value::Type::String)
                                : rt::Value(QStringLiteral("Depr ") + activo.toString() +
                                            QLatin1Char(' ') + etiqueta);
            // The credit, then the debit (placed without first adding to an empty journal).
            // Each line's other side gets 0, not the new row's null (see pasadaConsolidada).
            bool completa = true;
            for (const bool credito : {true, false}) {
                const long fila = filaParaDepreciacion(credito);
                if (fila == 0) {
                    completa = false;
                    break;
                }
                const QString& id = credito ? depreciacion : gasto;
                const Cuenta& datosCuenta = cuenta(id);
                const rt::Value cero(rt::Decimal{});
                dw_2->setItem(fila, QStringLiteral("cuenta_contable"), rt::Value(id));
                dw_2->setItem(fila, QStringLiteral("cuenta"), rt::Value(datosCuenta.codigo));
                dw_2->setItem(fila, QStringLiteral("nombre_de_la_cuenta"), datosCuenta.nombre);
                dw_2->setItem(fila, QStringLiteral("haber"), credito ? rt::Value(*monto) : cero);
                dw_2->setItem(fila, QStringLiteral("debe"), credito ? cero : rt::Value(*monto));
                dw_2->setItem(fila, QStringLiteral("descripcion"), descripcion);
                dw_2->setItem(fila, QStringLiteral("cantidad"),
                              rt::Value(credito ? -*monto : *monto));
            }
            if (!completa)
                break;
        }
        il_llaves_reservadas.clear();
        dw_1->setItem(1, QStringLiteral("valor"), rt::Value(rt::Decimal()));
        f_mensaje(QStringLiteral("Mensaje"),
                  QStringLiteral("Terminé de generar las depreciaciones detallado"));
        return;
    }

    pasadaConsolidada(datos, QStringLiteral("cuenta_depacum"),
                      QStringLiteral("idf_cta_depacumulada"), true, etiqueta);
    pasadaConsolidada(datos, QStringLiteral("cuenta_gasto"), QStringLiteral("idf_cta_gasto"), false,
                      etiqueta);
    dw_1->setItem(1, QStringLiteral("valor"), rt::Value(rt::Decimal()));
    f_mensaje(QStringLiteral("Mensaje"),
              QStringLiteral("Terminé de generar las depreciaciones consolidado"));
}

// One line per account code, in ascending code order, for the sum of its assets' amounts. A row
// without a code adds to the line that is open (or to the next one opened).
void w_documentos_contables::pasadaConsolidada(rt::DataStore& datos, const QString& columna_codigo,
                                               const QString& columna_id, bool credito,
                                               const QString& descripcion) {
    QString abierta = QStringLiteral("");
    rt::Decimal total;
    long fila = 0;
    // The side not written gets 0, not the new row's null: a stored line with a null side
    // drops out of every debe - haber.
    const auto cerrar = [&] {
        dw_2->setItem(fila, QStringLiteral("haber"), rt::Value(credito ? total : rt::Decimal()));
        dw_2->setItem(fila, QStringLiteral("debe"), rt::Value(credito ? rt::Decimal() : total));
        dw_2->setItem(fila, QStringLiteral("cantidad"), rt::Value(credito ? -total : total));
    };
    datos.setSort(columna_codigo + QStringLiteral(" A"));
    datos.sort();
    const long filas = datos.rowCount();
    for (long i = 1; i <= filas; ++i) {
        const auto monto = montoDelMes(datos, i);
        if (!monto)
            continue;
        const rt::Value codigo = textoDe(datos, i, columna_codigo);
        if (!codigo.isNull() && codigo.toString() != abierta) {
            if (!abierta.isEmpty()) {
                cerrar();
                total = rt::Decimal();
            }
            abierta = codigo.toString();
            fila = filaParaDepreciacion(true);
            if (fila == 0)
                return;
            dw_2->setItem(fila, QStringLiteral("cuenta_contable"), textoDe(datos, i, columna_id));
            dw_2->setItem(fila, QStringLiteral("cuenta"), codigo);
            ponerNombreDeCuenta(fila, textoDe(datos, i, columna_id).toString());
            dw_2->setItem(fila, QStringLiteral("descripcion"), rt::Value(descripcion));
        }
        // A month's depreciation cannot reach NUMERIC(18,2)'s limit; an overflow keeps the sum.
        if (const auto suma = total.add(*monto))
            total = *suma;
    }
    if (fila != 0)
        cerrar();
}
