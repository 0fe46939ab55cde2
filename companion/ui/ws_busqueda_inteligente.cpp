/*
 * Runs a text search and lists the hits in dw_1, with a line about the result above them. The open
 * event, Enter, the button and the callback handed to f_conectar_busqueda all go through
 * of_buscar, so the list and that line change together.
 */
#include "companion/ui/ws_busqueda_inteligente.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "companion/ui/busqueda_inteligente.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/units.h"

ws_busqueda_inteligente::ws_busqueda_inteligente() {
    setClassName(QStringLiteral("ws_busqueda_inteligente"));
    setTag(QStringLiteral("Consulta inteligente"));
    setTitle(tag());
    // The three data windows come from the base sheet; this one lays out only dw_1, so the other
    // two are hidden.
    dw_2->widget()->hide();
    dw_3->widget()->hide();
    auto* layout = new QVBoxLayout(widget());
    auto* fila = new QHBoxLayout;
    sle_busqueda = new QLineEdit(widget());
    sle_busqueda->setObjectName(QStringLiteral("sle_busqueda"));
    sle_busqueda->setPlaceholderText(QStringLiteral("Cuenta, NIT, nombre o número de documento"));
    cb_buscar = new QPushButton(QStringLiteral("&Buscar"), widget());
    fila->addWidget(sle_busqueda);
    fila->addWidget(cb_buscar);
    layout->addLayout(fila);
    st_resultado = new QLabel(widget());
    layout->addWidget(st_resultado);
    dw_1->setDataObject(QStringLiteral("d_busqueda_inteligente"));
    layout->addWidget(dw_1->widget());
    widget()->resize(rt::unitsToPixelsX(2800), rt::unitsToPixelsY(1800));

    const auto buscar = [this] { rt::runScript([this] { of_buscar(sle_busqueda->text()); }); };
    QObject::connect(sle_busqueda, &QLineEdit::returnPressed, widget(), buscar);
    QObject::connect(cb_buscar, &QPushButton::clicked, widget(), buscar);
    extend(QStringLiteral("open"), [this](const rt::Args&) {
        // Copied before anything else runs, because the message object is shared and another
        // window may overwrite it.
        const QString texto = rt::message().stringParm;
        sle_busqueda->setText(texto);
        of_buscar(texto);
        return rt::Value();
    });
    f_conectar_busqueda(this, dw_1, [this](const QString& texto) { return of_buscar(texto); });
}

// Returns the count from f_buscar_inteligente. A blank text still goes through the search, but the
// result line is cleared instead of reporting a count.
long ws_busqueda_inteligente::of_buscar(const QString& texto) {
    const QString buscado = texto.trimmed();
    const long n = f_buscar_inteligente(dw_1, buscado);
    if (buscado.isEmpty())
        st_resultado->clear();
    else
        st_resultado->setText(f_texto_de_resultados(buscado, n));
    return n;
}
