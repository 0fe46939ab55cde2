/*
 * Lets rights be edited in the inherited dw_1, one row for each user and company, and guards each
 * way of changing them with the same two tests: the signed-in user must pass wf_puede_cambiar, and
 * the row must not be admin's. Typing goes through itemchanged, deleting through ue_borrar_fila,
 * and wf_salvar repeats both tests before it writes. A null idf_empresa marks a user without
 * access to that company, and typing in such a row turns it into a row to insert.
 */
#include "companion/ui/w_asignacion_de_derechos.h"

#include "companion/core/empresa.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"

namespace {
const QString kAdmin = QStringLiteral("admin");
const QString kTitulo = QStringLiteral("Asignación de derechos");
const QString kSinDerecho =
    QStringLiteral("Solo el administrador o un usuario con nivel 9 puede cambiar los derechos");
const QString kAdminFijo = QStringLiteral("Los derechos del usuario admin no se pueden cambiar");

bool esAdmin(rt::DataWindow* dw, long fila) {
    return dw->store().getItemString(fila, QStringLiteral("id_usuario")).toString() == kAdmin;
}
} // namespace

bool w_asignacion_de_derechos::wf_puede_cambiar() {
    // The admin name passes without a lookup; anyone else needs a working company, because the
    // level is read for gs_id_empresa.
    if (gs_usuario == kAdmin)
        return true;
    return !gs_id_empresa.isEmpty() &&
           f_nivel_de_derecho(gs_id_empresa, gs_usuario) == QLatin1String("9");
}

w_asignacion_de_derechos::w_asignacion_de_derechos() {
    setClassName(QStringLiteral("w_asignacion_de_derechos"));
    setTitle(kTitulo);
    dw_1->setDataObject(QStringLiteral("d_w_asignacion_de_derechos"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));

    extend(QStringLiteral("open"), [this](const rt::Args&) {
        wf_configurar_dw(dw_1, QStringLiteral("id_usuario"));
        wf_configurar_columnas(QStringLiteral("id_usuario"), QStringLiteral("nivel"));
        wf_configurar_mensajes(QStringLiteral("el acceso de"), QStringLiteral("id_usuario"));
        return rt::Value();
    });

    // The rows are every user against every company: none is added by hand.
    dw_1->on(QStringLiteral("ue_insertar"), [](const rt::Args&) { return rt::Value(0); });
    dw_1->on(QStringLiteral("ue_borrar_fila"), [this](const rt::Args&) {
        const long fila = dw_1->getRow();
        if (fila <= 0)
            return rt::Value(0);
        if (!wf_puede_cambiar()) {
            f_mensaje(kTitulo, kSinDerecho);
            return rt::Value(0);
        }
        if (esAdmin(dw_1, fila)) {
            f_mensaje(kTitulo, kAdminFijo);
            return rt::Value(0);
        }
        if (dw_1->store().getItem(fila, QStringLiteral("idf_empresa")).isNull())
            return rt::Value(0); // no access row to take away
        return rt::Value(wf_borrar_fila());
    });
    dw_1->extend(QStringLiteral("itemchanged"), [this](const rt::Args& a) {
        const long fila = a.empty() ? dw_1->getRow() : long(a[0].toLongLong());
        if (fila <= 0)
            return rt::Value(0);
        if (!wf_puede_cambiar()) {
            // The reason is left in is_mensaje_de_error and not shown here; returning 1 rejects
            // the typed value, while 0 accepts it.
            is_mensaje_de_error = kSinDerecho;
            return rt::Value(1);
        }
        if (esAdmin(dw_1, fila)) {
            is_mensaje_de_error = kAdminFijo;
            return rt::Value(1);
        }
        // A user without access in the company gets the access row with the level typed.
        if (dw_1->store().getItem(fila, QStringLiteral("idf_empresa")).isNull()) {
            // The id_ columns name the listed pair and the idf_ columns belong to the access row,
            // so the keys are copied across before the row can be stored.
            dw_1->setItem(fila, QStringLiteral("idf_empresa"),
                          dw_1->store().getItem(fila, QStringLiteral("id_empresa")));
            dw_1->setItem(fila, QStringLiteral("idf_usuario"),
                          dw_1->store().getItem(fila, QStringLiteral("id_usuario")));
            // The row came from a retrieve, so its own status would lead to an update of an access
            // row that does not exist; NewModified makes the save insert it.
            dw_1->store().setItemStatus(fila, 0, rt::DwBuffer::Primary,
                                        rt::ItemStatus::NewModified);
        }
        return rt::Value(0);
    });
}

int w_asignacion_de_derechos::wf_salvar() {
    // Pushes the edit still in progress through itemchanged, so a value refused there stops the
    // save.
    if (dw_1->acceptText() == -1)
        return -1;
    if (!wf_hay_cambios())
        return 1;
    // The rights may have been taken from the user since the window opened.
    if (!wf_puede_cambiar()) {
        f_mensaje(kTitulo, kSinDerecho);
        return -1;
    }
    rt::DataStore& ds = dw_1->store();
    for (long fila = 1; fila <= ds.rowCount(); ++fila) {
        // Unmodified rows are passed over, because admin's rows are in the list too and would
        // otherwise block each save.
        if (ds.getItemStatus(fila, 0) != rt::ItemStatus::NotModified && esAdmin(dw_1, fila)) {
            f_mensaje(kTitulo, kAdminFijo);
            return -1;
        }
    }
    // Read before saving, since a completed save may empty the deleted buffer and this count with
    // it.
    const bool borrados = dw_1->deletedCount() > 0;
    if (wf_salvar_dw(dw_1) != 1)
        return -1;
    // A company whose access row went away is listed again, without access.
    if (borrados)
        dw_1->triggerEvent(QStringLiteral("ue_recuperar"));
    return 1;
}
