/*
 * Shows the rows of the smart search for one text, with a line above them that tells the result.
 * Both the open event and the search wiring end in of_buscar, which fills dw_1 and then words the
 * label from the count.
 */
#include "companion/ui/w_resultados_busqueda.h"

#include <QLabel>
#include <QVBoxLayout>

#include "companion/ui/busqueda_inteligente.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/units.h"

w_resultados_busqueda::w_resultados_busqueda() : rt::Window(rt::WindowType::Popup) {
    setClassName(QStringLiteral("w_resultados_busqueda"));
    setTitle(QStringLiteral("Resultados de la búsqueda"));
    auto* layout = new QVBoxLayout(widget());
    st_busqueda = new QLabel(widget());
    st_busqueda->setObjectName(QStringLiteral("st_busqueda"));
    layout->addWidget(st_busqueda);
    dw_1 = new rt::DataWindow(widget());
    dw_1->setDataObject(QStringLiteral("d_busqueda_inteligente"));
    layout->addWidget(dw_1->widget());
    widget()->resize(rt::unitsToPixelsX(2600), rt::unitsToPixelsY(1600));

    on(QStringLiteral("open"), [this](const rt::Args&) {
        of_buscar(rt::message().stringParm);
        return rt::Value();
    });
    f_conectar_busqueda(this, dw_1, [this](const QString& texto) { return of_buscar(texto); });
}

// The trimmed text is what gets searched, kept and shown, so "  iva " and "iva" are the same
// search. A text of blanks still goes through the search, which answers 0, and the label then asks
// for a text instead of giving a count.
long w_resultados_busqueda::of_buscar(const QString& texto) {
    is_busqueda = texto.trimmed();
    const long n = f_buscar_inteligente(dw_1, is_busqueda);
    if (is_busqueda.isEmpty())
        st_busqueda->setText(QStringLiteral("Escriba en la consulta inteligente lo que busca."));
    else
        st_busqueda->setText(f_texto_de_resultados(is_busqueda, n));
    return n;
}
