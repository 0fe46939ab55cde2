/*
 * Edits the numbered notes of one fiscal year at a time. is_id_periodo_anual holds the chosen
 * year: wf_cargar_anos sets it to the latest one, wf_elegir_ano changes it, and both the retrieve
 * and the insertion of a note read it. The year must therefore be set before ue_recuperar is
 * triggered, and pending changes are settled before it moves.
 */
#include "companion/ui/w_documentos_contables_notas.h"

#include <QComboBox>
#include <QLabel>

#include "companion/core/f_mensaje.h"
#include "companion/core/f_nueva_llave.h"
#include "companion/core/globals.h"
#include "companion/core/periodos.h"
#include "controls/vo_barra_de_botones.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"

w_documentos_contables_notas::w_documentos_contables_notas() {
    setClassName(QStringLiteral("w_documentos_contables_notas"));
    setTitle(QStringLiteral("Notas a los estados financieros"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_w_documentos_contables_notas"));
    tab_1->setTabText(0, QStringLiteral("Notas"));
    wf_colocar_tab(3300, 1700);

    auto* etiqueta = new QLabel(QStringLiteral("Año fiscal:"), widget());
    ddlb_ano = new QComboBox(widget());
    ddlb_ano->setObjectName(QStringLiteral("ddlb_ano"));
    ddlb_ano->setMinimumContentsLength(18);
    // Centres the label and the year list on the toolbar's height: a toolbar 40 pixels high and a
    // label of 16 give y = 12. It runs again after the years are loaded, as their names can change
    // the width of the list.
    auto colocar = [this, etiqueta] {
        const int x = uo_barra->widget()->x() + uo_barra->widget()->width() + 10;
        const int alto = uo_barra->widget()->height();
        etiqueta->adjustSize();
        etiqueta->move(x, (alto - etiqueta->height()) / 2);
        ddlb_ano->adjustSize();
        ddlb_ano->move(x + etiqueta->width() + 6, (alto - ddlb_ano->height()) / 2);
    };
    colocar();
    // activated is emitted when the user picks an item, not by setCurrentIndex, so putting the old
    // year back does not start this again.
    QObject::connect(ddlb_ano, QOverload<int>::of(&QComboBox::activated), ddlb_ano,
                     [this](int indice) {
                         rt::runScript([this, indice] {
                             const QString id = ddlb_ano->itemData(indice).toString();
                             if (id != is_id_periodo_anual && !wf_elegir_ano(id)) {
                                 // Kept on the year whose changes are still pending.
                                 ddlb_ano->setCurrentIndex(ddlb_ano->findData(is_id_periodo_anual));
                             }
                         });
                     });

    on(QStringLiteral("open"), [this, colocar](const rt::Args&) {
        if (gs_id_empresa.isEmpty()) {
            rt::close(this);
            return rt::Value();
        }
        wf_configurar_dw(dw_1, QStringLiteral("numero"));
        wf_configurar_columnas(QStringLiteral("numero"), QStringLiteral("titulo"));
        wf_configurar_mensajes(QStringLiteral("la nota"), QStringLiteral("titulo"));
        dw_1->triggerEvent(QStringLiteral("constructor"));
        wf_cargar_anos();
        colocar();
        wf_ajustar_ventana();
        dw_1->triggerEvent(QStringLiteral("ue_recuperar"));
        return rt::Value();
    });

    dw_1->on(QStringLiteral("ue_recuperar"), [this](const rt::Args&) {
        dw_1->retrieve({rt::Value(gs_id_empresa), rt::Value(is_id_periodo_anual)});
        if (dw_1->rowCount() > 0)
            dw_1->setColumn(QStringLiteral("titulo"));
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_insertar"), [this](const rt::Args&) {
        if (is_id_periodo_anual.isEmpty()) {
            f_mensaje(QStringLiteral("Notas a los estados financieros"),
                      QStringLiteral("La empresa no tiene años fiscales: cree primero el año "
                                     "fiscal de las notas."));
            return rt::Value(-1);
        }
        // The next number after the highest of the list (saved or not).
        long siguiente = 1;
        // Numbers 1, 2 and 5 give 6, so gaps are not filled; an empty list gives 1.
        for (long f = 1; f <= dw_1->rowCount(); ++f) {
            const rt::Value n = dw_1->getItem(f, QStringLiteral("numero"));
            if (!n.isNull())
                siguiente = std::max(siguiente, long(n.toLongLong()) + 1);
        }
        const QString llave = f_nueva_llave(transaccion());
        if (llave.isEmpty())
            return rt::Value(-1);
        // The key, company, year and number are set as initial values before the insertion, so the
        // new row is created with them. They sit inside a quoted expression, hence
        // f_texto_para_modify for the text values.
        dw_1->modify(QStringLiteral("id_nota_estados_financieros.initial='") +
                     f_texto_para_modify(llave) + QStringLiteral("'"));
        dw_1->modify(QStringLiteral("idf_empresa.initial='") +
                     f_texto_para_modify(f_llave_de_empresa(gs_id_empresa)) + QStringLiteral("'"));
        dw_1->modify(QStringLiteral("idf_periodo_anual.initial='") +
                     f_texto_para_modify(is_id_periodo_anual) + QStringLiteral("'"));
        dw_1->modify(QStringLiteral("numero.initial='%1'").arg(siguiente));
        const long fila = wf_insertar_fila();
        if (fila > 0)
            dw_1->setColumn(QStringLiteral("titulo"));
        return rt::Value(int(fila));
    });
    // A note without a title is refused before anything is written.
    dw_1->on(QStringLiteral("updatestart"), [this](const rt::Args&) {
        for (long f = 1; f <= dw_1->rowCount(); ++f) {
            // Rows that are unchanged, or inserted and never filled in, are passed over; a title
            // of spaces counts as missing.
            if (dw_1->getItem(f, QStringLiteral("titulo")).toString().trimmed().isEmpty() &&
                dw_1->store().getItemStatus(f, 0) != rt::ItemStatus::NotModified &&
                dw_1->store().getItemStatus(f, 0) != rt::ItemStatus::New) {
                f_mensaje(QStringLiteral("Notas a los estados financieros"),
                          QStringLiteral("La nota %1 no tiene título.")
                              .arg(dw_1->getItem(f, QStringLiteral("numero")).toString()));
                // Leaves the user on the title to complete; returning 1 then stops the update.
                wf_ir_a_fila(f);
                dw_1->setColumn(QStringLiteral("titulo"));
                return rt::Value(1);
            }
        }
        return rt::Value(0);
    });
}

// Fills the list with the year's name as text and its key as item data. Without a transaction, or
// when the query cannot be opened, the list and the chosen year stay empty, and ue_insertar then
// refuses new notes.
void w_documentos_contables_notas::wf_cargar_anos() {
    ddlb_ano->clear();
    is_id_periodo_anual.clear();
    rt::Transaction* t = transaccion();
    if (!t)
        return;
    rt::Cursor c(*t, QStringLiteral("select id_periodo_anual, nombre, ano from periodos_anuales "
                                    "where idf_empresa = ? order by ano desc"));
    if (c.open({rt::Value(gs_id_empresa)}) != 0) {
        f_mensaje(QStringLiteral("Notas a los estados financieros"), t->sqlErrText());
        return;
    }
    std::vector<rt::Value> fila;
    int codigo;
    // fetch gives 0 for each row and 100 at the end; any other code is an error, and the years
    // read so far stay in the list.
    while ((codigo = c.fetch(fila)) == 0) {
        // A year without a name shows its number: a null nombre with ano 2024 reads "2024".
        const QString nombre = fila[1].isNull() ? fila[2].toString() : fila[1].toString();
        ddlb_ano->addItem(nombre.trimmed(), fila[0].toString());
    }
    c.close();
    if (codigo != 100)
        f_mensaje(QStringLiteral("Notas a los estados financieros"), t->sqlErrText());
    // The latest year first: the one whose statements are being written.
    if (ddlb_ano->count() > 0) {
        // The query sorts by year descending, so item 0 is the latest. The year is set by hand
        // because setCurrentIndex does not emit activated.
        ddlb_ano->setCurrentIndex(0);
        is_id_periodo_anual = ddlb_ano->itemData(0).toString();
    }
    ddlb_ano->adjustSize();
}

// Returns false when the year stays as it was: the edit was not accepted, the user cancelled, or
// the save failed. After No, the reload below replaces the unsaved edits.
bool w_documentos_contables_notas::wf_elegir_ano(const QString& id_periodo_anual) {
    if (wf_aceptar_edicion() == -1)
        return false;
    if (wf_hay_cambios()) {
        const int r = f_mensaje(QStringLiteral("Cambios sin guardar"),
                                QStringLiteral("¿Desea guardar los cambios antes de cambiar de año?"),
                                3, 5, 1);
        if (r == 3 || (r == 1 && wf_salvar() != 1))
            return false;
    }
    is_id_periodo_anual = id_periodo_anual;
    // Brings the list in line when the call did not come from it; findData gives -1 for an unknown
    // year.
    const int i = ddlb_ano->findData(id_periodo_anual);
    if (i >= 0 && ddlb_ano->currentIndex() != i)
        ddlb_ano->setCurrentIndex(i);
    dw_1->triggerEvent(QStringLiteral("ue_recuperar"));
    return true;
}
