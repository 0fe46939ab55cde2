/*
 * Edits the selected company's fixed assets in one list and saves them together. While the user
 * types, the change handler refuses impossible amounts and fills blank fields from the chosen
 * asset group. On saving, each changed row is checked in full and the values it still needs, such
 * as account keys and its own key, are gathered aside. They are written into the list only once
 * every changed row has passed, and then the list is saved.
 */
#include "companion/ui/w_activos_fijos.h"

#include "companion/core/f_mensaje.h"
#include "companion/core/f_nueva_llave.h"
#include "companion/core/globals.h"
#include "companion/ui/maestros_contables.h"
#include "runtime/core/decimal.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"

namespace {
const QString kTitulo = QStringLiteral("Activos fijos");

// Null and blank both come back as empty text, so callers need a single test for "not filled in".
QString textoDe(rt::DataWindow* dw, long fila, const QString& columna) {
    const rt::Value v = dw->store().getItemString(fila, columna);
    return v.isNull() ? QString() : v.toString().trimmed();
}

// The columns whose sign is checked as soon as they are typed.
const char* const kMontos[] = {"valor_de_adquisicion", "valor_residual", "depreciacion_inicial"};
} // namespace

w_activos_fijos::w_activos_fijos() {
    setClassName(QStringLiteral("w_activos_fijos"));
    setTitle(kTitulo);
    dw_1->setDataObject(QStringLiteral("d_w_activos_fijos"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));

    extend(QStringLiteral("open"), [this](const rt::Args&) {
        wf_configurar_dw(dw_1, QStringLiteral("codigo_de_activo"));
        wf_configurar_columnas(QStringLiteral("codigo_de_activo"), QStringLiteral("nombre"));
        wf_configurar_mensajes(QStringLiteral("el activo"), QStringLiteral("codigo_de_activo"));
        wf_configurar_id(QStringLiteral("id_activo_fijo"));
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_recuperar_filas"), [this](const rt::Args&) {
        // The group list is limited to the selected company and loaded before the assets, whose
        // rows hold only the group's key.
        if (rt::DataStore* grupos = dw_1->getChild(QStringLiteral("idf_grupo_de_activo_fijo"))) {
            grupos->setTransObject(transaccion());
            grupos->retrieve({rt::Value(gs_id_empresa)});
        }
        dw_1->retrieve({rt::Value(gs_id_empresa)});
        return rt::Value();
    });
    // Returning 1 refuses the typed value and 0 accepts it; is_mensaje_de_error is set first so
    // that the refusal has its text. Row and text come from the event's arguments when given,
    // otherwise from the list's current position.
    dw_1->extend(QStringLiteral("itemchanged"), [this](const rt::Args& a) {
        const long fila = a.empty() ? dw_1->getRow() : long(a[0].toLongLong());
        const QString columna = dw_1->getColumnName();
        const QString texto = (a.size() > 2 ? a[2].toString() : dw_1->getText()).trimmed();
        if (columna == QLatin1String("idf_grupo_de_activo_fijo")) {
            wf_tomar_del_grupo(fila, texto);
            return rt::Value(0);
        }
        for (const char* monto : kMontos) {
            if (columna != QLatin1String(monto) || texto.isEmpty())
                continue;
            // Only the sign is judged here: a blank or unreadable amount passes, and the limits
            // between the amounts wait for wf_revisar_fila, when the whole row is known.
            const std::optional<rt::Decimal> d = rt::Decimal::parse(texto);
            if (d && d->sign() < 0) {
                is_mensaje_de_error = QStringLiteral("El importe no puede ser negativo");
                return rt::Value(1);
            }
        }
        // toLongLong gives 0 for text that is no whole number, so "12.5" is refused just as 0 is.
        if (columna == QLatin1String("vida_util_meses") && !texto.isEmpty() &&
            texto.toLongLong() <= 0) {
            is_mensaje_de_error = QStringLiteral("La vida útil debe ser de uno o más meses");
            return rt::Value(1);
        }
        return rt::Value(0);
    });
}

// Left joins keep the group's row when it lacks an account, so its useful life can still be
// copied. A group that is not found, or a failed read, leaves the asset as it is without a
// message.
void w_activos_fijos::wf_tomar_del_grupo(long fila, const QString& grupo) {
    rt::Transaction* t = transaccion();
    if (!t || grupo.isEmpty() || fila <= 0)
        return;
    rt::Value vida, depreciacion, gasto;
    if (t->selectInto(
            QStringLiteral(
                "select g.vida_util_meses, cd.cuenta, cg.cuenta "
                "from grupos_de_activos_fijos g "
                "left join cuentas_contables cd "
                "on cd.id_cuenta_contable = g.idf_cta_depacumulada "
                "left join cuentas_contables cg on cg.id_cuenta_contable = g.idf_cta_gasto "
                "where g.id_grupo_de_activo_fijo = ? and g.idf_empresa = ?"),
            {rt::Value(grupo), rt::Value(gs_id_empresa)}, {&vida, &depreciacion, &gasto}) != 0)
        return;
    // Only what the user left blank follows the group.
    if (dw_1->getItem(fila, QStringLiteral("vida_util_meses")).isNull() && !vida.isNull())
        dw_1->setItem(fila, QStringLiteral("vida_util_meses"), vida);
    // These columns hold account codes, not keys; the matching keys are looked up when the row is
    // checked for saving.
    if (textoDe(dw_1, fila, QStringLiteral("cta_depacumulada")).isEmpty() && !depreciacion.isNull())
        dw_1->setItem(fila, QStringLiteral("cta_depacumulada"), depreciacion);
    if (textoDe(dw_1, fila, QStringLiteral("cta_gasto")).isEmpty() && !gasto.isNull())
        dw_1->setItem(fila, QStringLiteral("cta_gasto"), gasto);
}

// Returns the first problem as text, or empty text when the row is good. Nothing is written to the
// list here: what must be set goes into cambios, which is complete only when no problem is
// returned.
QString w_activos_fijos::wf_revisar_fila(long fila, QList<QPair<QString, rt::Value>>& cambios) {
    rt::Transaction* t = transaccion();
    const QString codigo = textoDe(dw_1, fila, QStringLiteral("codigo_de_activo"));
    if (codigo.isEmpty())
        return QStringLiteral("Escriba el código del activo de la fila %1").arg(fila);
    // The code is compared with every row in the list, including unchanged ones that are not
    // checked themselves.
    for (long r = 1; r <= dw_1->rowCount(); ++r)
        if (r != fila && textoDe(dw_1, r, QStringLiteral("codigo_de_activo")) == codigo)
            return QStringLiteral("El código de activo %1 está repetido").arg(codigo);
    if (textoDe(dw_1, fila, QStringLiteral("nombre")).isEmpty())
        return QStringLiteral("Escriba la descripción del activo %1").arg(codigo);
    const rt::Value compra = dw_1->getItem(fila, QStringLiteral("fecha_de_adquisicion"));
    if (compra.isNull())
        return QStringLiteral("Escriba la fecha de compra del activo %1").arg(codigo);
    const rt::Value baja = dw_1->getItem(fila, QStringLiteral("fecha_de_baja"));
    // Disposal on the day of purchase is accepted.
    if (!baja.isNull() && baja.toDate() < compra.toDate())
        return QStringLiteral("La fecha de baja del activo %1 es anterior a su fecha de compra")
            .arg(codigo);
    const rt::Value costo_v = dw_1->getItem(fila, QStringLiteral("valor_de_adquisicion"));
    if (costo_v.isNull())
        return QStringLiteral("Escriba el costo del activo %1").arg(codigo);
    const rt::Decimal costo = costo_v.toDecimal();
    if (costo.sign() < 0)
        return QStringLiteral("El costo del activo %1 no puede ser negativo").arg(codigo);
    const rt::Value residual_v = dw_1->getItem(fila, QStringLiteral("valor_residual"));
    const rt::Decimal residual = residual_v.isNull() ? rt::Decimal() : residual_v.toDecimal();
    // Both ends are allowed: a residual value of zero or equal to the cost passes.
    if (residual.sign() < 0 || costo.sub(residual).value_or(rt::Decimal()).sign() < 0)
        return QStringLiteral("El valor residual del activo %1 debe estar entre cero y su costo")
            .arg(codigo);
    const rt::Value inicial_v = dw_1->getItem(fila, QStringLiteral("depreciacion_inicial"));
    const rt::Decimal inicial = inicial_v.isNull() ? rt::Decimal() : inicial_v.toDecimal();
    const rt::Decimal depreciable = costo.sub(residual).value_or(rt::Decimal());
    // With a cost of 1000 and a residual value of 100, the initial depreciation may be at most
    // 900.
    if (inicial.sign() < 0 || depreciable.sub(inicial).value_or(rt::Decimal()).sign() < 0)
        return QStringLiteral("La depreciación inicial del activo %1 debe estar entre cero y su "
                              "costo menos el valor residual")
            .arg(codigo);
    const rt::Value vida = dw_1->getItem(fila, QStringLiteral("vida_util_meses"));
    if (vida.isNull() || vida.toLongLong() <= 0)
        return QStringLiteral("La vida útil del activo %1 debe ser de uno o más meses").arg(codigo);

    // Each entry gives the column with the typed code, the column that stores the key, and the
    // words for the message. Those words have accents, hence fromUtf8 for them alone.
    static const char* const kCuentas[][3] = {
        {"cta_depacumulada", "idf_cta_depacumulada", "de depreciación acumulada"},
        {"cta_gasto", "idf_cta_gasto", "de gasto"}};
    for (const auto& c : kCuentas) {
        const QString cuenta = textoDe(dw_1, fila, QString::fromLatin1(c[0]));
        if (cuenta.isEmpty())
            return QStringLiteral("Escriba la cuenta %1 del activo %2")
                .arg(QString::fromUtf8(c[2]), codigo);
        const QString id = maestros::cuenta_de_detalle(t, cuenta);
        // The failed look-up must be tested first: its null text is also empty and would otherwise
        // be reported as an account that does not exist.
        if (id.isNull())
            return QStringLiteral("No se pudo buscar la cuenta %1:\r\n%2")
                .arg(cuenta, t->sqlErrText());
        if (id.isEmpty())
            return QStringLiteral("La cuenta %1 %2 del activo %3 no existe en la empresa o no es "
                                  "de detalle")
                .arg(QString::fromUtf8(c[2]), cuenta, codigo);
        if (textoDe(dw_1, fila, QString::fromLatin1(c[1])) != id)
            cambios.append({QString::fromLatin1(c[1]), rt::Value(id)});
    }
    // Comes after the other checks, so a row that fails them draws no key. Keys drawn for earlier
    // rows are still dropped if a later row is refused.
    if (dw_1->getItemStatus(fila, 0) == rt::ItemStatus::NewModified &&
        textoDe(dw_1, fila, QStringLiteral("id_activo_fijo")).isEmpty()) {
        const QString llave = f_nueva_llave(t);
        if (llave.isEmpty())
            return QStringLiteral("No se pudo obtener una llave nueva:\r\n%1").arg(t->sqlErrText());
        cambios.append({QStringLiteral("id_activo_fijo"), rt::Value(llave)});
        cambios.append({QStringLiteral("idf_empresa"), rt::Value(gs_id_empresa)});
    }
    // Stores the code without surrounding blanks, the same form the duplicate check compared.
    cambios.append({QStringLiteral("codigo_de_activo"), rt::Value(codigo)});
    return QString();
}

int w_activos_fijos::wf_salvar() {
    // Moves the text still being edited into the row; without this the checks would see the old
    // value.
    if (dw_1->acceptText() == -1)
        return -1;
    // wf_revisar_fila uses the transaction without testing it, so it has to exist by now.
    if (!transaccion())
        return -1;
    // First everything is checked, then written: a refusal leaves the list as it was typed.
    QList<QPair<long, QList<QPair<QString, rt::Value>>>> pendientes;
    for (long fila = 1; fila <= dw_1->rowCount(); ++fila) {
        // Rows left untouched, including a blank one just inserted, are not checked and cannot
        // block the save.
        if (!maestros::fila_cambiada(dw_1, fila))
            continue;
        QList<QPair<QString, rt::Value>> cambios;
        const QString problema = wf_revisar_fila(fila, cambios);
        if (!problema.isEmpty()) {
            wf_ir_a_fila(fila);
            f_mensaje(QStringLiteral("Error al guardar"), problema, 1, 0, 1);
            return -1;
        }
        pendientes.append({fila, cambios});
    }
    // Row numbers gathered above still hold, since no row is added or removed in between.
    for (const auto& p : pendientes)
        for (const auto& c : p.second)
            dw_1->setItem(p.first, c.first, c.second);
    return wf_salvar_dw(dw_1);
}
