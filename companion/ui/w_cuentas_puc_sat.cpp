/*
 * Edits two lists in one window: the PUC codes in dw_1 and, in dw_cuentas, the working company's
 * accounts with the code each maps to. Entries are checked as they are typed and changed rows
 * again in wf_salvar, both times through wf_fila_de_codigo, which searches the upper list in
 * memory, so a code can be used below before it has been saved. Saving writes the upper list, then
 * the lower one, and clears the change flags of both after wf_confirmar succeeds.
 */
#include "companion/ui/w_cuentas_puc_sat.h"

#include <QTabWidget>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "controls/vo_barra_de_botones.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/units.h"

namespace {
const QString kTitulo = QStringLiteral("Cuentas PUC de la SAT");

// Null and blank both come back as an empty string, so callers test isEmpty() alone, and codes
// compare without outer spaces.
QString textoDe(rt::DataWindow* dw, long fila, const QString& columna) {
    const rt::Value v = dw->store().getItemString(fila, columna);
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Column 0 asks for the status of the whole row. A row inserted but never filled in has status New
// and does not count as changed.
bool filaCambiada(rt::DataWindow* dw, long fila) {
    const rt::ItemStatus s = dw->getItemStatus(fila, 0);
    return s == rt::ItemStatus::NewModified || s == rt::ItemStatus::DataModified;
}

// Codes travel into look-ups and exports: digits, letters, point and dash only.
bool codigoAceptable(const QString& codigo) {
    if (codigo.isEmpty())
        return false;
    // isLetterOrNumber() takes any Unicode letter or digit: "11.05-A" passes, "11 05" fails on the
    // space.
    for (const QChar c : codigo)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-')))
            return false;
    return true;
}
} // namespace

w_cuentas_puc_sat::w_cuentas_puc_sat() {
    setClassName(QStringLiteral("w_cuentas_puc_sat"));
    setTitle(kTitulo);
    dw_1->setDataObject(QStringLiteral("d_w_cuentas_puc_sat"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_cuentas = new rt::DataWindow(tabpage_1);
    dw_cuentas->widget()->setObjectName(QStringLiteral("dw_cuentas"));
    dw_cuentas->setDataObject(QStringLiteral("d_w_cuentas_puc_sat_cuentas"));
    dw_1->widget()->setGeometry(5, 5, 600, 220);
    dw_cuentas->widget()->setGeometry(5, 235, 600, 220);
    // tab_1 tall enough for both lists: its page holds them whole.
    wf_colocar_tab(3000, 2100);

    extend(QStringLiteral("open"), [this](const rt::Args&) {
        wf_configurar_dw(dw_1, QStringLiteral("codigo_puc"));
        wf_configurar_columnas(QStringLiteral("codigo_puc"), QStringLiteral("nombre"));
        wf_configurar_mensajes(QStringLiteral("la cuenta PUC"), QStringLiteral("codigo_puc"));
        return rt::Value();
    });
    // The lower list copies the width of the upper one and keeps its own height. While
    // wf_dimensionar is changing sizes, the flag makes this step do nothing.
    on(QStringLiteral("resize"), [this](const rt::Args&) {
        if (ib_dimensionando)
            return rt::Value();
        dw_cuentas->widget()->resize(dw_1->widget()->width(), dw_cuentas->widget()->height());
        return rt::Value();
    });

    // The mapping below counts as a pending change too when the window closes.
    on(QStringLiteral("closequery"), [this](const rt::Args&) {
        // Text still being typed is accepted first so that the change counts below see it.
        // Returning 1 keeps the window open, 0 lets it close.
        if (dw_1->acceptText() == -1 || dw_cuentas->acceptText() == -1)
            return rt::Value(1);
        if (!wf_hay_cambios() && dw_cuentas->modifiedCount() == 0)
            return rt::Value(0);
        const int r =
            f_mensaje(QStringLiteral("Cambios sin guardar"),
                      QStringLiteral("¿Desea guardar los cambios antes de cerrar?"), 3, 5, 1);
        // Yes closes if the save succeeded, No closes without saving, and any other answer keeps
        // the window open.
        if (r == 1)
            return rt::Value(wf_salvar() == 1 ? 0 : 1);
        return rt::Value(r == 2 ? 0 : 1);
    });
    dw_1->extend(QStringLiteral("constructor"), [this](const rt::Args&) {
        dw_cuentas->setTransObject(transaccion());
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_recuperar_filas"), [this](const rt::Args&) {
        dw_1->retrieve();
        dw_cuentas->retrieve({rt::Value(gs_id_empresa)});
        return rt::Value();
    });
    dw_1->extend(QStringLiteral("itemchanged"), [this](const rt::Args& a) {
        if (dw_1->getColumnName() != QLatin1String("codigo_puc"))
            return rt::Value(0);
        const long fila = a.empty() ? dw_1->getRow() : long(a[0].toLongLong());
        const QString codigo = (a.size() > 2 ? a[2].toString() : dw_1->getText()).trimmed();
        if (!codigoAceptable(codigo)) {
            is_mensaje_de_error = QStringLiteral(
                "El código PUC solo puede tener letras, números, punto y guion, sin espacios");
            return rt::Value(1);
        }
        // The row being edited is left out of the search, otherwise typing its own code again
        // would be reported as a duplicate.
        if (wf_fila_de_codigo(codigo, fila) > 0) {
            is_mensaje_de_error = QStringLiteral("El código PUC %1 ya existe").arg(codigo);
            return rt::Value(1);
        }
        return rt::Value(0);
    });
    dw_1->on(QStringLiteral("ue_borrar_fila"), [this](const rt::Args&) {
        const long fila = dw_1->getRow();
        if (fila <= 0 || fila > dw_1->rowCount())
            return rt::Value(0);
        const QString codigo = textoDe(dw_1, fila, QStringLiteral("codigo_puc"));
        long usos = 0;
        // Counts mappings in the list as it stands on screen, so one chosen but not yet saved also
        // blocks the deletion.
        for (long r = 1; r <= dw_cuentas->rowCount(); ++r)
            if (!codigo.isEmpty() && textoDe(dw_cuentas, r, QStringLiteral("codigo_puc")) == codigo)
                ++usos;
        // Other companies' accounts may map to it too.
        rt::Transaction* t = transaccion();
        rt::Value otras;
        // The working company is excluded because its accounts were counted above. With 2 rows in
        // the list and 3 accounts in other companies, usos reaches 5 and the row stays; a row
        // without a code skips both counts.
        if (!codigo.isEmpty() && t &&
            t->selectInto(QStringLiteral("select count(*) from cuentas_contables "
                                         "where codigo_puc = ? and idf_empresa <> ?"),
                          {rt::Value(codigo), rt::Value(gs_id_empresa)}, {&otras}) == 0)
            usos += long(otras.toLongLong());
        if (usos > 0) {
            f_mensaje(kTitulo,
                      QStringLiteral("No puede eliminar la cuenta PUC %1 porque hay cuentas "
                                     "contables asociadas a ella")
                          .arg(codigo),
                      1, 0, 1);
            return rt::Value(0);
        }
        return rt::Value(wf_borrar_fila());
    });

    dw_cuentas->on(QStringLiteral("itemchanged"), [this](const rt::Args& a) {
        const QString codigo = (a.size() > 2 ? a[2].toString() : dw_cuentas->getText()).trimmed();
        // An empty code is allowed and leaves the account without a mapping. No row has number 0,
        // so passing it searches the whole upper list.
        if (!codigo.isEmpty() && wf_fila_de_codigo(codigo, 0) <= 0) {
            f_mensaje(kTitulo, QStringLiteral("El código PUC %1 no existe en la lista").arg(codigo),
                      1, 0, 1);
            return rt::Value(1);
        }
        return rt::Value(0);
    });
    // itemchanged has already told the user what is wrong, so 1 rejects the value without a second
    // message.
    dw_cuentas->on(QStringLiteral("itemerror"), [](const rt::Args&) { return rt::Value(1); });
}

// Returns the first matching row, counted from 1, or 0 if there is none. The comparison is
// case-sensitive, and an empty codigo would match a row with no code, so callers test for that
// first.
long w_cuentas_puc_sat::wf_fila_de_codigo(const QString& codigo, long excepto) const {
    for (long r = 1; r <= dw_1->rowCount(); ++r)
        if (r != excepto && textoDe(dw_1, r, QStringLiteral("codigo_puc")) == codigo)
            return r;
    return 0;
}

void w_cuentas_puc_sat::wf_dimensionar() {
    ib_dimensionando = true;
    const int alto_barra = rt::pixelsToUnitsY(uo_barra->widget()->height());
    resize(ii_margen_horizontal + rt::pixelsToUnitsX(tab_1->width()) + 10,
           ii_margen_vertical + rt::pixelsToUnitsY(tab_1->height()) + alto_barra + 45);
    dw_1->widget()->move(5, 5);
    const int ancho = rt::pixelsToUnitsX(tabpage_1->width()) - ii_margen_horizontal - 10;
    dw_1->widget()->resize(std::max(0, rt::unitsToPixelsX(ancho)), dw_1->widget()->height());
    ib_dimensionando = false;
}

int w_cuentas_puc_sat::wf_salvar() {
    if (dw_1->acceptText() == -1 || dw_cuentas->acceptText() == -1)
        return -1;
    QString problema;
    long fila_mala = 0;
    // Stops at the first problem. fila_mala is set before the checks, so it names the row to show
    // when one fails.
    for (long fila = 1; fila <= dw_1->rowCount() && problema.isEmpty(); ++fila) {
        if (!filaCambiada(dw_1, fila))
            continue;
        const QString codigo = textoDe(dw_1, fila, QStringLiteral("codigo_puc"));
        fila_mala = fila;
        if (codigo.isEmpty())
            problema = QStringLiteral("Escriba el código PUC de la fila %1").arg(fila);
        else if (!codigoAceptable(codigo))
            problema = QStringLiteral("El código PUC %1 no es válido").arg(codigo);
        else if (wf_fila_de_codigo(codigo, fila) > 0)
            problema = QStringLiteral("El código PUC %1 ya existe").arg(codigo);
        else if (textoDe(dw_1, fila, QStringLiteral("nombre")).isEmpty())
            problema = QStringLiteral("Escriba el nombre de la cuenta PUC %1").arg(codigo);
        else {
            const rt::Value nivel = dw_1->getItem(fila, QStringLiteral("nivel"));
            if (!nivel.isNull() && nivel.toLongLong() < 1)
                problema =
                    QStringLiteral("El nivel de la cuenta PUC %1 debe ser 1 o mayor").arg(codigo);
        }
        // Writes the trimmed code back, so that what is stored equals what the duplicate check
        // compared.
        if (problema.isEmpty())
            dw_1->setItem(fila, QStringLiteral("codigo_puc"), rt::Value(codigo));
    }
    if (problema.isEmpty()) {
        // fila_mala still holds the last changed row of the upper list, say 4. Without the reset,
        // a problem in the lower list would send wf_ir_a_fila to that unrelated row.
        fila_mala = 0;
        for (long fila = 1; fila <= dw_cuentas->rowCount() && problema.isEmpty(); ++fila) {
            if (!filaCambiada(dw_cuentas, fila))
                continue;
            const QString codigo = textoDe(dw_cuentas, fila, QStringLiteral("codigo_puc"));
            if (codigo.isEmpty())
                dw_cuentas->setItem(fila, QStringLiteral("codigo_puc"),
                                    rt::Value::null(rt::Value::Type::String));
            else if (wf_fila_de_codigo(codigo, 0) <= 0)
                problema = QStringLiteral("La cuenta %1 usa el código PUC %2, que no existe")
                               .arg(textoDe(dw_cuentas, fila, QStringLiteral("cuenta")), codigo);
        }
    }
    if (!problema.isEmpty()) {
        if (fila_mala > 0)
            wf_ir_a_fila(fila_mala);
        f_mensaje(QStringLiteral("Error al guardar"), problema, 1, 0, 1);
        return -1;
    }
    rt::Transaction* t = transaccion();
    if (!t)
        return -1;
    // The upper list goes first so that a new code is written before the accounts that use it. The
    // second false keeps the change flags, and a failure in either list rolls back both.
    if (dw_1->update(false, false) != 1 || dw_cuentas->update(false, false) != 1) {
        t->rollback();
        return -1;
    }
    if (wf_confirmar(t) != 1)
        return -1;
    dw_1->resetUpdate();
    dw_cuentas->resetUpdate();
    return 1;
}
