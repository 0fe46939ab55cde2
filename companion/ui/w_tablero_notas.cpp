/*
 * Shows a read-only list of notes narrowed by a search text. Opening the window runs wf_buscar
 * with an empty text, and Enter in the search box runs it again with what was typed. The query
 * receives the user and the text but no company, so the open event has no company check.
 */
#include "companion/ui/w_tablero_notas.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "companion/core/globals.h"
#include "companion/ui/consultas_de_documentos.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/units.h"

w_tablero_notas::w_tablero_notas() : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_tablero_notas"));
    setTitle(QStringLiteral("Tablero de notas de todas las empresas"));
    QWidget* w = widget();
    auto* layout = new QVBoxLayout(w);
    sle_buscar =
        f_caja_de_busqueda(layout, w, QStringLiteral("Texto de la nota o nombre de la empresa"));
    dw_1 = new rt::DataWindow(w);
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_tablero_notas"));
    dw_1->modify(QStringLiteral("datawindow.readonly=yes"));
    layout->addWidget(dw_1->widget(), 1);
    w->resize(rt::unitsToPixelsX(3500), rt::unitsToPixelsY(1800));
    QObject::connect(sle_buscar, &QLineEdit::returnPressed, w,
                     [this] { rt::runScript([this] { wf_buscar(sle_buscar->text()); }); });
    on(QStringLiteral("open"), [this](const rt::Args&) {
        wf_buscar(QString());
        sle_buscar->setFocus();
        return rt::Value();
    });
}

// Returns the result of the retrieve, or -1 when the connection cannot be set.
long w_tablero_notas::wf_buscar(const QString& texto) {
    const QString buscado = texto.trimmed();
    if (dw_1->setTransObject(f_transaccion_principal()) != 1)
        return -1;
    // A blank text goes as a null string, which marks no filter: "  " is sent as null, " luz " as
    // "luz".
    return dw_1->retrieve({rt::Value(gs_usuario), buscado.isEmpty()
                                                      ? rt::Value::null(rt::Value::Type::String)
                                                      : rt::Value(buscado)});
}
