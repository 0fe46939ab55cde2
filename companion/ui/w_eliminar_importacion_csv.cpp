/*
 * Lists the CSV imports of the working company with their number of documents and deletes the
 * selected one. wf_recuperar fills the table when the window opens and again after a deletion,
 * keeping each import's id hidden in the first cell. wf_eliminar takes that id back from the cell,
 * asks, and leaves the deletion itself to f_eliminar_importacion_csv.
 */
#include "companion/ui/w_eliminar_importacion_csv.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <vector>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/importacion_csv.h"
#include "companion/core/periodos.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"

namespace {
const QString kTitulo = QStringLiteral("Eliminar documentos de una importación CSV");
}

w_eliminar_importacion_csv::w_eliminar_importacion_csv() : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_eliminar_importacion_csv"));
    setTitle(kTitulo);
    QWidget* w = widget();
    auto* layout = new QVBoxLayout(w);
    dw_1 = new QTableWidget(0, 3, w);
    dw_1->setObjectName(QStringLiteral("dw_1"));
    dw_1->setHorizontalHeaderLabels(
        {QStringLiteral("Importación"), QStringLiteral("Archivo"), QStringLiteral("Documentos")});
    dw_1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dw_1->setSelectionMode(QAbstractItemView::SingleSelection);
    dw_1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dw_1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    dw_1->verticalHeader()->hide();
    layout->addWidget(dw_1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    cb_eliminar = new QPushButton(QStringLiteral("&Eliminar importación"), w);
    cb_eliminar->setObjectName(QStringLiteral("cb_eliminar"));
    cb_cerrar = new QPushButton(QStringLiteral("&Cerrar"), w);
    cb_cerrar->setObjectName(QStringLiteral("cb_cerrar"));
    botones->addWidget(cb_eliminar);
    botones->addWidget(cb_cerrar);
    layout->addLayout(botones);
    w->resize(640, 360);

    // Table rows count from 0 and wf_eliminar from 1. With no selection currentRow is -1, which
    // becomes 0 and is refused there.
    QObject::connect(cb_eliminar, &QPushButton::clicked, w,
                     [this] { wf_eliminar(dw_1->currentRow() + 1); });
    QObject::connect(cb_cerrar, &QPushButton::clicked, w, [this] { rt::close(this); });
    on(QStringLiteral("open"), [this](const rt::Args&) {
        wf_recuperar();
        return rt::Value();
    });
}

// The table is emptied before the checks, so without a connection or a working company it stays
// empty instead of showing an earlier list.
void w_eliminar_importacion_csv::wf_recuperar() {
    dw_1->setRowCount(0);
    rt::Transaction* t = f_transaccion_principal();
    if (!t || gs_id_empresa.isEmpty())
        return;
    rt::Statement st(*t);
    // The subquery counts the documents per import, so an import without documents is still
    // listed, with 0. The query is opened only if it could be prepared; either failure ends in the
    // same message.
    if (!st.prepare(QStringLiteral(
            "select o.id_origen_de_documento, o.nombre_corto, o.nombre, "
            "       (select count(*) from documentos_contables dc "
            "         where dc.idf_origen_de_documento = o.id_origen_de_documento) "
            "  from origenes_de_documentos o "
            " where o.idf_empresa = ? and o.sistema = 'CSV' "
            " order by o.id_origen_de_documento desc")) ||
        st.open({rt::Value(gs_id_empresa)}) != 0) {
        // The error text is taken before the rollback, which could replace it.
        const QString texto = f_texto_del_error(t->sqlErrText());
        t->rollback();
        f_mensaje(kTitulo, QStringLiteral("No pude leer las importaciones:\r\n") + texto, 1);
        return;
    }
    std::vector<rt::Value> f;
    int rc;
    while ((rc = st.fetch(f)) == 0) {
        const int r = dw_1->rowCount();
        dw_1->insertRow(r);
        auto* a = new QTableWidgetItem(f[1].toString());
        // The cell shows the short name; the id travels in UserRole, where wf_eliminar looks for
        // it.
        a->setData(Qt::UserRole, f[0].toString());
        dw_1->setItem(r, 0, a);
        dw_1->setItem(r, 1, new QTableWidgetItem(f[2].toString()));
        auto* n = new QTableWidgetItem(f[3].toString());
        n->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dw_1->setItem(r, 2, n);
    }
    st.close();
    // A negative code is a failed reading, while a positive one is just the end of the rows.
    if (rc < 0) {
        const QString texto = f_texto_del_error(t->sqlErrText());
        t->rollback();
        f_mensaje(kTitulo, QStringLiteral("No pude leer las importaciones:\r\n") + texto, 1);
        return;
    }
    // Nothing was written; the commit ends the transaction that the reading used.
    t->commit();
    dw_1->resizeColumnToContents(0);
    if (dw_1->rowCount() > 0)
        dw_1->selectRow(0);
}

// fila counts from 1: row 1 of the list is item(0, ...) of the table. A number outside the list is
// answered with a message and 0.
int w_eliminar_importacion_csv::wf_eliminar(int fila) {
    if (fila < 1 || fila > dw_1->rowCount()) {
        f_mensaje(kTitulo, QStringLiteral("Seleccione la importación que desea eliminar."), 1);
        return 0;
    }
    const QString id = dw_1->item(fila - 1, 0)->data(Qt::UserRole).toString();
    // The three texts go in with a single arg call, so a file name that itself contains something
    // like %1 is shown as it is and not filled in again. An answer other than 1 leaves everything
    // untouched.
    if (f_mensaje(kTitulo,
                  QStringLiteral("Se eliminarán los %1 documento(s) de la importación %2 (%3). "
                                 "¿Desea continuar?")
                      .arg(dw_1->item(fila - 1, 2)->text(), dw_1->item(fila - 1, 0)->text(),
                           dw_1->item(fila - 1, 1)->text()),
                  3, 4, 2) != 1)
        return 0;
    QString error;
    if (!f_eliminar_importacion_csv(id, gs_id_empresa, f_transaccion_principal(), &error)) {
        f_mensaje(kTitulo, error, 1);
        return -1;
    }
    // Only a successful deletion reads the list again; after a failure the table and its selection
    // stay as they were.
    wf_recuperar();
    return 1;
}
