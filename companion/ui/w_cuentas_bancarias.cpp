/*
 * Maintains the bank accounts of the working company on top of w_mantenimiento, which supplies
 * dw_1 and the saving. The user types a ledger account by code; itemchanged resolves it to an id
 * at once and keeps both in the row, or refuses it with a text in is_mensaje_de_error. Number and
 * currency are left for wf_revisar_filas at save time. wf_salvar writes only after the pending
 * edit is accepted and the rows have passed.
 */
#include "companion/ui/w_cuentas_bancarias.h"

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/ui/maestros_contables.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"

namespace {
// Trimmed, so a value made only of blanks counts as empty in the checks below.
QString texto(rt::DataWindow* dw, long fila, const char* columna) {
    return dw->store().getItemString(fila, QString::fromLatin1(columna)).toString().trimmed();
}
} // namespace

w_cuentas_bancarias::w_cuentas_bancarias() {
    setClassName(QStringLiteral("w_cuentas_bancarias"));
    setTitle(QStringLiteral("Cuentas bancarias"));
    dw_1->setDataObject(QStringLiteral("d_w_cuentas_bancarias"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));

    extend(QStringLiteral("open"), [this](const rt::Args&) {
        wf_configurar_dw(dw_1, QStringLiteral("cuentabancaria"));
        wf_configurar_columnas(QStringLiteral("cuentabancaria"), QStringLiteral("nombre"));
        wf_configurar_mensajes(QStringLiteral("la cuenta bancaria"),
                               QStringLiteral("cuentabancaria"));
        wf_configurar_id(QStringLiteral("id_cuentabancaria"));
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_recuperar_filas"), [this](const rt::Args&) {
        if (gs_id_empresa.isEmpty()) {
            f_mensaje(QStringLiteral("Advertencia"),
                      QStringLiteral("No se ha seleccionado empresa"));
            // Without a company there is no argument for the query; the list is emptied so that
            // rows read earlier do not stay on display.
            dw_1->reset();
            return rt::Value();
        }
        dw_1->retrieve({rt::Value(gs_id_empresa)});
        return rt::Value();
    });
    dw_1->extend(QStringLiteral("itemchanged"), [this](const rt::Args& a) {
        const long fila = a.empty() ? dw_1->getRow() : long(a[0].toLongLong());
        if (dw_1->getColumnName() != QLatin1String("cuenta_contable"))
            return rt::Value(0);
        // The new text is the third argument, with the edit text as fallback. Dots and hyphens are
        // dropped before the lookup: "1.1-01" is searched as "1101".
        QString codigo = (a.size() > 2 ? a[2].toString() : dw_1->getText()).trimmed();
        codigo.remove(QLatin1Char('.'));
        codigo.remove(QLatin1Char('-'));
        if (codigo.isEmpty()) {
            // Erasing the code must also erase the id, or the row would stay linked to the
            // previous ledger account.
            dw_1->setItem(fila, QStringLiteral("idf_cuenta_contable"),
                          rt::Value::null(rt::Value::Type::String));
            return rt::Value(0);
        }
        rt::Transaction* t = transaccion();
        rt::Value id = rt::Value::null(rt::Value::Type::String);
        rt::Value uso = rt::Value::null(rt::Value::Type::String);
        // The company is part of the condition because the same code can exist in several
        // companies.
        t->selectInto(QStringLiteral("select id_cuenta_contable, uso_de_la_cuenta from "
                                     "cuentas_contables where idf_empresa = ? and cuenta = ?"),
                      {gs_id_empresa, codigo}, {&id, &uso});
        if (t->sqlCode() < 0) {
            is_mensaje_de_error = t->sqlErrText();
            return rt::Value(1);
        }
        // Code 100 means that no row was found; a negative code, handled above, is a database
        // error and keeps its own text.
        if (t->sqlCode() == 100 || id.isNull()) {
            is_mensaje_de_error =
                QStringLiteral("La cuenta contable «%1» no existe en esta empresa").arg(codigo);
            return rt::Value(1);
        }
        // Only use "D" passes; another value, blank included, is refused as a totalling account.
        if (uso.toString().trimmed() != QLatin1String("D")) {
            is_mensaje_de_error = QStringLiteral("La cuenta contable %1 es totalizadora; "
                                                 "elija una cuenta de detalle")
                                      .arg(codigo);
            return rt::Value(1);
        }
        // The id is the link and the code is what the user sees, so the two are set together.
        dw_1->setItem(fila, QStringLiteral("idf_cuenta_contable"), id);
        dw_1->setItem(fila, QStringLiteral("cuenta_contable"), rt::Value(codigo));
        dw_1->setText(codigo);
        // Result 2 keeps the typed text from replacing the code just set; with 0 the separators
        // would go back into the column.
        return rt::Value(2);
    });
}

// Returns the first problem found, or an empty text when the rows may be saved.
QString w_cuentas_bancarias::wf_revisar_filas() {
    rt::Transaction* t = transaccion();
    QHash<QString, long> numeros;
    for (long fila = 1; fila <= dw_1->rowCount(); ++fila) {
        const QString numero = texto(dw_1, fila, "cuentabancaria");
        // Tested before unchanged rows are skipped, because a new number may repeat one already
        // saved. If rows 2 and 5 share a number, row 5 stops the check and the message names both.
        // Blank numbers are not compared with each other.
        if (!numero.isEmpty() && numeros.contains(numero))
            return QStringLiteral("La cuenta bancaria %1 ya existe en esta empresa (filas %2 "
                                  "y %3)")
                .arg(numero)
                .arg(numeros.value(numero))
                .arg(fila);
        numeros.insert(numero, fila);
        // The remaining checks cover only rows to be written, so old rows do not block a save.
        if (!maestros::fila_cambiada(dw_1, fila))
            continue;
        const QString lugar = QStringLiteral(" (fila %1)").arg(fila);
        if (numero.isEmpty())
            return QStringLiteral("Escriba el número de la cuenta bancaria") + lugar;
        const QString moneda = texto(dw_1, fila, "idf_moneda").toUpper();
        if (!moneda.isEmpty()) {
            const long long n = maestros::contar(
                t, QStringLiteral("select count(*) from monedas where id_moneda = ?"), {moneda});
            // A negative count means that the query failed, which is told apart from 0, a currency
            // that does not exist. A blank currency is accepted.
            if (n < 0)
                return QStringLiteral("No se pudo revisar la moneda") + lugar;
            if (n == 0)
                return QStringLiteral("La moneda «%1» no existe").arg(moneda) + lugar;
        }
    }
    return QString();
}

int w_cuentas_bancarias::wf_salvar() {
    // Brings the edit in progress into the row first; otherwise the checks would miss the last
    // value typed.
    if (dw_1->acceptText() == -1)
        return -1;
    // A false result, such as after a problem reported by wf_revisar_filas, ends here before
    // wf_salvar_dw is called.
    if (!maestros::preparar_filas_de_empresa(transaccion(), dw_1,
                                             QStringLiteral("id_cuentabancaria"),
                                             [this] { return wf_revisar_filas(); }))
        return -1;
    return wf_salvar_dw(dw_1);
}
