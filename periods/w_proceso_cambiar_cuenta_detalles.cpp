/*
 * Replaces the account in a set of journal lines, in three separate steps that share dw_1.
 * wf_recuperar asks for the period and the source account and reads the lines into dw_1, the
 * editable list, and dw_2, the copy for comparison. wf_cambiar puts the destination account into
 * the rows of dw_1 in memory, and wf_salvar writes them and commits. After a successful save both
 * lists are emptied and ue_recuperar is posted, which begins the cycle again; cancelling the
 * choice of period closes the window.
 */
#include "periods/w_proceso_cambiar_cuenta_detalles.h"

#include <QVBoxLayout>

#include "companion/core/cuentas_por_codigo.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/temas_de_ayuda.h"
#include "companion/core/periodos.h"
#include "controls/vo_botones.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/help.h"
#include "runtime/ui/units.h"

w_proceso_cambiar_cuenta_detalles::w_proceso_cambiar_cuenta_detalles()
    : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_proceso_cambiar_cuenta_detalles"));
    setTitle(QStringLiteral("Cambiar una cuenta contable a documentos de un periodo"));
    QWidget* w = widget();
    auto* layout = new QVBoxLayout(w);
    // Both lists use the same data object and are retrieved with the same arguments, so their rows
    // can be compared. Edits and saves go through dw_1 alone.
    dw_2 = new rt::DataWindow(w);
    dw_2->widget()->setObjectName(QStringLiteral("dw_2"));
    dw_2->setDataObject(QStringLiteral("d_w_proceso_cambiar_cuenta_detalles"));
    uo_1 = new vo_botones(this, w);
    uo_1->uf_preparar_botones(false);
    uo_1->uf_definir_boton(1, QStringLiteral("controles\\siguiente.svg"), QString(),
                           QStringLiteral("ue_Cambiar"),
                           QStringLiteral("Preguntarme la cuenta destino y cambiar"));
    uo_1->uf_definir_boton(2, QStringLiteral("controles\\salvar.svg"), QString(),
                           QStringLiteral("ue_Salvar"), QStringLiteral("Salvar los resultados"));
    if (uo_1->widget())
        layout->addWidget(uo_1->widget());
    dw_1 = new rt::DataWindow(w);
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_w_proceso_cambiar_cuenta_detalles"));
    layout->addWidget(dw_1->widget(), 1);
    // dw_2 shows the lines as they were read, for comparison.
    layout->addWidget(dw_2->widget(), 1);
    w->resize(rt::unitsToPixelsX(2400), rt::unitsToPixelsY(1800));

    dw_2->setTransObject(f_transaccion_principal());
    if (!gs_id_empresa.isEmpty()) {
        dw_1->setTransObject(f_transaccion_principal());
        for (rt::DataWindow* dw : {dw_1, dw_2})
            dw->modify(QStringLiteral("datawindow.color='%1'").arg(gl_color));
    }

    auto ctrlQ = [this](const rt::Args& a) {
        if (f_es_ctrl_q(a))
            triggerEvent(QStringLiteral("ue_cerrar"));
        return rt::Value();
    };
    on(QStringLiteral("key"), ctrlQ);
    dw_1->on(QStringLiteral("key"), ctrlQ);
    on(QStringLiteral("open"), [this](const rt::Args&) {
        // Posted so the window finishes opening first: wf_recuperar opens further windows and may
        // close this one.
        postEvent(QStringLiteral("ue_recuperar"));
        return rt::Value();
    });
    on(QStringLiteral("ue_recuperar"), [this](const rt::Args&) {
        wf_recuperar();
        return rt::Value();
    });
    // A refused save says why in the user's words (a closed month, another station's lock),
    // once, with the save's own message.
    dw_1->on(QStringLiteral("dberror"), [this](const rt::Args& a) {
        // wf_salvar reads this text after update() has returned, and falls back on the
        // transaction's text when it is empty.
        is_error_bd = a.size() > 1 ? a[1].toString() : QString();
        return rt::Value(1);
    });
    on(QStringLiteral("ue_Cambiar"), [this](const rt::Args&) { return rt::Value(wf_cambiar()); });
    on(QStringLiteral("ue_Salvar"), [this](const rt::Args&) { return rt::Value(wf_salvar()); });
    on(QStringLiteral("ue_cerrar"), [this](const rt::Args&) {
        rt::close(this);
        return rt::Value();
    });
    on(QStringLiteral("ue_ayuda"), [this](const rt::Args&) {
        rt::showHelp(gs_archivo_ayuda, rt::HelpKind::Topic,
                     f_tema_de_ayuda(className(), ii_tema_ayuda));
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_ordenar"), [this](const rt::Args&) {
        // When no sort order is accepted the rows stay as they are. The groups are recalculated
        // after sorting because their breaks depend on the order of the rows.
        if (dw_1->setSort(QString()) < 1)
            return rt::Value();
        dw_1->sort();
        dw_1->groupCalc();
        return rt::Value();
    });
}

// Loops until both choices are made. Cancelling the account goes back to the choice of period,
// while cancelling the period closes the window, so that is the way out of the loop.
void w_proceso_cambiar_cuenta_detalles::wf_recuperar() {
    while (true) {
        rt::WindowPtr selector;
        rt::message().stringParm.clear();
        rt::open(selector, QStringLiteral("w_seleccion_periodo_de_trabajo"), this);
        is_id_periodo_mensual = rt::message().stringParm;
        if (is_id_periodo_mensual.isEmpty()) {
            rt::close(this);
            return;
        }
        rt::WindowPtr cuentas;
        // The message still holds the period's id at this point. Without clearing it, a selector
        // closed without writing an answer would make that id pass for the chosen account.
        rt::message().stringParm.clear();
        rt::openWithParm(cuentas, rt::Value(QStringLiteral("A") + is_id_periodo_mensual),
                         QStringLiteral("w_seleccion_cuenta_del_periodo"), this);
        const QString cuenta = rt::message().stringParm;
        if (cuenta.isEmpty())
            continue;
        dw_1->retrieve({rt::Value(is_id_periodo_mensual), rt::Value(cuenta)});
        dw_2->retrieve({rt::Value(is_id_periodo_mensual), rt::Value(cuenta)});
        dw_1->setFocus();
        return;
    }
}

// Checks the destination completely before touching a row, so a refusal leaves the whole list as
// it was. It can be run again before saving: choosing account A and then B leaves B in every row,
// while dw_2 still shows the account first read.
int w_proceso_cambiar_cuenta_detalles::wf_cambiar() {
    rt::WindowPtr selector;
    rt::message().stringParm.clear();
    rt::openWithParm(selector, rt::Value(QStringLiteral("A")), QStringLiteral("w_seleccion_cuenta"),
                     this);
    const QString codigo = rt::message().stringParm;
    if (codigo.isEmpty())
        return 0;
    // The selector answers with the account's code, but the lines refer to accounts by id, so the
    // code is translated within the current company.
    const QString llave = f_id_de_cuenta(gs_id_empresa, codigo);
    if (llave.isEmpty()) {
        f_mensaje(QStringLiteral("Alerta"), QStringLiteral("La cuenta ") + codigo +
                                                QStringLiteral(" no existe en la empresa; no se "
                                                               "cambió ningún detalle"));
        return -1;
    }
    // Journal lines post to detail accounts only, as in the entry window.
    if (f_es_cuenta_totalizadora(gs_id_empresa, codigo, gs_formato_cuenta)) {
        f_mensaje(QStringLiteral("Cuenta contable"),
                  QStringLiteral("La cuenta contable ") +
                      f_formatear_cuenta(codigo, gs_formato_cuenta) +
                      QStringLiteral(" es totalizadora. No se puede utilizar en detalles "
                                     "contables"));
        return -1;
    }
    // Changes the buffer of dw_1 only; the database keeps the old account until wf_salvar commits.
    for (long fila = 1; fila <= dw_1->rowCount(); ++fila)
        dw_1->setItem(fila, QStringLiteral("idf_cuenta_contable"), rt::Value(llave));
    f_mensaje(QStringLiteral("Terminado"),
              QStringLiteral("Se han cambiado las cuentas de los detalles. Debe oprimir el boton "
                             "de Salvar para que los cambios se guarden en la base de datos"));
    return 1;
}

// Writes the changed rows and commits on the main transaction, so a rollback here also undoes any
// other uncommitted work on it.
int w_proceso_cambiar_cuenta_detalles::wf_salvar() {
    if (f_mensaje(QStringLiteral("Confirmación"),
                  QStringLiteral("¿Está seguro que desea guardar estar modificaciones?"), 3, 4,
                  2) == 2)
        return 0;
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return -1;
    is_error_bd.clear();
    // The update leaves the change flags as they are, so after a failure the rows still count as
    // changed and the user can press save again without repeating the change.
    if (dw_1->update(false, false) != 1) {
        const QString texto = f_texto_del_error(is_error_bd.isEmpty() ? t->sqlErrText()
                                                                      : is_error_bd);
        t->rollback();
        f_mensaje(QStringLiteral("Error al guardar"),
                  QStringLiteral("No se guardaron los cambios:\r\n") + texto, 1, 0, 1);
        return -1;
    }
    // The update may succeed and the commit still be refused, so this failure is undone and
    // reported in the same way.
    if (!t->commit()) {
        const QString texto = f_texto_del_error(t->sqlErrText());
        t->rollback();
        f_mensaje(QStringLiteral("Error al guardar"),
                  QStringLiteral("No se guardaron los cambios:\r\n") + texto, 1, 0, 1);
        return -1;
    }
    f_mensaje(QStringLiteral("Mensaje"),
              QStringLiteral("Los datos se han guardado satisfactoriamente en la base de datos"));
    // Emptying dw_1 also discards its change flags, which the update left set. The next choice is
    // posted, so it begins after this method has returned its result.
    dw_1->reset();
    dw_2->reset();
    postEvent(QStringLiteral("ue_recuperar"));
    return 1;
}
