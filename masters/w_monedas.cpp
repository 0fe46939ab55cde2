/*
 * Runs the currency list, where a stored row can be changed only by its owner: the selected
 * company or, with none selected, the shared set. Ownership is enforced in two places that must
 * agree: the protect expressions that ue_recuperar puts on the columns before each retrieval, and
 * ajena, which ue_borrar_fila asks before a deletion. Codes pass through wf_revisar_codigo both
 * when typed and at the start of wf_salvar. The save then looks for uses of the deleted currencies
 * and hands over to the ancestor only when nothing objects.
 */
#include "masters/w_monedas.h"

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/periodos.h"
#include "companion/ui/maestros_contables.h"
#include "masters/codigos_de_maestros.h"
#include "runtime/dw/datawindow.h"

namespace {
const QString kCodigo = QStringLiteral("id_moneda");
const QStringList kEditables = {QStringLiteral("id_moneda"), QStringLiteral("descripcion"),
                                QStringLiteral("plural"), QStringLiteral("simbolo"),
                                QStringLiteral("activa")};

// A stored row the selected company cannot change or delete: a shared one while a company is
// selected, or one of another company (without a company, only the shared ones are changed).
bool ajena(rt::DataWindow* dw, long fila, const QString& empresa) {
    // Column 0 asks for the status of the whole row. A row not yet stored counts as the user's
    // own, whatever owner it carries, so it can be removed again.
    const rt::ItemStatus s = dw->getItemStatus(fila, 0);
    if (s == rt::ItemStatus::New || s == rt::ItemStatus::NewModified)
        return false;
    const rt::Value duena =
        dw->store().getItem(fila, QStringLiteral("idf_empresa"), rt::DwBuffer::Primary, true);
    if (empresa.isEmpty())
        return !duena.isNull();
    // The stored owner is trimmed, so with empresa "01" an owner "01  " is the company's own,
    // while "02" and null are not. empresa is compared as it comes and must arrive without
    // padding.
    return duena.isNull() || duena.toString().trimmed() != empresa;
}

// What still uses a currency, for the message that refuses its deletion; empty when nothing.
QString usos_de_moneda(rt::Transaction* t, const QString& moneda) {
    struct Uso {
        const char* sql;
        const char* nombre;
    };
    // Each query takes the currency code as its single parameter and gives one count. A new table
    // that refers to currencies needs a line here, or its uses will be missing from the message.
    static const Uso kUsos[] = {
        {"select count(*) from empresas where idf_moneda = ?", "empresas"},
        {"select count(*) from cuentas_bancarias where idf_moneda = ?", "cuentas bancarias"},
        {"select count(*) from documentos where idf_moneda = ?", "tipos de documento"},
        {"select count(*) from documentos_contables where idf_moneda = ?", "documentos contables"}};
    QStringList usos;
    for (const Uso& u : kUsos) {
        const long long n = maestros::contar(t, QString::fromLatin1(u.sql), {moneda});
        if (n > 0)
            usos << QStringLiteral("%1: %2").arg(QString::fromUtf8(u.nombre)).arg(n);
    }
    // Two companies and five document types give "empresas: 2; tipos de documento: 5".
    return usos.join(QStringLiteral("; "));
}
} // namespace

w_monedas::w_monedas() {
    setClassName(QStringLiteral("w_monedas"));
    setTitle(QStringLiteral("Monedas"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_w_monedas"));

    extend(QStringLiteral("open"), [this](const rt::Args&) {
        wf_configurar_dw(dw_1, QStringLiteral("id_moneda"));
        wf_configurar_columnas(QStringLiteral("id_moneda"), QStringLiteral("activa"));
        wf_configurar_mensajes(QStringLiteral("la moneda"), QStringLiteral("descripcion"));
        return rt::Value();
    });
    dw_1->extend(QStringLiteral("constructor"), [this](const rt::Args&) {
        // The part before the tab is the fixed value, the part after it is worked out for each
        // row: 0 (opaque) on a new row, 1 (transparent) on a stored one.
        dw_1->modify(QStringLiteral("id_moneda.background.mode='0\t if(  isrownew(), 0,1)'"));
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_recuperar"), [this](const rt::Args&) {
        // Every currency is listed; only the company's own (or, without a company, the
        // shared ones) can be changed.
        const QString duena = f_llave_de_empresa(gs_id_empresa);
        // A result of 1 locks the cell. With company "01" a stored row owned by null or "02" gives
        // 1 and one owned by "01" gives 0; without a company null gives 0 and "01" gives 1. New
        // rows give 0 in both forms. A change to this rule must also be made in ajena.
        const QString protect =
            duena.isEmpty()
                ? QStringLiteral("0\tif(not isrownew() and not isnull(idf_empresa), 1, 0)")
                : QStringLiteral("0\tif(not isrownew() and (isnull(idf_empresa) or "
                                 "trim(idf_empresa) <> \"") +
                      f_texto_para_modify(duena) + QStringLiteral("\"), 1, 0)");
        // Set again on every retrieval, because the expression has the company's key written into
        // it and would otherwise keep the former company.
        for (const QString& c : kEditables)
            dw_1->modify(c + QStringLiteral(".protect='") + protect + QStringLiteral("'"));
        const QString empresa = f_llave_de_empresa(gs_id_empresa);
        dw_1->retrieve({empresa.isEmpty() ? rt::Value::null(rt::Value::Type::String)
                                          : rt::Value(empresa)});
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_insertar"), [this](const rt::Args&) {
        // No company selected: the new currency is shared (null), never the empty text.
        const QString empresa = f_llave_de_empresa(gs_id_empresa);
        // The initial value must be in place before wf_insertar_fila, since the new row takes its
        // owner from it.
        dw_1->modify(QStringLiteral("idf_empresa.initial='") +
                     (empresa.isEmpty() ? QStringLiteral("null") : f_texto_para_modify(empresa)) +
                     QStringLiteral("'"));
        return rt::Value(int(wf_insertar_fila()));
    });
    dw_1->on(QStringLiteral("ue_borrar_fila"), [this](const rt::Args&) {
        const long fila = dw_1->getRow();
        const QString empresa = f_llave_de_empresa(gs_id_empresa);
        // Only a valid current row that belongs to someone else is refused here; the case of no
        // current row goes on to wf_borrar_fila.
        if (fila > 0 && fila <= dw_1->rowCount() && ajena(dw_1, fila, empresa)) {
            const QString codigo = maestros_codigos::codigo_de(dw_1, fila, kCodigo);
            // Chooses between the two messages. A null owner gets here only while a company is
            // selected, because without one ajena lets the shared rows through.
            const bool compartida =
                dw_1->store()
                    .getItem(fila, QStringLiteral("idf_empresa"), rt::DwBuffer::Primary, true)
                    .isNull();
            f_mensaje(QStringLiteral("Monedas"),
                      compartida ? QStringLiteral("La moneda «%1» es compartida por todas las "
                                                  "empresas: no puede eliminarse desde una "
                                                  "empresa.")
                                       .arg(codigo)
                                 : QStringLiteral("La moneda «%1» es de otra empresa: solo esa "
                                                  "empresa puede eliminarla.")
                                       .arg(codigo),
                      2, 0, 1);
            return rt::Value(0);
        }
        return rt::Value(wf_borrar_fila());
    });
    maestros_codigos::revisar_al_escribir(
        this, kCodigo, [this](long fila, const QString& codigo) {
            return wf_revisar_codigo(fila, codigo);
        });
}

// Gives the text of the first problem found, and the empty string means the code is accepted. The
// list is looked at before the database, so a duplicate among unsaved rows is found without a
// query.
QString w_monedas::wf_revisar_codigo(long fila, const QString& codigo) {
    if (codigo.isEmpty())
        return QStringLiteral("Escriba el código de la moneda.");
    if (maestros_codigos::repetido_en_lista(dw_1, fila, kCodigo, codigo))
        return QStringLiteral("La moneda «%1» ya está en la lista.").arg(codigo);
    // The code is the key for all companies: another company's currency holds it as well.
    if (codigo == maestros_codigos::codigo_original(dw_1, fila, kCodigo) ||
        maestros_codigos::borrado_en_lista(dw_1, kCodigo, codigo))
        return QString();
    // The row's original code and the codes of deleted rows have been let through above: the table
    // still holds them until the save, and this count would report them as duplicates.
    const long long n = maestros::contar(
        transaccion(), QStringLiteral("select count(*) from monedas where id_moneda = ?"),
        {codigo});
    // A negative count is taken as a failed query and refuses the code, so an unchecked code is
    // not accepted as a new one.
    if (n < 0)
        return QStringLiteral("No se pudo revisar el código de la moneda.");
    if (n > 0)
        return QStringLiteral("La moneda «%1» ya existe; el código de una moneda no puede "
                              "repetirse.")
            .arg(codigo);
    return QString();
}

// Answers -1 before the ancestor's save is called when a code is refused or a deleted currency is
// in use.
int w_monedas::wf_salvar() {
    // Rows may reach the list without the edit control: every changed row is checked again.
    if (!maestros_codigos::revisar_antes_de_salvar(
            this, kCodigo,
            [this](long fila, const QString& codigo) { return wf_revisar_codigo(fila, codigo); }))
        return -1;
    // A currency still used is kept, and the user is told by what (the database would only
    // say which constraint refused it).
    for (long fila = 1; fila <= dw_1->deletedCount(); ++fila) {
        // Deleted rows have left the visible list, so the code has to be read from the Delete
        // buffer, whose rows are also counted from 1.
        const QString codigo =
            dw_1->store().getItem(fila, kCodigo, rt::DwBuffer::Delete, true).toString().trimmed();
        // A row deleted without a code cannot be referred to by another table.
        if (codigo.isEmpty())
            continue;
        // The first currency in use stops the whole save. Its row stays in the Delete buffer, so
        // another save checks it again.
        const QString usos = usos_de_moneda(transaccion(), codigo);
        if (!usos.isEmpty()) {
            f_mensaje(QStringLiteral("Error al guardar"),
                      QStringLiteral("La moneda «%1» está en uso y no puede eliminarse "
                                     "(%2).")
                          .arg(codigo, usos),
                      1, 0, 1);
            return -1;
        }
    }
    return w_mantenimiento::wf_salvar();
}
