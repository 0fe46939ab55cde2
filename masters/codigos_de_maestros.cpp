/*
 * Guards the code column of a master list twice: while a code is typed, and again over the changed
 * rows just before a save. Both paths hand the row and the trimmed code to the caller's Revision,
 * and a non-empty answer is the reason for refusal. The remaining functions read the rows and the
 * delete buffer to answer what such a check may need to know.
 */
#include "masters/codigos_de_maestros.h"

#include "companion/core/f_mensaje.h"
#include "companion/ui/maestros_contables.h"
#include "companion/ui/w_mantenimiento.h"
#include "runtime/dw/datawindow.h"

namespace maestros_codigos {

QString codigo_de(rt::DataWindow* dw, long fila, const QString& columna) {
    const rt::Value v = dw->store().getItemString(fila, columna);
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString codigo_original(rt::DataWindow* dw, long fila, const QString& columna) {
    const rt::ItemStatus s = dw->getItemStatus(fila, 0);
    // A row that was never retrieved has no original value to read.
    if (s == rt::ItemStatus::New || s == rt::ItemStatus::NewModified)
        return QString();
    const rt::Value v = dw->store().getItem(fila, columna, rt::DwBuffer::Primary, true);
    return v.isNull() ? QString() : v.toString().trimmed();
}

bool repetido_en_lista(rt::DataWindow* dw, long fila, const QString& columna,
                       const QString& codigo) {
    // Row fila is skipped so that it does not match itself. Null codes read as empty, so an empty
    // codigo matches another row whose code is null.
    for (long r = 1; r <= dw->rowCount(); ++r)
        if (r != fila && codigo_de(dw, r, columna) == codigo)
            return true;
    return false;
}

bool borrado_en_lista(rt::DataWindow* dw, const QString& columna, const QString& codigo) {
    const rt::DataStore& ds = dw->store();
    for (long r = 1; r <= ds.deletedCount(); ++r) {
        // Compares the original value, since the stored row still has that code even if it was
        // edited before being deleted.
        const rt::Value v = ds.getItem(r, columna, rt::DwBuffer::Delete, true);
        if (!v.isNull() && v.toString().trimmed() == codigo)
            return true;
    }
    return false;
}

void revisar_al_escribir(w_mantenimiento* w, const QString& columna, Revision revisar) {
    rt::DataWindow* dw = w->dw_1;
    dw->extend(QStringLiteral("itemchanged"), [w, dw, columna, revisar](const rt::Args& a) {
        if (dw->getColumnName().compare(columna, Qt::CaseInsensitive) != 0)
            return rt::Value(0);
        const long fila = a.empty() ? dw->getRow() : long(a[0].toLongLong());
        // While itemchanged runs the row still holds the old code, so the new one comes from the
        // event's third argument or the text of the edit.
        const QString codigo = (a.size() > 2 ? a[2].toString() : dw->getText()).trimmed();
        const QString problema = revisar(fila, codigo);
        if (problema.isEmpty())
            return rt::Value(0);
        w->is_mensaje_de_error = problema;
        return rt::Value(1);
    });
}

bool revisar_antes_de_salvar(w_mantenimiento* w, const QString& columna, const Revision& revisar) {
    rt::DataWindow* dw = w->dw_1;
    // Moves an open edit into its row first; the loop below reads rows and would miss it.
    if (dw->acceptText() == -1)
        return false;
    for (long fila = 1; fila <= dw->rowCount(); ++fila) {
        if (!maestros::fila_cambiada(dw, fila))
            continue;
        const QString problema = revisar(fila, codigo_de(dw, fila, columna));
        if (!problema.isEmpty()) {
            w->wf_ir_a_fila(fila);
            dw->setColumn(columna);
            f_mensaje(QStringLiteral("Error al guardar"), problema, 1, 0, 1);
            return false;
        }
    }
    return true;
}

} // namespace maestros_codigos
