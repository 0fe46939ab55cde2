/*
 * Lists documents for one typed text and moves the user on to the result without the mouse. Enter
 * in the box runs wf_buscar, which fills dw_1, reports the outcome in st_resultado and returns the
 * count; focus goes to the list only when that count is above 0. From there Enter and a double
 * click both end in wf_abrir.
 */
#include "companion/ui/w_consulta_rapida_documentos.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "companion/ui/consultas_de_documentos.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/units.h"

w_consulta_rapida_documentos::w_consulta_rapida_documentos() : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_consulta_rapida_documentos"));
    setTitle(QStringLiteral("Consulta rápida de documentos"));
    QWidget* w = widget();
    auto* layout = new QVBoxLayout(w);
    sle_buscar = f_caja_de_busqueda(layout, w, QStringLiteral("Número, serie, NIT o monto"));
    st_resultado = new QLabel(w);
    layout->addWidget(st_resultado);
    dw_1 = new rt::DataWindow(w);
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_consulta_rapida_documentos"));
    layout->addWidget(dw_1->widget(), 1);
    w->resize(rt::unitsToPixelsX(4200), rt::unitsToPixelsY(1600));

    QObject::connect(sle_buscar, &QLineEdit::returnPressed, w, [this] {
        rt::runScript([this] {
            if (wf_buscar(sle_buscar->text()) > 0)
                dw_1->setFocus();
        });
    });
    // Reports 1 for a result of wf_abrir other than 0, negative ones included, and 0 otherwise.
    dw_1->on(QStringLiteral("ue_enter"),
             [this](const rt::Args&) { return rt::Value(wf_abrir(dw_1->getRow()) != 0 ? 1 : 0); });
    dw_1->on(QStringLiteral("doubleclicked"), [this](const rt::Args& a) {
        if (a.size() > 2)
            wf_abrir(a[2].toLongLong());
        return rt::Value();
    });
    on(QStringLiteral("open"), [this](const rt::Args&) {
        if (f_consulta_con_empresa(this))
            sle_buscar->setFocus();
        return rt::Value();
    });
}

long w_consulta_rapida_documentos::wf_buscar(const QString& texto) {
    const long n = f_consulta_rapida(dw_1, texto);
    // Trimmed for the label only; the search receives the text as typed. A blank text clears the
    // label whatever the count, and a negative count is shown as a failed query, apart from "none
    // found".
    const QString buscado = texto.trimmed();
    if (buscado.isEmpty())
        st_resultado->clear();
    else if (n == 0)
        st_resultado->setText(QStringLiteral("Ningún documento con «%1».").arg(buscado));
    else if (n > 0)
        st_resultado->setText(QStringLiteral("Documentos con «%1»: %2").arg(buscado).arg(n));
    else
        st_resultado->setText(QStringLiteral("No se pudo consultar «%1».").arg(buscado));
    // Rows count from 1, so Enter in the list acts on the first document found.
    if (n > 0)
        dw_1->setRow(1);
    return n;
}

int w_consulta_rapida_documentos::wf_abrir(long fila) {
    return f_abrir_documento_de_fila(dw_1, fila);
}
