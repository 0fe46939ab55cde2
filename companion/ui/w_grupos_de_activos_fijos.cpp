/*
 * Maintains the fixed-asset groups of the working company on top of w_mantenimiento. The user
 * types account codes, but the group stores account keys, so wf_salvar translates each code before
 * saving. It collects the values to set while it checks the rows, puts them in only if no row was
 * refused, and then hands the list to wf_salvar_dw. Deleting a row first looks for assets that use
 * the group.
 */
#include "companion/ui/w_grupos_de_activos_fijos.h"

#include "companion/core/f_mensaje.h"
#include "companion/core/f_nueva_llave.h"
#include "companion/core/globals.h"
#include "companion/ui/maestros_contables.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"

namespace {
const QString kTitulo = QStringLiteral("Grupos de activos fijos");

// Null and blank text both come out as an empty string, so the callers need a single test for a
// missing value.
QString textoDe(rt::DataWindow* dw, long fila, const QString& columna) {
    const rt::Value v = dw->store().getItemString(fila, columna);
    return v.isNull() ? QString() : v.toString().trimmed();
}
} // namespace

w_grupos_de_activos_fijos::w_grupos_de_activos_fijos() {
    setClassName(QStringLiteral("w_grupos_de_activos_fijos"));
    setTitle(kTitulo);
    dw_1->setDataObject(QStringLiteral("d_w_grupos_de_activos_fijos"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));

    extend(QStringLiteral("open"), [this](const rt::Args&) {
        wf_configurar_dw(dw_1, QStringLiteral("nombre"));
        wf_configurar_columnas(QStringLiteral("nombre"), QStringLiteral("vida_util_meses"));
        wf_configurar_mensajes(QStringLiteral("el grupo"), QStringLiteral("nombre"));
        wf_configurar_id(QStringLiteral("id_grupo_de_activo_fijo"));
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_recuperar_filas"), [this](const rt::Args&) {
        dw_1->retrieve({rt::Value(gs_id_empresa)});
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_borrar_fila"), [this](const rt::Args&) {
        const long fila = dw_1->getRow();
        if (fila <= 0 || fila > dw_1->rowCount())
            return rt::Value(0);
        const QString id = textoDe(dw_1, fila, QStringLiteral("id_grupo_de_activo_fijo"));
        rt::Transaction* t = transaccion();
        rt::Value cuantos;
        // A group that has no key yet cannot be referred to by an asset, so the database is not
        // asked for it.
        if (!id.isEmpty() && t &&
            t->selectInto(QStringLiteral("select count(*) from activos_fijos "
                                         "where idf_grupo_de_activo_fijo = ?"),
                          {rt::Value(id)}, {&cuantos}) == 0 &&
            cuantos.toLongLong() > 0) {
            f_mensaje(kTitulo,
                      QStringLiteral("No puede eliminar el grupo %1 porque tiene activos fijos")
                          .arg(textoDe(dw_1, fila, QStringLiteral("nombre"))),
                      1, 0, 1);
            return rt::Value(0);
        }
        return rt::Value(wf_borrar_fila());
    });
}

int w_grupos_de_activos_fijos::wf_salvar() {
    if (dw_1->acceptText() == -1)
        return -1;
    rt::Transaction* t = transaccion();
    if (!t)
        return -1;
    // Each entry holds the column with the typed code, the column with the account key, and the
    // words that name the account in a message.
    static const char* const kCuentas[][3] = {
        {"cta_activo", "idf_cta_activo", "de activo"},
        {"cta_depacumulada", "idf_cta_depacumulada", "de depreciación acumulada"},
        {"cta_gasto", "idf_cta_gasto", "de gasto"}};
    // First everything is checked, then written: a refusal leaves the list as it was typed.
    struct Cambio {
        long fila;
        QString columna;
        rt::Value valor;
    };
    QList<Cambio> cambios;
    QString problema;
    // Declared outside the loop because the refused row is needed after it. Every refusal leaves
    // by break, before ++fila, so fila still points at that row.
    long fila = 1;
    for (; fila <= dw_1->rowCount() && problema.isEmpty(); ++fila) {
        if (!maestros::fila_cambiada(dw_1, fila))
            continue;
        const QString nombre = textoDe(dw_1, fila, QStringLiteral("nombre"));
        if (nombre.isEmpty()) {
            problema = QStringLiteral("Escriba el nombre del grupo de la fila %1").arg(fila);
            break;
        }
        const rt::Value vida = dw_1->getItem(fila, QStringLiteral("vida_util_meses"));
        // An empty useful life is accepted; a given one must be at least 1, so 0 and -12 are
        // refused.
        if (!vida.isNull() && vida.toLongLong() <= 0) {
            problema =
                QStringLiteral("La vida útil del grupo %1 debe ser de uno o más meses").arg(nombre);
            break;
        }
        for (const auto& c : kCuentas) {
            const QString codigo = textoDe(dw_1, fila, QString::fromLatin1(c[0]));
            // Starts as null, so that erasing a code also removes the account key that the group
            // had.
            rt::Value valor = rt::Value::null(rt::Value::Type::String);
            if (!codigo.isEmpty()) {
                const QString id = maestros::cuenta_de_detalle(t, codigo);
                // A null id means that the search itself failed, an empty one that no suitable
                // account was found; each has its own message.
                if (id.isNull()) {
                    problema = QStringLiteral("No se pudo buscar la cuenta %1:\r\n%2")
                                   .arg(codigo, t->sqlErrText());
                    break;
                }
                if (id.isEmpty()) {
                    problema = QStringLiteral("La cuenta %1 %2 del grupo %3 no existe en la "
                                              "empresa o no es de detalle")
                                   .arg(QString::fromUtf8(c[2]), codigo, nombre);
                    break;
                }
                valor = rt::Value(id);
            }
            // Only real differences are noted. Null is compared separately, since a null and an
            // empty text can read the same as strings.
            if (dw_1->getItem(fila, QString::fromLatin1(c[1])).toString() != valor.toString() ||
                dw_1->getItem(fila, QString::fromLatin1(c[1])).isNull() != valor.isNull())
                cambios.append({fila, QString::fromLatin1(c[1]), valor});
        }
        // The break inside the account loop leaves only that loop. Without this one, a refusal in
        // row 3 would go on to the key step and end with fila at 4, and the user would be taken to
        // the wrong row.
        if (!problema.isEmpty())
            break;
        // Only a new row without a key gets one, together with its company; existing groups keep
        // both.
        if (dw_1->getItemStatus(fila, 0) == rt::ItemStatus::NewModified &&
            textoDe(dw_1, fila, QStringLiteral("id_grupo_de_activo_fijo")).isEmpty()) {
            const QString llave = f_nueva_llave(t);
            if (llave.isEmpty()) {
                problema = QStringLiteral("No se pudo obtener una llave nueva:\r\n%1")
                               .arg(t->sqlErrText());
                break;
            }
            cambios.append({fila, QStringLiteral("id_grupo_de_activo_fijo"), rt::Value(llave)});
            cambios.append({fila, QStringLiteral("idf_empresa"), rt::Value(gs_id_empresa)});
        }
    }
    if (!problema.isEmpty()) {
        // Takes the user to the refused row before the message names the problem.
        wf_ir_a_fila(fila);
        f_mensaje(QStringLiteral("Error al guardar"), problema, 1, 0, 1);
        return -1;
    }
    for (const Cambio& c : cambios)
        dw_1->setItem(c.fila, c.columna, c.valor);
    return wf_salvar_dw(dw_1);
}
