/*
 * Opens the document-type chooser on the demo books and measures, from inside the response
 * handler, whether the names fit their column. The handler runs during openWithParm: it fills the
 * captured locals, then closes the window, and the expectations read those locals once the call
 * has returned.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>

#include "companion/core/globals.h"
#include "dialogs/w_seleccion_base.h"
#include "runtime/dw/datawindow.h"
#include "runtime/dw/render.h"
#include "runtime/ui/window.h"
#include "tests/companion_ui/masters_support.h"

namespace {

class Selectores : public masters_support::DemoBooksTest {};

// The document-type chooser shows every name of the demo books whole, not cut by its column.
TEST_F(Selectores, ElTipoDeDocumentoMuestraSuNombreEntero) {
    QStringList cortados;
    long filas = 0;
    responses.on("w_seleccion_tipo_de_documento", [&](rt::Window* v) {
        rt::DataWindow* dw = static_cast<w_seleccion_base*>(v)->dw_1;
        QApplication::processEvents();
        const int columna = dw->store().columnNumber("nombre");
        const rt::RenderObject* objeto = dw->renderer().columnObject(columna);
        filas = dw->rowCount();
        for (long fila = 1; objeto && fila <= filas; ++fila) {
            const QString nombre = dw->getItem(fila, "nombre").toString();
            const double ancho = QFontMetricsF(dw->renderer().font(objeto->index, fila))
                                     .horizontalAdvance(nombre);
            // The 4 is slack on top of the measured text, in the same units as the column: a name
            // 100 wide needs a column of at least 104.
            if (ancho + 4 > objeto->rect.width())
                cortados << nombre;
        }
        rt::closeWithReturn(v, rt::Value(QString()));
    });
    rt::WindowPtr var;
    rt::openWithParm(var, rt::Value(QString()), "w_seleccion_tipo_de_documento");
    // An empty chooser would leave cortados empty too, so at least six rows are required.
    EXPECT_GT(filas, 5);
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(", ").toStdString();
}

} // namespace
