/*
 * Maintains the list of companies on top of w_mantenimiento: the handlers set here load the rows,
 * check a NIT or account format as it is typed, and decide whether a row may be removed. Saving
 * goes through wf_salvar, which first has wf_revisar_filas look at the deleted and changed rows,
 * then gives new companies their keys, writes the rows and adds the creator's access. Rows and
 * access share one transaction, and the row states are cleared only after it is confirmed, so a
 * refused save can be corrected and tried again.
 */
#include "companion/ui/w_empresas.h"

#include <optional>

#include "companion/core/empresa.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/nit.h"
#include "companion/ui/maestros_contables.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"

namespace {
// Trimmed text of a column, so a value made only of spaces counts as empty in the checks below.
QString texto(rt::DataWindow* dw, long fila, const char* columna) {
    return dw->store().getItemString(fila, QString::fromLatin1(columna)).toString().trimmed();
}
} // namespace

w_empresas::w_empresas() {
    setClassName(QStringLiteral("w_empresas"));
    setTitle(QStringLiteral("Empresas"));
    dw_1->setDataObject(QStringLiteral("d_w_empresas"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));

    extend(QStringLiteral("open"), [this](const rt::Args&) {
        wf_configurar_dw(dw_1, QStringLiteral("nombre"));
        wf_configurar_columnas(QStringLiteral("nombre"), QStringLiteral("nit"));
        wf_configurar_mensajes(QStringLiteral("la empresa"), QStringLiteral("nombre"));
        wf_configurar_id(QStringLiteral("id_empresa"));
        return rt::Value();
    });

    // The list depends on the user and not on the working company, hence gs_usuario as the
    // argument.
    dw_1->on(QStringLiteral("ue_recuperar_filas"), [this](const rt::Args&) {
        dw_1->retrieve({rt::Value(gs_usuario)});
        return rt::Value();
    });

    // Row and text come from the event's arguments 0 and 2, or from the current row and edit text
    // when the event brings fewer. The answer 1 refuses the value, with the reason left in
    // is_mensaje_de_error; 0 accepts it.
    dw_1->extend(QStringLiteral("itemchanged"), [this](const rt::Args& a) {
        const long fila = a.empty() ? dw_1->getRow() : long(a[0].toLongLong());
        const QString columna = dw_1->getColumnName();
        const QString dato = a.size() > 2 ? a[2].toString() : dw_1->getText();
        if (columna == QLatin1String("nit")) {
            const QString nit = f_nit_limpio(dato);
            if (!f_nit_valido(nit)) {
                is_mensaje_de_error =
                    QStringLiteral("El NIT «%1» no es válido: escríbalo con su dígito "
                                   "verificador, por ejemplo 1234567-9")
                        .arg(dato.trimmed());
                return rt::Value(1);
            }
            // The cleaned NIT replaces what was typed, both in the edit field and in the row. The
            // answer 2 keeps the typed form from being stored over it.
            dw_1->setText(nit);
            dw_1->setItem(fila, QStringLiteral("nit"), rt::Value(nit));
            return rt::Value(2);
        }
        if (columna == QLatin1String("formato_cuenta") &&
            !maestros::formato_valido(dato.trimmed())) {
            is_mensaje_de_error = QStringLiteral("El formato de cuenta «%1» no es válido: use "
                                                 "grupos de # separados por punto o guion, "
                                                 "por ejemplo #.#.##.##.###")
                                      .arg(dato.trimmed());
            return rt::Value(1);
        }
        return rt::Value(0);
    });

    dw_1->on(QStringLiteral("ue_borrar_fila"), [this](const rt::Args&) {
        const long fila = dw_1->getRow();
        if (fila <= 0 || fila > dw_1->rowCount())
            return rt::Value(0);
        const QString id = texto(dw_1, fila, "id_empresa");
        // A row without an id was never saved, so there is nothing to look up and it goes straight
        // to wf_borrar_fila.
        if (!id.isEmpty()) {
            if (id == gs_id_empresa) {
                f_mensaje(QStringLiteral("Alerta del sistema"),
                          QStringLiteral("No puede eliminar la empresa con la que está "
                                         "trabajando"));
                return rt::Value(0);
            }
            rt::Transaction* t = transaccion();
            // Both counts are added in one query on the one-row table rdb$database, which is why
            // the id is passed twice. With 40 accounts and no documents the result is 40 and the
            // row stays.
            const long long datos = maestros::contar(
                t,
                QStringLiteral("select (select count(*) from cuentas_contables where "
                               "idf_empresa = ?) + (select count(*) from documentos_contables "
                               "where idf_empresa = ?) from rdb$database"),
                {id, id});
            // A negative result means that the count failed. The row is kept then too, but without
            // the message about accounts or documents, since that is not known.
            if (datos != 0) {
                if (datos > 0)
                    f_mensaje(QStringLiteral("Alerta del sistema"),
                              QStringLiteral("La empresa tiene cuentas contables o documentos; "
                                             "no se puede eliminar desde esta ventana"));
                return rt::Value(0);
            }
        }
        return rt::Value(wf_borrar_fila());
    });
}

// Asks the database at each call and keeps no answer. A count that fails is negative, so it is
// taken as no access.
bool w_empresas::wf_con_acceso(const QString& id_empresa) {
    if (gs_usuario == QLatin1String("admin"))
        return true;
    return maestros::contar(transaccion(),
                            QStringLiteral("select count(*) from derechos_usuarios where "
                                           "idf_empresa = ? and idf_usuario = ?"),
                            {id_empresa, gs_usuario}) > 0;
}

// Goes through the deleted rows first and then the changed ones, and stops at the first refusal.
// Besides checking, it writes the cleaned NIT into the rows. It leaves the transaction open on a
// refusal; wf_salvar rolls it back.
QString w_empresas::wf_revisar_filas() {
    rt::Transaction* t = transaccion();
    // A company changed or deleted here must still be one the user holds an access row for:
    // the row may have been removed since the list was read.
    for (long fila = 1; fila <= dw_1->deletedCount(); ++fila) {
        // Deleted rows are no longer among the visible ones; their values are read from the Delete
        // buffer, which has its own numbering from 1.
        const QString id =
            dw_1->store()
                .getItemString(fila, QStringLiteral("id_empresa"), rt::DwBuffer::Delete)
                .toString()
                .trimmed();
        if (!id.isEmpty() && !wf_con_acceso(id))
            return QStringLiteral("No tiene acceso a la empresa %1: no puede eliminarla").arg(id);
    }
    for (long fila = 1; fila <= dw_1->rowCount(); ++fila) {
        if (!maestros::fila_cambiada(dw_1, fila))
            continue;
        const QString lugar = QStringLiteral(" (fila %1)").arg(fila);
        const QString id_fila = texto(dw_1, fila, "id_empresa");
        // A new company is exempt because its access row is written only later, in wf_salvar,
        // after the company itself.
        if (dw_1->getItemStatus(fila, 0) != rt::ItemStatus::NewModified && !id_fila.isEmpty() &&
            !wf_con_acceso(id_fila))
            return QStringLiteral("No tiene acceso a la empresa %1: no puede cambiarla")
                       .arg(id_fila) +
                   lugar;
        if (texto(dw_1, fila, "nombre").isEmpty())
            return QStringLiteral("Escriba el nombre de la empresa") + lugar;
        // Cleaned and checked again here, because a value can be in the row without having passed
        // through itemchanged.
        const QString nit = f_nit_limpio(texto(dw_1, fila, "nit"));
        if (nit.isEmpty())
            return QStringLiteral("Escriba el NIT de la empresa") + lugar;
        if (!f_nit_valido(nit))
            return QStringLiteral("El NIT «%1» no es válido: escríbalo con su dígito "
                                  "verificador")
                       .arg(nit) +
                   lugar;
        // Stored in its clean form, so that the comparison nit = ? in the query below finds equal
        // numbers.
        dw_1->setItem(fila, QStringLiteral("nit"), rt::Value(nit));
        // One NIT, one company: the tax authority knows each by it.
        for (long otra = 1; otra <= dw_1->rowCount(); ++otra) {
            if (otra != fila && f_nit_limpio(texto(dw_1, otra, "nit")) == nit)
                return QStringLiteral("El NIT %1 ya es de la empresa de la fila %2")
                           .arg(nit)
                           .arg(otra) +
                       lugar;
        }
        // The table can hold companies that this user's list does not show, so the database is
        // asked as well. The company's own id is left out, or every saved company would collide
        // with itself.
        const long long mismo_nit = maestros::contar(
            t,
            QStringLiteral("select count(*) from empresas where nit = ? and id_empresa <> ?"),
            {nit, texto(dw_1, fila, "id_empresa")});
        if (mismo_nit < 0)
            return QStringLiteral("No se pudo revisar el NIT") + lugar;
        if (mismo_nit > 0)
            return QStringLiteral("Ya existe otra empresa con el NIT %1").arg(nit) + lugar;
        const QString formato = texto(dw_1, fila, "formato_cuenta");
        if (!maestros::formato_valido(formato))
            return QStringLiteral("El formato de cuenta «%1» no es válido").arg(formato) + lugar;
        const QString pais = texto(dw_1, fila, "pais").toUpper();
        // The country may stay empty. Otherwise it needs exactly two letters: gt passes, while G1
        // and GTM are refused.
        if (!pais.isEmpty() && (pais.size() != 2 || !pais[0].isLetter() || !pais[1].isLetter()))
            return QStringLiteral("El país se escribe con su código de dos letras, por "
                                  "ejemplo GT") +
                   lugar;
        const QString moneda = texto(dw_1, fila, "idf_moneda").toUpper();
        // The currency is optional too; when given, its upper-case code must exist in monedas.
        if (!moneda.isEmpty()) {
            const long long n = maestros::contar(
                t, QStringLiteral("select count(*) from monedas where id_moneda = ?"), {moneda});
            if (n < 0)
                return QStringLiteral("No se pudo revisar la moneda") + lugar;
            if (n == 0)
                return QStringLiteral("La moneda «%1» no existe").arg(moneda) + lugar;
        }
        // The levels of the accounts already there follow from the format: a new one must
        // still give each of them a level.
        const QString id = texto(dw_1, fila, "id_empresa");
        if (!id.isEmpty()) {
            const QList<int> largos = maestros::largos_de_niveles(formato);
            QString lista;
            for (int largo : largos)
                lista +=
                    (lista.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(largo);
            // Counts the accounts whose code length is not one of the level lengths. If the
            // lengths are 1, 2 and 4, the text sent is ",1,2,4,": a code of 4 characters finds
            // ",4," and passes, one of 3 finds nothing and is counted. The commas at both ends
            // matter, as without them a length of 1 would also match inside 12.
            const long long fuera = maestros::contar(
                t,
                QStringLiteral("select count(*) from cuentas_contables where idf_empresa = ? "
                               "and position(',' || char_length(cuenta) || ',' in cast(? as "
                               "varchar(200))) = 0"),
                {id, QStringLiteral(",") + lista + QStringLiteral(",")});
            // A failed count is negative and refuses the format as well, so the format is not
            // changed while the accounts could not be compared.
            if (fuera != 0)
                return QStringLiteral("El formato «%1» no corresponde a las cuentas que la "
                                      "empresa ya tiene")
                           .arg(formato) +
                       lugar;
        }
    }
    return QString();
}

int w_empresas::wf_salvar() {
    // Brings the text still being edited into the row, so that the checks see it; if it is
    // refused, the save stops here.
    if (dw_1->acceptText() == -1)
        return -1;
    rt::Transaction* t = transaccion();
    if (!t)
        return -1;
    const QString refusal = wf_revisar_filas();
    if (!refusal.isEmpty()) {
        // Ends the transaction that the checks used before the message waits for the user.
        t->rollback();
        f_mensaje(QStringLiteral("Error al guardar"), refusal, 1, 0, 1);
        return -1;
    }
    QStringList nuevas;
    // Filled at the first new row and reused for the others: the level is asked once at most, and
    // not at all when only existing companies were changed.
    std::optional<bool> puede_crear;
    for (long fila = 1; fila <= dw_1->rowCount(); ++fila) {
        if (dw_1->getItemStatus(fila, 0) != rt::ItemStatus::NewModified)
            continue;
        // Companies are made by the users the menu leaves "Empresas" to: all but level 5.
        if (!puede_crear)
            puede_crear = gs_usuario == QLatin1String("admin") ||
                          f_nivel_de_derecho(gs_id_empresa, gs_usuario) != QLatin1String("5");
        if (!*puede_crear) {
            t->rollback();
            f_mensaje(QStringLiteral("Error al guardar"),
                      QStringLiteral("Su nivel de derechos no le permite crear empresas"), 1, 0,
                      1);
            return -1;
        }
        QString id = texto(dw_1, fila, "id_empresa");
        // A key from an earlier attempt that failed later is still in the row and is used again;
        // only an empty one asks for a new key.
        if (id.isEmpty()) {
            id = maestros::nueva_llave(t);
            if (id.isEmpty())
                return -1;
            dw_1->setItem(fila, QStringLiteral("id_empresa"), rt::Value(id));
        }
        nuevas.append(id);
    }
    // The second false leaves the row states as they are. If a later step fails, the rows still
    // count as new or changed and the next save writes them again.
    if (dw_1->update(false, false) != 1) {
        t->rollback();
        return -1;
    }
    // The creator can work with the new company at once.
    for (const QString& id : nuevas) {
        QString error;
        if (!f_dar_acceso_de_creador(*t, id, &error)) {
            t->rollback();
            f_mensaje(QStringLiteral("Error al guardar"),
                      QStringLiteral("No se guardaron los cambios:\r\n") + error, 1, 0, 1);
            return -1;
        }
    }
    if (wf_confirmar(t) != 1)
        return -1;
    // Only now, with everything confirmed, do the rows stop counting as pending.
    dw_1->resetUpdate();
    return 1;
}
