/*
 * Recomputes the fiscal kind of the retrieved documents as soon as the window opens, and then
 * closes it. wf_reclasificar checks the connection and the user's right, retrieves the rows into a
 * hidden DataWindow, asks wf_clase_fiscal for each kind and writes it with one prepared update.
 * All the updates share the principal transaction, which is committed at the end or rolled back
 * whole.
 */
#include "documents/w_actualiza_pequenos_contribuyentes.h"

#include "companion/core/empresa.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"

// Both dates serve twice, as retrieval arguments and as the inclusive limits of "FPC": 2013-12-31
// still counts, 2014-01-01 does not.
const QDate w_actualiza_pequenos_contribuyentes::kDesde(2012, 4, 1);
const QDate w_actualiza_pequenos_contribuyentes::kHasta(2013, 12, 31);

w_actualiza_pequenos_contribuyentes::w_actualiza_pequenos_contribuyentes()
    : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_actualiza_pequenos_contribuyentes"));
    setTitle(QStringLiteral("Actualización de pequeños contribuyentes"));
    dw_1 = new rt::DataWindow(widget());
    dw_1->setDataObject(QStringLiteral("d_w_actualiza_pequenos_contribuyentes"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));

    on(QStringLiteral("open"), [this](const rt::Args&) {
        dw_1->widget()->setVisible(false);
        wf_reclasificar();
        // Runs after every outcome, the early returns of wf_reclasificar included.
        rt::close(this);
        return rt::Value();
    });
}

// The order of the tests matters, as the series test comes last and overrides. Form "6" with flag
// "S" on 2012-04-01 gives "FPC", but with a ten-character series it gives "FCE". Form "2" stays
// "NC" whatever its series. An unlisted or empty form gives "FC".
QString w_actualiza_pequenos_contribuyentes::wf_clase_fiscal(const QString& forma,
                                                             const QString& es_pc,
                                                             const QDate& fecha,
                                                             const QString& serie) {
    QString clase = QStringLiteral("FC");
    if (forma == QLatin1String("2") || forma == QLatin1String("3") || forma == QLatin1String("7"))
        clase = QStringLiteral("NC");
    else if (forma == QLatin1String("8"))
        clase = QStringLiteral("ND");
    else if (forma == QLatin1String("6") && es_pc == QLatin1String("S") && fecha.isValid() &&
             fecha >= kDesde && fecha <= kHasta)
        clase = QStringLiteral("FPC");
    // Series longer than nine characters are those of electronic invoices.
    if (serie.size() > 9 && (forma == QLatin1String("1") || forma == QLatin1String("6")))
        clase = QStringLiteral("FCE");
    return clase;
}

void w_actualiza_pequenos_contribuyentes::wf_reclasificar() {
    rt::Transaction* t = f_transaccion_principal();
    if (!t) {
        f_mensaje(QStringLiteral("Error"), QStringLiteral("No hay conexión con la base de datos"));
        return;
    }
    // The run rewrites the documents of every company, so it needs a right in every one.
    if (!f_nivel_9_en_todas_las_empresas(gs_usuario)) {
        f_mensaje(QStringLiteral("Actualización de pequeños contribuyentes"),
                  QStringLiteral("No tiene derecho a actualizar la clase fiscal: hace falta el "
                                 "nivel 9 en todas las empresas"));
        return;
    }
    dw_1->setTransObject(t);
    // Only a negative answer is a failure; with no rows the loop is skipped and the commit closes
    // an empty run.
    if (dw_1->retrieve({rt::Value(kDesde), rt::Value(kHasta)}) < 0) {
        f_mensaje(QStringLiteral("Error"), dw_1->store().dbStatus().sqlErrText);
        return;
    }
    rt::DataStore& ds = dw_1->store();
    const int c_id = ds.columnNumber(QStringLiteral("id_documento_contable"));
    const int c_fecha = ds.columnNumber(QStringLiteral("fecha"));
    const int c_pc = ds.columnNumber(QStringLiteral("es_pc"));
    const int c_forma = ds.columnNumber(QStringLiteral("forma_que_afecta_iva"));
    const int c_serie = ds.columnNumber(QStringLiteral("serie"));
    rt::Statement actualizar(*t);
    // Zero means that the run may go on and -1 stops it; a failed prepare skips the loop and goes
    // straight to the rollback.
    int codigo =
        actualizar.prepare(QStringLiteral("update documentos_contables set clase_fiscal = ? "
                                          "where id_documento_contable = ?"))
            ? 0
            : -1;
    // The first failed update ends the run: nothing of it is kept.
    for (long fila = 1; codigo == 0 && fila <= ds.rowCount(); ++fila) {
        const QString clase = wf_clase_fiscal(
            ds.getItem(fila, c_forma).toString(), ds.getItem(fila, c_pc).toString(),
            ds.getItem(fila, c_fecha).toDate(), ds.getItem(fila, c_serie).toString());
        // The arguments follow the order of the question marks, the kind first and the id second.
        // Every retrieved row is written, also when its kind stays the same.
        codigo = actualizar.execute({rt::Value(clase), ds.getItem(fila, c_id)}) < 0 ? -1 : 0;
    }
    if (codigo == 0 && t->commit())
        return;
    // The text is read before the rollback, which uses the same transaction and could replace it.
    // A failed commit ends here too.
    const QString texto = t->sqlErrText();
    t->rollback();
    f_mensaje(QStringLiteral("Error"), texto);
}
