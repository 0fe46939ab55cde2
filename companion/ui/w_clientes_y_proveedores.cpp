/*
 * Maintains the list of customers and suppliers, keyed by a NIT kept in one normal form so that
 * duplicates can be found by comparing text. wf_normalizar_nit checks and rewrites a NIT, and
 * wf_problema_de_nit adds the search for duplicates and returns the message to show. itemchanged
 * applies them while the user types, and wf_salvar applies them again to new rows before writing.
 * Deleting a stored row first asks the database whether its NIT is in use.
 */
#include "companion/ui/w_clientes_y_proveedores.h"

#include "companion/core/f_mensaje.h"
#include "companion/core/nit.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"

namespace {
const QString kTitulo = QStringLiteral("Clientes y proveedores");

// Turns a null item into an empty string, so callers need just one test for a missing value.
QString textoDe(rt::DataWindow* dw, long fila, const QString& columna) {
    const rt::Value v = dw->store().getItemString(fila, columna);
    return v.isNull() ? QString() : v.toString();
}

// A row inserted but never typed in has status New and does not count, so blank rows are not held
// up for missing data.
bool filaCambiada(rt::DataWindow* dw, long fila) {
    const rt::ItemStatus s = dw->getItemStatus(fila, 0);
    return s == rt::ItemStatus::NewModified || s == rt::ItemStatus::DataModified;
}
} // namespace

// Returns the NIT as body, dash and check digit, or CF, or a null string when it is not valid.
// Both 12345679 and 1234567-9 come out as 1234567-9, while C/F comes out as CF.
QString w_clientes_y_proveedores::wf_normalizar_nit(const QString& texto) {
    const QString nit = f_nit_limpio(texto);
    if (nit == QLatin1String("CF") || nit == QLatin1String("C/F"))
        return QStringLiteral("CF");
    // The check digit may come with or without its dash.
    QString cuerpo;
    QChar digito;
    const int guion = nit.lastIndexOf(QLatin1Char('-'));
    if (guion >= 0) {
        // The dash must leave exactly one character after it: 1234567-9 has nine characters and
        // its dash at index 7, which is 9 - 2.
        if (guion != nit.size() - 2)
            return QString();
        cuerpo = nit.left(guion);
        digito = nit.at(guion + 1);
    } else {
        // At least one character of body and one check digit are needed when there is no dash to
        // part them.
        if (nit.size() < 2)
            return QString();
        cuerpo = nit.left(nit.size() - 1);
        digito = nit.back();
    }
    // With the dash and the digit added, the result has at most twenty characters.
    if (cuerpo.isEmpty() || cuerpo.size() > 18)
        return QString();
    const QChar esperado = f_nit_digito(cuerpo);
    if (esperado.isNull() || digito != esperado)
        return QString();
    return cuerpo + QLatin1Char('-') + digito;
}

// Returns an empty string when the NIT can be used. The checks run from the cheapest to the
// dearest: form, then the other rows on screen, then the table.
QString w_clientes_y_proveedores::wf_problema_de_nit(const QString& nit, long fila) {
    const QString normal = wf_normalizar_nit(nit);
    if (normal.isNull())
        return QStringLiteral("El NIT «%1» no es válido: revise el dígito verificador (el NIT "
                              "se escribe como 1234567-9, con K cuando el dígito es 10, o CF)")
            .arg(nit.trimmed());
    // Row `fila` is skipped because it may already hold this NIT and would be reported as its own
    // duplicate.
    for (long r = 1; r <= dw_1->rowCount(); ++r)
        if (r != fila && textoDe(dw_1, r, QStringLiteral("nit")) == normal)
            return QStringLiteral("El NIT %1 ya está en la lista").arg(normal);
    // A row deleted in this session but not saved still holds its NIT in the register.
    if (dw_1->getItemStatus(fila, 0) == rt::ItemStatus::New ||
        dw_1->getItemStatus(fila, 0) == rt::ItemStatus::NewModified) {
        // Only new rows reach this query; a stored row that keeps its NIT would find itself in the
        // table.
        rt::Transaction* t = transaccion();
        rt::Value cuantos;
        if (t &&
            t->selectInto(QStringLiteral("select count(*) from nits where nit = ?"),
                          {rt::Value(normal)}, {&cuantos}) == 0 &&
            cuantos.toLongLong() > 0)
            return QStringLiteral("El NIT %1 ya está registrado").arg(normal);
    }
    return QString();
}

w_clientes_y_proveedores::w_clientes_y_proveedores() {
    setClassName(QStringLiteral("w_clientes_y_proveedores"));
    setTitle(kTitulo);
    dw_1->setDataObject(QStringLiteral("d_w_clientes_y_proveedores"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));

    extend(QStringLiteral("open"), [this](const rt::Args&) {
        wf_configurar_dw(dw_1, QStringLiteral("nit"));
        wf_configurar_columnas(QStringLiteral("nit"), QStringLiteral("nombre"));
        wf_configurar_mensajes(QStringLiteral("el NIT"), QStringLiteral("nit"));
        return rt::Value();
    });
    dw_1->extend(QStringLiteral("itemchanged"), [this](const rt::Args& a) {
        if (dw_1->getColumnName() != QLatin1String("nit"))
            return rt::Value(0);
        const long fila = a.empty() ? dw_1->getRow() : long(a[0].toLongLong());
        // The third argument is the text being entered; without it the edit control is read, since
        // the row still holds the old value.
        const QString texto = a.size() > 2 ? a[2].toString() : dw_1->getText();
        const QString problema = wf_problema_de_nit(texto, fila);
        if (!problema.isEmpty()) {
            is_mensaje_de_error = problema;
            return rt::Value(1);
        }
        const QString normal = wf_normalizar_nit(texto);
        // The normal form goes both to the edit control and to the row. Returning 2 then discards
        // the raw text but lets the focus move on, so 0 would let the typed form overwrite the one
        // just set.
        dw_1->setText(normal);
        dw_1->setItem(fila, QStringLiteral("nit"), rt::Value(normal));
        return rt::Value(2);
    });
    dw_1->on(QStringLiteral("ue_borrar_fila"), [this](const rt::Args&) {
        const long fila = dw_1->getRow();
        if (fila <= 0 || fila > dw_1->rowCount())
            return rt::Value(0);
        const QString nit = textoDe(dw_1, fila, QStringLiteral("nit"));
        const rt::ItemStatus s = dw_1->getItemStatus(fila, 0);
        // A row that was never saved is dropped without asking the database about its use.
        if (!nit.isEmpty() && s != rt::ItemStatus::New && s != rt::ItemStatus::NewModified) {
            rt::Transaction* t = transaccion();
            rt::Value cuantos;
            // The placeholders are positional once :n has been replaced, so the same NIT is passed
            // four times, once for each comparison. rdb$database is Firebird's one-row table,
            // which lets a single select add both counts.
            const int rc =
                t ? t->selectInto(
                        QStringLiteral(
                            "select (select count(*) from documentos_contables where nit = :n "
                            "or nit_cxx = :n or nit2_cxx = :n) + (select count(*) from "
                            "plantillas_nit where nit = :n) from rdb$database")
                            .replace(QLatin1String(":n"), QLatin1String("?")),
                        {rt::Value(nit), rt::Value(nit), rt::Value(nit), rt::Value(nit)},
                        {&cuantos})
                  : -1;
            // When the use cannot be found out, also for want of a transaction, the row stays; an
            // unknown count is not taken as zero.
            if (rc != 0) {
                f_mensaje(kTitulo,
                          QStringLiteral("No se pudo revisar el uso del NIT %1:\r\n%2")
                              .arg(nit, t ? t->sqlErrText() : QString()),
                          1, 0, 1);
                return rt::Value(0);
            }
            if (cuantos.toLongLong() > 0) {
                f_mensaje(kTitulo,
                          QStringLiteral("No puede eliminar el NIT %1 porque lo usan documentos "
                                         "contables o plantillas de partidas")
                              .arg(nit),
                          1, 0, 1);
                return rt::Value(0);
            }
        }
        return rt::Value(wf_borrar_fila());
    });
}

int w_clientes_y_proveedores::wf_salvar() {
    if (dw_1->acceptText() == -1)
        return -1;
    for (long fila = 1; fila <= dw_1->rowCount(); ++fila) {
        if (!filaCambiada(dw_1, fila))
            continue;
        const QString nit = textoDe(dw_1, fila, QStringLiteral("nit"));
        // The first problem found stops the save with its row selected, and nothing has been
        // written by then. The NIT of a row already stored is only checked for being blank,
        // whereas the name is required of each changed row.
        QString problema;
        if (nit.trimmed().isEmpty())
            problema = QStringLiteral("Escriba el NIT de la fila %1").arg(fila);
        else if (dw_1->getItemStatus(fila, 0) == rt::ItemStatus::NewModified)
            problema = wf_problema_de_nit(nit, fila);
        if (problema.isEmpty() && textoDe(dw_1, fila, QStringLiteral("nombre")).trimmed().isEmpty())
            problema = QStringLiteral("Escriba el nombre del NIT %1").arg(nit);
        if (!problema.isEmpty()) {
            wf_ir_a_fila(fila);
            f_mensaje(QStringLiteral("Error al guardar"), problema, 1, 0, 1);
            return -1;
        }
        if (dw_1->getItemStatus(fila, 0) == rt::ItemStatus::NewModified)
            dw_1->setItem(fila, QStringLiteral("nit"), rt::Value(wf_normalizar_nit(nit)));
    }
    // Reached only when each changed row has passed, so one bad row keeps the whole batch from
    // being written.
    return wf_salvar_dw(dw_1);
}
