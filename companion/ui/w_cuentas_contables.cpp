/*
 * Maintains the chart of accounts, a tree held in the codes themselves: an account's parents are
 * the shorter beginnings of its code, at the lengths set by is_formato. The constructor event
 * chooses that format, and both itemchanged and wf_revisar_filas depend on it. Typing a code
 * derives its level and a proposed use; saving derives the level again and the classification, and
 * checks repeats, parents and references. Deletion is a separate path that first counts the
 * journal lines of the account.
 */
#include "companion/ui/w_cuentas_contables.h"

#include <QSet>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/ui/maestros_contables.h"
#include "runtime/core/expression.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"

namespace {
QString texto(rt::DataWindow* dw, long fila, const char* columna) {
    return dw->store().getItemString(fila, QString::fromLatin1(columna)).toString().trimmed();
}

// The code as stored: the typed text without the mask's separators.
QString solo_codigo(const QString& tecleado) {
    // "1.01-02" and "1 01 02" both become "10102", so levels and parents can be worked out by
    // length alone.
    QString s = tecleado.trimmed();
    s.remove(QLatin1Char('.'));
    s.remove(QLatin1Char('-'));
    s.remove(QLatin1Char(' '));
    return s;
}

// Accepts only 0 to 9, unlike QChar::isDigit, which also takes digits of other scripts. An empty
// text is not a number here.
bool solo_digitos(const QString& s) {
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !s.isEmpty();
}
} // namespace

w_cuentas_contables::w_cuentas_contables() {
    setClassName(QStringLiteral("w_cuentas_contables"));
    setTitle(QStringLiteral("Cuentas contables"));
    dw_1->setDataObject(QStringLiteral("d_w_cuentas_contables"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));

    extend(QStringLiteral("open"), [this](const rt::Args&) {
        wf_configurar_dw(dw_1, QStringLiteral("cuenta"));
        wf_configurar_columnas(QStringLiteral("cuenta"), QStringLiteral("nombre_de_la_cuenta"));
        wf_configurar_mensajes(QStringLiteral("la cuenta"), QStringLiteral("nombre_de_la_cuenta"));
        wf_configurar_id(QStringLiteral("id_cuenta_contable"));
        return rt::Value();
    });

    dw_1->extend(QStringLiteral("constructor"), [this](const rt::Args&) {
        // The mask wins over the plain format when there is one. The member is set even if the
        // format proves invalid, since the later checks and their messages use it.
        is_formato = gs_mascara_cuenta.isEmpty() ? gs_formato_cuenta : gs_mascara_cuenta;
        if (maestros::formato_valido(is_formato)) {
            // Editing and display use different placeholders: "#.##" stays as the edit mask and
            // becomes "@.@@" as the display format.
            QString visual = is_formato;
            visual.replace(QLatin1Char('#'), QLatin1Char('@'));
            dw_1->modify(
                QStringLiteral("cuenta.editmask.mask='%1' cuenta.format='%2'")
                    .arg(rt::escapeForExpression(is_formato), rt::escapeForExpression(visual)));
        }
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_recuperar_filas"), [this](const rt::Args&) {
        if (gs_id_empresa.isEmpty()) {
            f_mensaje(QStringLiteral("Advertencia"),
                      QStringLiteral("No se ha seleccionado empresa"));
            dw_1->reset();
            return rt::Value();
        }
        // The account types have their own retrieve, run before the accounts that refer to them;
        // if the column has no child list, the step is skipped.
        if (rt::DataStore* tipos = dw_1->getChild(QStringLiteral("idf_tipo_de_cuenta"))) {
            tipos->setTransObject(transaccion());
            tipos->retrieve({});
        }
        dw_1->retrieve({rt::Value(gs_id_empresa)});
        return rt::Value();
    });

    dw_1->extend(QStringLiteral("itemchanged"), [this](const rt::Args& a) {
        const long fila = a.empty() ? dw_1->getRow() : long(a[0].toLongLong());
        if (dw_1->getColumnName() != QLatin1String("cuenta"))
            return rt::Value(0);
        const QString dato = a.size() > 2 ? a[2].toString() : dw_1->getText();
        const QString codigo = solo_codigo(dato);
        const int nivel = maestros::nivel_en_formato(codigo, is_formato);
        // Level 0 means that the code fits no level of the format. The refusal comes before the
        // first setItem, so the row keeps its earlier level and use.
        if (!solo_digitos(codigo) || nivel == 0) {
            is_mensaje_de_error = QStringLiteral("La cuenta «%1» no corresponde a ningún nivel "
                                                 "del formato %2")
                                      .arg(dato.trimmed(), is_formato);
            return rt::Value(1);
        }
        dw_1->setItem(fila, QStringLiteral("cuenta"), rt::Value(codigo));
        dw_1->setItem(fila, QStringLiteral("nivel_de_la_cuenta"), rt::Value(nivel));
        // Only the last level takes entries unless the user says otherwise.
        const int niveles = int(maestros::largos_de_niveles(is_formato).size());
        // With levels of 1, 3 and 5 digits, 10101 is level 3 of 3 and gets "D", while 101 is level
        // 2 and gets "T". Typing the code again sets this anew, over a use the user had chosen.
        dw_1->setItem(fila, QStringLiteral("uso_de_la_cuenta"),
                      rt::Value(nivel == niveles ? QStringLiteral("D") : QStringLiteral("T")));
        dw_1->setText(codigo);
        // As the cleaned code is already in the row, 2 keeps the typed text, separators included,
        // from being stored over it.
        return rt::Value(2);
    });

    dw_1->on(QStringLiteral("ue_borrar_fila"), [this](const rt::Args&) {
        const long fila = dw_1->getRow();
        if (fila <= 0 || fila > dw_1->rowCount())
            return rt::Value(0);
        const QString id = texto(dw_1, fila, "id_cuenta_contable");
        // A row without an id has no key that journal lines could refer to, so it goes straight to
        // deletion.
        if (!id.isEmpty()) {
            const long long lineas =
                maestros::contar(transaccion(),
                                 QStringLiteral("select count(*) from detalles_de_diario where "
                                                "idf_cuenta_contable = ?"),
                                 {id});
            // Anything but 0 keeps the row. A positive count is explained to the user; a negative
            // one means that the count failed, so it cannot show the account to be unused.
            if (lineas != 0) {
                if (lineas > 0)
                    f_mensaje(QStringLiteral("Alerta del sistema"),
                              QStringLiteral("No puede eliminar la cuenta %1: tiene %2 "
                                             "movimientos contables")
                                  .arg(texto(dw_1, fila, "cuenta"))
                                  .arg(lineas));
                return rt::Value(0);
            }
        }
        return rt::Value(wf_borrar_fila());
    });
}

// Checks the rows and also completes them: level and classification are written into each changed
// row on the way. Returns the first problem, or an empty text when there is none.
QString w_cuentas_contables::wf_revisar_filas() {
    rt::Transaction* t = transaccion();
    // Gathered before the main loop, so a parent that stands further down the list or is new in
    // this same save is found whatever the order of the rows.
    QSet<QString> todas;
    for (long fila = 1; fila <= dw_1->rowCount(); ++fila)
        todas.insert(texto(dw_1, fila, "cuenta"));
    // Deleted rows live in their own buffer and are no longer among the rows above, but the table
    // still holds them until the save; their codes are needed to discount them there.
    QSet<QString> borradas;
    for (long fila = 1; fila <= dw_1->store().deletedCount(); ++fila)
        borradas.insert(dw_1->store()
                            .getItemString(fila, QStringLiteral("cuenta"), rt::DwBuffer::Delete)
                            .toString()
                            .trimmed());
    const QList<int> largos = maestros::largos_de_niveles(is_formato);
    QHash<QString, long> codigos;
    for (long fila = 1; fila <= dw_1->rowCount(); ++fila) {
        const QString codigo = texto(dw_1, fila, "cuenta");
        const bool cambiada = maestros::fila_cambiada(dw_1, fila);
        if (codigos.contains(codigo) && !codigo.isEmpty())
            return QStringLiteral("La cuenta %1 ya existe en esta empresa (filas %2 y %3)")
                .arg(codigo)
                .arg(codigos.value(codigo))
                .arg(fila);
        // Recorded before unchanged rows are skipped, so a new code is also compared with the
        // accounts already saved.
        codigos.insert(codigo, fila);
        if (!cambiada)
            continue;
        const QString lugar = QStringLiteral(" (fila %1)").arg(fila);
        const int nivel = maestros::nivel_en_formato(codigo, is_formato);
        if (!solo_digitos(codigo) || nivel == 0)
            return QStringLiteral("La cuenta «%1» no corresponde a ningún nivel del formato %2")
                       .arg(codigo, is_formato) +
                   lugar;
        // Derived from the code again, so the saved level does not depend on itemchanged having
        // run for this row.
        dw_1->setItem(fila, QStringLiteral("nivel_de_la_cuenta"), rt::Value(nivel));
        // An account hangs from one account at every level above its own.
        for (int k = 0; k + 1 < nivel && k < largos.size(); ++k) {
            // With levels of 1, 3 and 5 digits, 10101 is level 3: k = 0 looks for "1" and k = 1
            // for "101". The loop stops short of the account's own level, so a level 1 account
            // needs no parent.
            const QString padre = codigo.left(largos[k]);
            // The list is asked before the deleted codes: a parent deleted and entered again in
            // the same session counts as present.
            if (todas.contains(padre))
                continue;
            // A parent deleted in this same save is gone once it is written.
            const long long n = borradas.contains(padre) ? 0 : maestros::contar(
                t,
                QStringLiteral("select count(*) from cuentas_contables where idf_empresa = ? "
                               "and cuenta = ?"),
                {gs_id_empresa, padre});
            // A failed query is reported as such, not as a missing parent.
            if (n < 0)
                return QStringLiteral("No se pudo revisar la cuenta %1").arg(padre) + lugar;
            if (n == 0)
                return QStringLiteral("La cuenta %1 no puede guardarse: falta la cuenta %2, de "
                                      "nivel %3, de la que depende")
                           .arg(codigo, padre)
                           .arg(k + 1) +
                       lugar;
        }
        if (texto(dw_1, fila, "nombre_de_la_cuenta").isEmpty())
            return QStringLiteral("Escriba el nombre de la cuenta %1").arg(codigo) + lugar;
        const QString uso = texto(dw_1, fila, "uso_de_la_cuenta");
        if (uso != QLatin1String("T") && uso != QLatin1String("D"))
            return QStringLiteral("Indique si la cuenta %1 es totalizadora o de detalle")
                       .arg(codigo) +
                   lugar;
        const QString tipo = texto(dw_1, fila, "idf_tipo_de_cuenta");
        // The first digit is the default classification; the code is known to be digits by now. A
        // detail account with a type takes the type's class: 5101 with a type of class 6 gets 6 as
        // "D" but stays 5 as "T".
        int clasificacion = codigo.left(1).toInt();
        if (!tipo.isEmpty()) {
            rt::Value clase = rt::Value::null(rt::Value::Type::Int32);
            t->selectInto(QStringLiteral("select clasificacion from tipos_de_cuenta where "
                                         "id_tipo_de_cuenta = ?"),
                          {tipo}, {&clase});
            // The type must exist whatever the use of the account, even though only detail
            // accounts take its class.
            if (t->sqlCode() < 0)
                return t->sqlErrText();
            if (t->sqlCode() == 100 || clase.isNull())
                return QStringLiteral("El tipo de cuenta «%1» no existe").arg(tipo) + lugar;
            if (uso == QLatin1String("D"))
                clasificacion = clase.toInt();
        }
        dw_1->setItem(fila, QStringLiteral("clasificacion"), rt::Value(clasificacion));
        const QString puc = texto(dw_1, fila, "codigo_puc");
        // The PUC code is optional: a blank one passes, and one that is given must exist in
        // cuentas_puc.
        if (!puc.isEmpty()) {
            const long long n = maestros::contar(
                t, QStringLiteral("select count(*) from cuentas_puc where codigo_puc = ?"), {puc});
            if (n < 0)
                return QStringLiteral("No se pudo revisar la cuenta PUC") + lugar;
            if (n == 0)
                return QStringLiteral("La cuenta PUC «%1» no existe").arg(puc) + lugar;
        }
    }
    return QString();
}

int w_cuentas_contables::wf_salvar() {
    // A code still being edited must reach the row, and its itemchanged must accept it, before the
    // checks read the list.
    if (dw_1->acceptText() == -1)
        return -1;
    // Comes before the write because wf_revisar_filas also fills in level and classification; if
    // it reports a problem, nothing is saved.
    if (!maestros::preparar_filas_de_empresa(transaccion(), dw_1,
                                             QStringLiteral("id_cuenta_contable"),
                                             [this] { return wf_revisar_filas(); }))
        return -1;
    return wf_salvar_dw(dw_1);
}
