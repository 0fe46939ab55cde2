/*
 * Runs the common life of a picker: the open event stores the parameter, retrieves the list and
 * places the cursor, and wf_aceptar or wf_cancelar closes with the answer. Derived classes shape
 * it through the constructor's strings and three virtual methods. Those are called from the open
 * event because a call made in this constructor would not reach the overrides.
 */
#include "dialogs/w_seleccion_base.h"

#include <algorithm>

#include <QPushButton>
#include <QVBoxLayout>

#include "companion/core/globals.h"
#include "dialogs/dialogos_comunes.h"
#include "runtime/dw/datawindow.h"

w_seleccion_base::w_seleccion_base(const QString& className, const QString& title,
                                   const QString& dataObject, const QString& keyColumn)
    : rt::Window(rt::WindowType::Response), is_llave(keyColumn) {
    setClassName(className);
    setTitle(title);
    QWidget* surface = widget();
    auto* layout = new QVBoxLayout(surface);
    dw_1 = new rt::DataWindow(surface);
    dw_1->setDataObject(dataObject);
    layout->addWidget(dw_1->widget());
    f_botones_aceptar_cancelar(
        this, layout, cb_aceptar, cb_cancelar, [this] { wf_aceptar(); }, [this] { wf_cancelar(); });
    surface->resize(760, 480);

    // A double click or Enter on a row takes it; Esc leaves without a choice.
    f_elegir_de_la_lista(dw_1, [this] { wf_aceptar(); }, [this] { wf_cancelar(); });
    // The row Enter would take stands out, wherever the keys or the mouse leave it.
    dw_1->on(QStringLiteral("rowfocuschanged"), [this](const rt::Args&) {
        // Row 0 stands for all rows, so the old highlight goes before the current row gets its
        // own.
        dw_1->selectRow(0, false);
        dw_1->selectRow(dw_1->getRow(), true);
        return rt::Value();
    });

    on(QStringLiteral("open"), [this](const rt::Args&) {
        is_parametro = rt::message().stringParm;
        // This may swap the data object, so it has to come before the transaction is set and the
        // rows are retrieved.
        antesDeRecuperar(is_parametro);
        dw_1->setTransObject(f_transaccion_principal());
        if (dw_1->retrieve(argumentos(is_parametro)) > 0) {
            // Asked after the retrieval, so an override can search the rows. The result is held
            // within the list: with 5 rows, 0 becomes 1 and 9 becomes 5.
            const long fila = std::clamp(filaInicial(is_parametro), 1L, dw_1->rowCount());
            dw_1->setRow(fila);
            dw_1->scrollToRow(fila);
        }
        dw_1->setFocus();
        return rt::Value();
    });
}

QList<rt::Value> w_seleccion_base::argumentos(const QString&) const {
    return {rt::Value(gs_id_empresa)};
}

void w_seleccion_base::wf_aceptar() {
    const long row = dw_1->getRow();
    // Stays empty when there is no current row or its key is null.
    QString respuesta = QStringLiteral("");
    if (row > 0 && row <= dw_1->rowCount()) {
        const rt::Value v = dw_1->store().getItemString(row, is_llave);
        if (!v.isNull())
            respuesta = v.toString().trimmed();
    }
    rt::closeWithReturn(this, rt::Value(respuesta));
}

void w_seleccion_base::wf_cancelar() {
    rt::closeWithReturn(this, rt::Value(QStringLiteral("")));
}
