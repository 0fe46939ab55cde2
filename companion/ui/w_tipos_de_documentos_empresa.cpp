/*
 * Lists the document types of the selected company in a read-only grid. The open event calls
 * wf_recuperar only when f_consulta_con_empresa returns true. wf_recuperar sets the masks, the
 * read-only state and the connection before it retrieves, so it needs no other preparation.
 */
#include "companion/ui/w_tipos_de_documentos_empresa.h"

#include <QVBoxLayout>

#include "companion/core/globals.h"
#include "companion/ui/consultas_de_documentos.h"
#include "runtime/core/expression.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/units.h"

w_tipos_de_documentos_empresa::w_tipos_de_documentos_empresa() : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_tipos_de_documentos_empresa"));
    setTitle(QStringLiteral("Tipos de documentos de la empresa"));
    QWidget* w = widget();
    auto* layout = new QVBoxLayout(w);
    dw_1 = new rt::DataWindow(w);
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_tipos_de_documentos_empresa"));
    layout->addWidget(dw_1->widget(), 1);
    w->resize(rt::unitsToPixelsX(4800), rt::unitsToPixelsY(1600));
    on(QStringLiteral("open"), [this](const rt::Args&) {
        if (f_consulta_con_empresa(this))
            wf_recuperar();
        return rt::Value();
    });
}

// Returns the result of the retrieve, or -1 when the connection cannot be set.
long w_tipos_de_documentos_empresa::wf_recuperar() {
    // The three account columns share the mask held in gs_mascara_cuenta; it is escaped because it
    // stands between single quotes in the modify text.
    for (const char* columna : {"cuenta_docto", "cuenta_iva", "cuenta_isr"})
        dw_1->modify(QString::fromLatin1(columna) + QStringLiteral(".editmask.mask='") +
                     rt::escapeForExpression(gs_mascara_cuenta) + QLatin1Char('\''));
    // Read only: nothing the user types reaches the list.
    dw_1->modify(QStringLiteral("datawindow.readonly=yes"));
    if (dw_1->setTransObject(f_transaccion_principal()) != 1)
        return -1;
    return dw_1->retrieve({rt::Value(gs_id_empresa)});
}
