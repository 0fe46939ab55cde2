/*
 * Lists the company's months in dw_1 and turns them from open ("S") to closed ("N") or back,
 * keeping the stored balances in step with the state. The button and a typed state both end in
 * ue_Cambiar, which rereads the list through wf_estado_vigente and then runs wf_cerrar_periodo or
 * wf_abrir_periodo on the current row. A close goes month by month: locks, balances computed into
 * the hidden dw_2, then wf_guardar writes both and commits. A reopening covers its whole range in
 * one commit. Failures go through wf_deshacer, and is_error_bd carries the error text between the
 * steps.
 */
#include "periods/w_proceso_abrir_cerrar_periodos.h"

#include <functional>

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/temas_de_ayuda.h"
#include "companion/core/periodos.h"
#include "controls/vo_botones.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/help.h"
#include "runtime/ui/units.h"

namespace {
const QString kPeriodo = QStringLiteral("periodo_abierto");
const QString kId = QStringLiteral("id_periodo_mensual");
const QString kTituloCierre = QStringLiteral("Cerrar el periodo...");
const QString kTituloApertura = QStringLiteral("Abrir un mes para operación...");

// The month's movements per account from its movement totals, folded first into one row per
// account in the close's own transaction (a save's uncommitted rows are left to it).
const QString kPlegar = QStringLiteral("execute procedure sp_plegar_movimientos(null, ?)");
// wf_calcular_saldos reads these columns by position: account, debits, credits. The grouping
// yields one row per account, so an account enters dw_2 once from this query.
const QString kMovimientos =
    QStringLiteral("select idf_cuenta_contable, sum(debe), sum(haber) from movimientos_de_cuentas "
                   "where idf_periodo_mensual = ? group by idf_cuenta_contable");
const QString kSaldosAnteriores = QStringLiteral(
    "select idf_cuenta_contable, saldo from saldos_mensuales where idf_periodo_mensual = ?");
// Takes every row of the month, so it must run before the new balances are written, or it would
// delete those too.
const QString kBorrarSaldos =
    QStringLiteral("delete from saldos_mensuales where idf_periodo_mensual = ?");
// The close read the month's lines in its own transaction, those written there included: the
// commit's check of the months written into has nothing to refuse for this one.
const QString kLeidoPorElCierre =
    QStringLiteral("delete from periodos_escritos where idf_periodo_mensual = ?");
const QString kAyuda = QStringLiteral(
    "Elija un período y pulse «Cambiar el estado» (o escriba N en «Abierto» para cerrarlo, S "
    "para abrirlo)");

QString texto(rt::DataWindow* dw, long fila, const QString& columna) {
    return dw->store().getItemString(fila, columna).toString();
}
} // namespace

w_proceso_abrir_cerrar_periodos::w_proceso_abrir_cerrar_periodos() : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_proceso_abrir_cerrar_periodos"));
    setTitle(QStringLiteral("Abrir o cerrar un período mensual"));
    QWidget* w = widget();
    auto* layout = new QVBoxLayout(w);

    st_mensaje = new QLabel(kAyuda, w);
    st_mensaje->setWordWrap(true);
    st_mensaje->setObjectName(QStringLiteral("st_mensaje"));
    layout->addWidget(st_mensaje);

    uo_1 = new vo_botones(this, w);
    uo_1->setObjectName(QStringLiteral("uo_1"));
    uo_1->uf_preparar_botones(false);
    // The event names given to the buttons are the ones handled below with on(); renaming one
    // means renaming both.
    uo_1->uf_definir_boton(1, QStringLiteral("controles\\cambiar_estado.svg"), QString(),
                           QStringLiteral("ue_Cambiar"), QStringLiteral("Cambiar el estado"));
    uo_1->uf_definir_boton(6, QStringLiteral("controles\\help.svg"), QString(),
                           QStringLiteral("ue_ayuda"), QStringLiteral("Ayuda"));
    if (uo_1->widget())
        layout->addWidget(uo_1->widget());

    // A hidden working buffer: wf_calcular_saldos fills it with the balances of one month and
    // wf_guardar stores them.
    dw_2 = new rt::DataWindow(w);
    dw_2->widget()->setObjectName(QStringLiteral("dw_2"));
    dw_2->setDataObject(QStringLiteral("d_w_proceso_abrir_cerrar_periodos_saldos"));
    dw_2->widget()->setVisible(false);

    dw_1 = new rt::DataWindow(w);
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_w_proceso_abrir_cerrar_periodos"));
    layout->addWidget(dw_1->widget(), 1);
    w->resize(rt::unitsToPixelsX(1500), rt::unitsToPixelsY(1800));

    // The database's text is shown once, with what became of the month.
    for (rt::DataWindow* dw : {dw_1, dw_2}) {
        // The text is kept because the event runs inside update(), while wf_guardar reports the
        // failure after update() has returned.
        dw->on(QStringLiteral("dberror"), [this](const rt::Args& a) {
            is_error_bd = a.size() > 1 ? a[1].toString() : QString();
            return rt::Value(1);
        });
    }
    // The close is posted, so the window goes away after the key event has ended and not in the
    // middle of it.
    auto ctrlQ = [this](const rt::Args& a) {
        if (f_es_ctrl_q(a))
            postEvent(QStringLiteral("ue_cerrar"));
        return rt::Value();
    };
    on(QStringLiteral("key"), ctrlQ);
    dw_1->on(QStringLiteral("key"), ctrlQ);

    on(QStringLiteral("open"), [this](const rt::Args&) {
        // Without a company dw_1 gets no transaction and no rows. The close handler tests for that
        // transaction before it commits.
        dw_2->setTransObject(transaccion());
        if (gs_id_empresa.isEmpty())
            return rt::Value();
        dw_1->setTransObject(transaccion());
        wf_recuperar(0);
        dw_1->setFocus();
        dw_1->modify(QStringLiteral("datawindow.color='%1'").arg(gl_color_fondo));
        return rt::Value();
    });
    on(QStringLiteral("ue_Cambiar"), [this](const rt::Args&) {
        // Row and state are taken before wf_estado_vigente retrieves the list, which can move the
        // month to another row. That method puts the cursor back on the month, and both actions
        // start from getRow().
        const long fila = dw_1->getRow();
        if (fila <= 0)
            return rt::Value();
        // The action follows the state the user saw; another station may have changed it.
        const QString visto = texto(dw_1, fila, kPeriodo);
        if (!wf_estado_vigente(fila, visto))
            return rt::Value();
        if (visto == QLatin1String("S"))
            wf_cerrar_periodo();
        else
            wf_abrir_periodo();
        return rt::Value();
    });
    // Typing the state runs the same close or reopening, with its questions; the typed value
    // itself is never stored, so no month is "N" without its balances.
    dw_1->on(QStringLiteral("itemchanged"), [this](const rt::Args& a) {
        const long fila = a.size() > 0 ? long(a[0].toLongLong()) : 0;
        const QString columna = a.size() > 1 ? a[1].toString().toLower() : QString();
        const QString dato = a.size() > 2 ? a[2].toString().trimmed().toUpper() : QString();
        if (fila <= 0 || columna != kPeriodo)
            return rt::Value(2);
        const QString visto = texto(dw_1, fila, kPeriodo);
        // Only a real change of state counts. Typing " n " on a month in "S" is trimmed and raised
        // to "N" and starts the close; typing "S" on that same month does nothing.
        const bool cerrar = dato == QLatin1String("N") && visto == QLatin1String("S");
        const bool abrir = dato == QLatin1String("S") && visto != QLatin1String("S");
        if (cerrar || abrir) {
            // The action retrieves the list, so it waits until the edit event that is still using
            // the row has ended. By then the window may be gone or the list shorter, hence the
            // guarded pointer and the row check.
            QPointer<rt::Object> self(this);
            post([this, self, fila] {
                if (!self || fila > dw_1->rowCount())
                    return;
                dw_1->setRow(fila);
                triggerEvent(QStringLiteral("ue_Cambiar"));
            });
        }
        return rt::Value(2);
    });
    on(QStringLiteral("ue_ayuda"), [this](const rt::Args&) {
        rt::showHelp(gs_archivo_ayuda, rt::HelpKind::Topic,
                     f_tema_de_ayuda(className(), ii_topico_de_ayuda));
        return rt::Value();
    });
    on(QStringLiteral("ue_cerrar"), [this](const rt::Args&) {
        rt::close(this);
        return rt::Value();
    });
    on(QStringLiteral("close"), [this](const rt::Args&) {
        // Every action commits by itself, the states with their balances; what is still
        // pending (another window's work on the shared transaction) is committed, as the close
        // always did. The list itself is never saved here: a state is only changed by the
        // close or the reopening.
        if (rt::Transaction* t = transaccion(); t && dw_1->store().transObject()) {
            if (!t->commit()) {
                // Read before the rollback, which is another operation on the same transaction and
                // could replace the text.
                const QString error = f_texto_del_error(t->sqlErrText());
                t->rollback();
                f_mensaje(QStringLiteral("Abrir o cerrar un período mensual"),
                          QStringLiteral("No se guardaron los cambios pendientes:\r\n") + error,
                          1, 0, 1);
            }
        }
        return rt::Value();
    });
}

rt::Transaction* w_proceso_abrir_cerrar_periodos::transaccion() const {
    return f_transaccion_principal();
}

// Guards both actions against a stale list. If the user saw "S" and the fresh list says "N", the
// answer is false and nothing is started; a month that has left the list is answered the same way.
bool w_proceso_abrir_cerrar_periodos::wf_estado_vigente(long fila, const QString& visto) {
    // The month is remembered by its id because the row number means nothing once the list has
    // been retrieved again.
    const QString id = texto(dw_1, fila, kId);
    const QString nombre = texto(dw_1, fila, QStringLiteral("nombre"));
    wf_recuperar(0);
    long actual = 0;
    for (long i = 1; i <= dw_1->rowCount() && actual == 0; ++i)
        if (texto(dw_1, i, kId) == id)
            actual = i;
    // The cursor moves to the month even when its state differs, so the user sees the new state at
    // once.
    if (actual > 0) {
        dw_1->setRow(actual);
        dw_1->scrollToRow(actual);
    }
    if (actual > 0 && texto(dw_1, actual, kPeriodo) == visto)
        return true;
    f_mensaje(QStringLiteral("Abrir o cerrar un período mensual"),
              QStringLiteral("Otra estación cambió el período ") + nombre +
                  QStringLiteral(" mientras lo veía. La lista muestra ahora los estados "
                                 "vigentes; elija de nuevo."));
    return false;
}

void w_proceso_abrir_cerrar_periodos::wf_recuperar(long fila) {
    dw_1->retrieve({rt::Value(gs_id_empresa)});
    // A row of 0, or one past the end of the new list, leaves the cursor where the retrieve put
    // it.
    if (fila > 0 && fila <= dw_1->rowCount()) {
        dw_1->setRow(fila);
        dw_1->scrollToRow(fila);
    }
}

bool w_proceso_abrir_cerrar_periodos::wf_borrar_saldos(const QString& id_mes) {
    rt::Transaction* t = transaccion();
    // A month without stored balances answers 100: nothing to delete is no failure.
    if (t->execute(kBorrarSaldos, {rt::Value(id_mes)}) < 0) {
        is_error_bd = t->sqlErrText();
        return false;
    }
    return true;
}

// Undoes the current transaction only: if months 3 and 4 were committed and month 5 fails, 3 and 4
// stay closed. The rollback comes before the retrieve, since this transaction would otherwise read
// back its own unsaved changes.
void w_proceso_abrir_cerrar_periodos::wf_deshacer(const QString& titulo, const QString& texto) {
    const long fila = dw_1->getRow();
    if (rt::Transaction* t = transaccion())
        t->rollback();
    dw_2->reset();
    wf_recuperar(fila);
    f_mensaje(titulo,
              QStringLiteral("No se guardó ningún cambio de este período:\r\n") +
                  f_texto_del_error(texto),
              1, 0, 1);
}

// The caller has already deleted the old balances in this same transaction, so the commit here
// makes the deletion, the states and the new balances take effect together.
int w_proceso_abrir_cerrar_periodos::wf_guardar(rt::DataWindow* saldos, const QString& titulo) {
    rt::Transaction* t = transaccion();
    // Cleared so that a text left by an earlier failure is not shown for this one.
    is_error_bd.clear();
    if (dw_1->update(false, false) != 1) {
        wf_deshacer(titulo, is_error_bd);
        return -1;
    }
    if (saldos && saldos->update(false, false) != 1) {
        wf_deshacer(titulo, is_error_bd);
        return -1;
    }
    if (!t->commit()) {
        wf_deshacer(titulo, t->sqlErrText());
        return -1;
    }
    // The change flags are cleared by hand after the commit. Clearing them during update() would
    // mark rows as stored that a failed commit then takes back.
    dw_1->resetUpdate();
    if (saldos)
        saldos->resetUpdate();
    return 1;
}

// Works on every row from the current one to the end of the list, across years. With 12 rows and
// the cursor on 10, rows 10, 11 and 12 lose their balances and end in "S".
int w_proceso_abrir_cerrar_periodos::wf_abrir_periodo() {
    const long r = dw_1->getRow();
    if (r <= 0)
        return 0;
    if (gs_usuario.toLower() != QLatin1String("admin")) {
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("Se requiere que el usuario administrador (admin) abra los "
                                 "periodos y no puede permitirlo a [") +
                      gs_usuario + QStringLiteral("]"));
        return -1;
    }
    if (f_mensaje(kTituloApertura,
                  QStringLiteral("¿Está seguro que desea abrir el período y TODOS los posteriores ?"),
                  3, 4, 2) == 2)
        return -1;
    for (long i = r; i <= dw_1->rowCount(); ++i) {
        // Runs for months already open too, where it normally finds nothing to delete.
        if (!wf_borrar_saldos(texto(dw_1, i, kId))) {
            wf_deshacer(kTituloApertura, is_error_bd);
            return -1;
        }
        // Rows already in "S" are left untouched, so the update has no change to write for them.
        if (texto(dw_1, i, kPeriodo) != QLatin1String("S"))
            dw_1->setItem(i, kPeriodo, rt::Value(QStringLiteral("S")));
    }
    // Committed at once: a rollback elsewhere must not bring back the balances of months the
    // list already shows open.
    return wf_guardar(nullptr, kTituloApertura);
}

// Relies on the list being in chronological order: row i - 1 is taken as the month before row i.
// The current row must stay on the chosen month during the loop, because wf_cerrar_mes reads it
// again.
int w_proceso_abrir_cerrar_periodos::wf_cerrar_periodo() {
    const long r = dw_1->getRow();
    if (r <= 0)
        return 0;
    if (f_mensaje(kTituloCierre, QStringLiteral("¿Está seguro que desea cerrar el período?"), 0, 4,
                  2) == 2)
        return 0;
    long s = r;
    if (r > 1 && texto(dw_1, r - 1, kPeriodo) == QLatin1String("S")) {
        if (f_mensaje(QStringLiteral("Problema..."),
                      QStringLiteral("Los periodos previos no están cerrados. ¿Quiere cerrar los "
                                     "periodos previos?"),
                      3, 4, 2) == 2)
            return -1;
        // Walks back to the nearest closed month and starts just after it. With rows 1 and 2 in
        // "N", 3 and 4 in "S" and row 5 chosen, k stops at 2 and s is 3, so 3, 4 and 5 are closed
        // in that order. With no closed month k reaches 0 and s is 1.
        long k = r - 1;
        while (k > 0 && texto(dw_1, k, kPeriodo) != QLatin1String("N"))
            --k;
        s = k + 1;
    }
    rt::Transaction* t = transaccion();
    for (long i = s; i <= r; ++i) {
        // Drops the rows of the month closed in the previous pass; dw_2 must hold one month at a
        // time.
        dw_2->reset();
        const QString id = texto(dw_1, i, kId);
        const QString nombre = texto(dw_1, i, QStringLiteral("nombre"));
        st_mensaje->setText(QStringLiteral("Cerrando ") + nombre);
        st_mensaje->repaint();
        const QString anterior = i - 1 > 0 ? texto(dw_1, i - 1, kId) : QString();
        // The locks of the month before and of the month first, then their states as
        // committed: another station's reopening, close or save into the month waits for this
        // commit or is refused, and nothing it committed before is missed by the sums below.
        const QString estado_anterior = anterior.isEmpty() ? QStringLiteral("N")
                                                           : f_bloquear_periodo(anterior);
        // An empty answer means the lock or the read failed. The first row has no month before it
        // and takes "N" above, which lets it pass the check on the previous month.
        const QString estado = estado_anterior.isEmpty() ? QString() : f_bloquear_periodo(id);
        if (estado.isEmpty()) {
            wf_deshacer(kTituloCierre, t ? t->sqlErrText() : QString());
            return -1;
        }
        if (estado == QLatin1String("N")) {
            wf_deshacer(kTituloCierre, QStringLiteral("El período ") + nombre +
                                           QStringLiteral(" ya fue cerrado en otra estación."));
            return -1;
        }
        if (estado_anterior != QLatin1String("N")) {
            wf_deshacer(kTituloCierre,
                        QStringLiteral("El período anterior, ") +
                            texto(dw_1, i - 1, QStringLiteral("nombre")) +
                            QStringLiteral(", no está cerrado (otra estación lo abrió). Ciérrelo "
                                           "primero."));
            return -1;
        }
        // An empty text afterwards shows that the failing step left none of its own, and the
        // transaction's text is used instead.
        is_error_bd.clear();
        // The order matters: the mark of written months is deleted only after the sums have been
        // read successfully under the locks taken above.
        if (wf_cerrar_mes(id, anterior) != 1 ||
            t->execute(kLeidoPorElCierre, {rt::Value(id)}) < 0) {
            if (is_error_bd.isEmpty())
                is_error_bd = t->sqlErrText();
            wf_deshacer(kTituloCierre, is_error_bd);
            return -1;
        }
        // Still only in the list's buffer; the database gets it from wf_guardar together with the
        // balances.
        dw_1->setItem(i, kPeriodo, rt::Value(QStringLiteral("N")));
        // One commit per month: its old balances gone, the new ones in and its state "N".
        if (wf_guardar(dw_2, kTituloCierre) != 1)
            return -1;
    }
    st_mensaje->setText(QStringLiteral("Proceso de cierre terminado"));
    return 1;
}

// Leaves its work uncommitted: deletions in the transaction, new balances in dw_2 and states in
// dw_1. The caller must follow with wf_guardar, or with wf_deshacer on -1.
int w_proceso_abrir_cerrar_periodos::wf_cerrar_mes(const QString& id_mes,
                                                   const QString& id_mes_anterior) {
    // The chosen month, not necessarily the one being closed. When 3 to 5 are closed in one run,
    // the loop below starts at 6 in each pass and so does not touch 4 and 5.
    const long r = dw_1->getRow();
    if (!wf_borrar_saldos(id_mes))
        return -1;
    if (wf_calcular_saldos(id_mes, id_mes_anterior) != 1)
        return -1;
    // The later months of the chosen month's year are open; one found closed loses its
    // balances with its state, since an open month keeps none.
    const rt::Value ano = dw_1->store().getItemString(r, QStringLiteral("idf_periodo_anual"));
    for (long j = r + 1; j <= dw_1->rowCount(); ++j) {
        const rt::Value otro = dw_1->store().getItemString(j, QStringLiteral("idf_periodo_anual"));
        // Ends at the first row of another year: after closing March, April to December are
        // visited and the next January is not. A missing year on either side does not end the
        // loop.
        if (!ano.isNull() && !otro.isNull() && ano.toString() != otro.toString())
            break;
        // An open month is skipped, so in a run of several months the later ones are reopened in
        // the first pass and passed over in the next.
        if (texto(dw_1, j, kPeriodo) == QLatin1String("S"))
            continue;
        if (!wf_borrar_saldos(texto(dw_1, j, kId)))
            return -1;
        dw_1->setItem(j, kPeriodo, rt::Value(QStringLiteral("S")));
    }
    return 1;
}

// Builds one row per account in two passes. An account with debits 500 and credits 200 starts at
// 300; a balance of 1000 from the month before raises it to 1300. An account with no movements
// gets a row from the second pass with the carried balance alone.
int w_proceso_abrir_cerrar_periodos::wf_calcular_saldos(const QString& id_mes,
                                                        const QString& id_mes_anterior) {
    rt::Transaction* t = transaccion();
    rt::DataStore& ds = dw_2->store();
    const QString cuenta = QStringLiteral("idf_cuenta_contable");
    const QString saldo = QStringLiteral("saldo");
    dw_2->setRedraw(false);
    // The account's row in dw_2, so each carried balance is found without a search over rows.
    QHash<QString, long> filas;
    // insertRow(0) appends, so the row numbers kept in filas stay valid as long as nothing sorts
    // or deletes rows while dw_2 is being filled.
    auto agregar = [&](const rt::Value& id, const rt::Decimal& debe, const rt::Decimal& haber,
                       const rt::Decimal& monto) {
        const long fila = ds.insertRow(0);
        ds.setItem(fila, QStringLiteral("idf_periodo_mensual"), rt::Value(id_mes));
        ds.setItem(fila, cuenta, id);
        ds.setItem(fila, saldo, rt::Value(monto));
        ds.setItem(fila, QStringLiteral("debe"), rt::Value(debe));
        ds.setItem(fila, QStringLiteral("haber"), rt::Value(haber));
        filas.insert(id.toString(), fila);
    };
    // A null sum or balance counts as a default Decimal, so one empty column does not stop the
    // close.
    auto decimal = [](const rt::Value& v) { return v.isNull() ? rt::Decimal() : v.toDecimal(); };
    // Runs a query and hands each row to the callback, which can stop the reading by returning
    // false after setting is_error_bd. An opened statement is closed on every way out.
    auto leer = [&](const QString& sql, const QString& argumento,
                    const std::function<bool(const std::vector<rt::Value>&)>& fila) {
        rt::Statement st(*t, sql);
        if (st.open({rt::Value(argumento)}) < 0) {
            is_error_bd = t->sqlErrText();
            return false;
        }
        std::vector<rt::Value> valores;
        while (true) {
            const int rc = st.fetch(valores);
            if (rc == 100)
                break;
            if (rc < 0) {
                is_error_bd = t->sqlErrText();
                st.close();
                return false;
            }
            if (!fila(valores)) {
                st.close();
                return false;
            }
        }
        st.close();
        return true;
    };
    bool bien = true;
    if (t->execute(kPlegar, {rt::Value(id_mes)}) < 0) {
        is_error_bd = t->sqlErrText();
        bien = false;
    }
    // The movements must come first, since the second query looks up in filas the rows that the
    // first one added. A failed step skips the ones after it.
    bien = bien &&
           leer(kMovimientos, id_mes,
                [&](const std::vector<rt::Value>& v) {
                    const rt::Decimal debe = decimal(v[1]), haber = decimal(v[2]);
                    const auto monto = debe.sub(haber);
                    // sub() and add() give no value when the result does not fit; the close then
                    // fails with a message and stores no balance for the month.
                    if (!monto) {
                        is_error_bd =
                            QStringLiteral("El saldo de la cuenta excede la capacidad del campo");
                        return false;
                    }
                    agregar(v[0], debe, haber, *monto);
                    return true;
                }) &&
           leer(kSaldosAnteriores, id_mes_anterior, [&](const std::vector<rt::Value>& v) {
               const rt::Value& id = v[0];
               const rt::Decimal monto = decimal(v[1]);
               const auto it = filas.constFind(id.toString());
               if (it == filas.constEnd()) {
                   agregar(id, rt::Decimal(), rt::Decimal(), monto);
                   return true;
               }
               const auto suma = decimal(ds.getItemDecimal(*it, saldo)).add(monto);
               if (!suma) {
                   is_error_bd =
                       QStringLiteral("El saldo de la cuenta excede la capacidad del campo");
                   return false;
               }
               ds.setItem(*it, saldo, rt::Value(*suma));
               return true;
           });
    // Reached on failure too, because the steps above record their result in bien and do not
    // return early; otherwise dw_2 would stay with its redraw off.
    dw_2->setRedraw(true);
    return bien ? 1 : -1;
}
