/*
 * Keeps two lists of notes in one window, dw_1 on the first page and dw_2 on the second. Retrieval
 * starts at dw_1, which triggers the same event on dw_2. Insert and delete may reach either list
 * and are passed to the one named by ii_pagina_seleccionada, which selectionchanged keeps up to
 * date. wf_guardar updates both lists, commits once and only then clears their change flags, so a
 * failure in either leaves both pending.
 */
#include "masters/w_notas.h"

#include <QShortcut>
#include <QTabWidget>

#include "companion/core/f_mensaje.h"
#include "companion/core/f_nueva_llave.h"
#include "companion/core/globals.h"
#include "companion/core/periodos.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"

namespace {

bool esCtrlQ(const rt::Args& a) {
    // The size is tested first because both arguments are read. The second is a set of flags, so
    // the Ctrl bit is tested alone: flags of 3 also pass, as 3 & 2 is 2.
    return a.size() > 1 && a[0].toInt() == 'Q' && (a[1].toInt() & 2);
}

} // namespace

w_notas::w_notas() {
    setClassName(QStringLiteral("w_notas"));
    setTitle(QStringLiteral("Apuntes de la empresa y del sistema"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_w_notas"));
    tab_1->setTabText(0, QStringLiteral("Apuntes del sistema"));
    tabpage_2 = new QWidget;
    tabpage_2->setObjectName(QStringLiteral("tabpage_2"));
    tab_1->addTab(tabpage_2, QStringLiteral("Apuntes de la empresa"));
    dw_2 = new rt::DataWindow(tabpage_2);
    dw_2->widget()->setObjectName(QStringLiteral("dw_2"));
    dw_2->setDataObject(QStringLiteral("d_w_notas_empresa"));
    dw_2->widget()->setGeometry(dw_1->widget()->geometry());

    extend(QStringLiteral("open"), [this](const rt::Args&) {
        wf_configurar_columnas(QStringLiteral("titulo"), QStringLiteral("texto"));
        wf_configurar_mensajes(QStringLiteral("la nota "), QString(QLatin1String("")));
        // Without a company only the system's notes show; a null id leaves the page shown.
        if (!gs_id_empresa.isNull() && gs_id_empresa.isEmpty())
            tab_1->setTabVisible(1, false);
        // Sets the shortcuts for the page shown at the start; later page changes do it in
        // selectionchanged.
        wf_teclas_de_la_pagina();
        return rt::Value();
    });
    extend(QStringLiteral("resize"), [this](const rt::Args&) {
        if (ib_ajustando)
            return rt::Value();
        // dw_2 takes its position from dw_1 and its size from the first page, less 10 each way.
        // The lower limit of 0 matters on a tiny page: a height of 6 would otherwise give -4.
        dw_2->widget()->setGeometry(dw_1->widget()->x(), dw_1->widget()->y(),
                                    std::max(0, tabpage_1->width() - 10),
                                    std::max(0, tabpage_1->height() - 10));
        return rt::Value();
    });
    extend(QStringLiteral("selectionchanged"), [this](const rt::Args& a) {
        const int nueva = a.size() > 1 ? a[1].toInt() : 1;
        // Anything other than 2 becomes 1. The insert and delete handlers depend on the value
        // being one of these two.
        ii_pagina_seleccionada = nueva == 2 ? 2 : 1;
        wf_teclas_de_la_pagina();
        rt::DataWindow* dw = ii_pagina_seleccionada == 1 ? dw_1 : dw_2;
        // The focus is set after the page change has finished. The pointer is captured by value
        // because the local variable is gone by then.
        post([dw] { dw->setFocus(); });
        return rt::Value();
    });

    // The controls are set up when the window opens, dw_2 right after dw_1.
    dw_1->extend(QStringLiteral("constructor"), [this](const rt::Args&) {
        dw_2->triggerEvent(QStringLiteral("constructor"));
        return rt::Value();
    });
    dw_2->on(QStringLiteral("constructor"), [this](const rt::Args&) {
        // The list needs its transaction before ue_recuperar can retrieve into it or wf_guardar
        // can update it.
        dw_2->setTransObject(transaccion());
        dw_2->modify(QStringLiteral("datawindow.color='") + QString::number(gl_color) +
                     QStringLiteral("'"));
        return rt::Value();
    });

    dw_1->on(QStringLiteral("ue_recuperar"), [this](const rt::Args&) {
        dw_1->retrieve({rt::Value(gs_id_empresa)});
        dw_1->setColumn(QStringLiteral("titulo"));
        dw_1->setFocus();
        dw_2->triggerEvent(QStringLiteral("ue_recuperar"));
        return rt::Value();
    });
    dw_2->on(QStringLiteral("ue_recuperar"), [this](const rt::Args&) {
        dw_2->retrieve({rt::Value(gs_id_empresa)});
        return rt::Value();
    });

    dw_1->on(QStringLiteral("ue_insertar"), [this](const rt::Args&) {
        // Each list handles its own page and forwards the rest, so an event makes one hop at most:
        // on page 2 dw_1 passes it to dw_2, which inserts. A page value other than 1 or 2 would
        // make the two handlers call each other without end.
        if (ii_pagina_seleccionada == 1)
            wf_insertar_1();
        else
            dw_2->triggerEvent(QStringLiteral("ue_insertar"));
        return rt::Value();
    });
    dw_2->on(QStringLiteral("ue_insertar"), [this](const rt::Args&) {
        if (ii_pagina_seleccionada == 2)
            wf_insertar_2();
        else
            dw_1->triggerEvent(QStringLiteral("ue_insertar"));
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_eliminar"), [this](const rt::Args&) {
        // Deletion is routed in the same way as insertion, with wf_borrar_nota taking the list to
        // act on.
        if (ii_pagina_seleccionada == 1)
            wf_borrar_nota(dw_1);
        else
            dw_2->triggerEvent(QStringLiteral("ue_eliminar"));
        return rt::Value();
    });
    dw_2->on(QStringLiteral("ue_eliminar"), [this](const rt::Args&) {
        if (ii_pagina_seleccionada == 2)
            wf_borrar_nota(dw_2);
        else
            dw_1->triggerEvent(QStringLiteral("ue_eliminar"));
        return rt::Value();
    });
    // This handler on dw_1 saves both lists, whichever page is selected.
    dw_1->on(QStringLiteral("ue_salvar"), [this](const rt::Args&) { return rt::Value(wf_guardar()); });

    for (rt::DataWindow* dw : {dw_1, dw_2}) {
        dw->on(QStringLiteral("key"), [this](const rt::Args& a) {
            if (esCtrlQ(a))
                postEvent(QStringLiteral("ue_cerrar"));
            return rt::Value(0);
        });
        // The save names the failing page with the database's text; no second box.
        dw->on(QStringLiteral("dberror"), [this](const rt::Args& a) {
            // Kept for wf_guardar, which shows it after the rollback, so no message box holds the
            // transaction open.
            is_error_de_base = a.size() > 1 ? a[1].toString() : QString();
            return rt::Value(1);
        });
    }
}

void w_notas::wf_teclas_de_la_pagina() {
    const bool primera = ii_pagina_seleccionada == 1;
    // The shortcuts are found by their key among the window's children and are switched off, not
    // removed, so going back to the first page enables them again.
    for (QShortcut* sc : widget()->findChildren<QShortcut*>()) {
        const QKeySequence k = sc->key();
        if (k == QKeySequence(Qt::Key_F4) || k == QKeySequence(Qt::Key_F11))
            sc->setEnabled(primera);
    }
}

void w_notas::wf_insertar_1() {
    const QString llave = f_nueva_llave(transaccion());
    // The key goes in as the column's initial value before the insertion, so the row has it from
    // the start. Each insertion asks for a new key; reusing the last one would give two notes the
    // same id.
    dw_1->modify(QStringLiteral("id_nota.initial='") + f_texto_para_modify(llave) +
                 QStringLiteral("'"));
    if (wf_insertar_fila() > 0)
        dw_1->setColumn(QStringLiteral("titulo"));
}

void w_notas::wf_insertar_2() {
    const QString llave = f_nueva_llave(transaccion());
    dw_2->modify(QStringLiteral("id_nota.initial='") + f_texto_para_modify(llave) +
                 QStringLiteral("'"));
    dw_2->modify(QStringLiteral("idf_empresa.initial='") + f_texto_para_modify(gs_id_empresa) +
                 QStringLiteral("'"));
    // Text still being edited in another row has to be accepted before the current row moves. If
    // it is refused, no row is added and the user stays on the faulty cell.
    if (dw_2->acceptText() == -1)
        return;
    // Row 0 means after the last row; the answer is the new row's number.
    const long fila = dw_2->insertRow(0);
    if (fila <= 0)
        return;
    // Set once more so the row counts as changed: the save stores it even left empty.
    dw_2->setItem(fila, QStringLiteral("id_nota"), rt::Value(llave));
    dw_2->scrollToRow(fila);
    dw_2->setRow(fila);
    dw_2->setColumn(QStringLiteral("titulo"));
    dw_2->setFocus();
}

void w_notas::wf_borrar_nota(rt::DataWindow* dw) {
    const long fila = dw->getRow();
    if (fila <= 0 || fila > dw->rowCount())
        return;
    if (f_mensaje(QStringLiteral("Borrar la nota"), QStringLiteral("¿Está seguro que desea hacerlo?"),
                  0, 4, 1) == 2)
        return;
    // Only the list changes here. The database loses the note at wf_guardar, and until then
    // wf_hay_cambios sees it as pending.
    dw->deleteRow(fila);
}

void w_notas::wf_seleccionar_pagina(int pagina) {
    // Pages are counted from 1 and tab indexes from 0, so page 2 is index 1.
    if (tab_1->currentIndex() != pagina - 1)
        tab_1->setCurrentIndex(pagina - 1);
}

// Answers 1 when both lists are stored and -1 otherwise. On a refused edit or a failed update the
// page concerned is brought to the front.
int w_notas::wf_guardar() {
    // Both edits are accepted before the first update, so a refused value on page 2 is found
    // before page 1 has written anything.
    if (dw_1->acceptText() == -1) {
        wf_seleccionar_pagina(1);
        return -1;
    }
    if (dw_2->acceptText() == -1) {
        wf_seleccionar_pagina(2);
        return -1;
    }
    rt::Transaction* t = transaccion();
    if (!t) {
        f_mensaje(QStringLiteral("Error al guardar"), QStringLiteral("No hay conexión"));
        return -1;
    }
    struct Lista {
        rt::DataWindow* dw;
        int pagina;
        const char* titulo;
    };
    for (const Lista& l : {Lista{dw_1, 1, "Error Tab 1"}, Lista{dw_2, 2, "Error Tab 2"}}) {
        // Cleared for each list, so a message left by an earlier failure is not shown for this
        // one.
        is_error_de_base.clear();
        // The first false skips accepting the text, already done above. The second keeps the
        // change flags: if dw_1 succeeds and dw_2 fails, the rollback undoes both, and dw_1 must
        // still know which rows to send next time.
        if (l.dw->update(false, false) == 1)
            continue;
        // Read before the rollback, which can replace the transaction's own error text.
        const QString texto = is_error_de_base.isEmpty() ? t->sqlErrText() : is_error_de_base;
        t->rollback();
        f_mensaje(QString::fromUtf8(l.titulo), texto);
        wf_seleccionar_pagina(l.pagina);
        return -1;
    }
    // A refused commit is rolled back and shown; the changes stay pending for another try.
    if (wf_confirmar(t) != 1)
        return -1;
    // Safe to forget the changes only now that the commit has succeeded.
    dw_1->resetUpdate();
    dw_2->resetUpdate();
    return 1;
}

bool w_notas::wf_hay_cambios() const {
    // The ancestor's answer does not cover the list added here, so changed and deleted rows of
    // dw_2 are counted as well.
    return w_mantenimiento::wf_hay_cambios() || dw_2->modifiedCount() > 0 ||
           dw_2->deletedCount() > 0;
}

int w_notas::wf_aceptar_edicion() {
    if (w_mantenimiento::wf_aceptar_edicion() == -1)
        return -1;
    return dw_2->acceptText() == -1 ? -1 : 1;
}
