/*
 * Shows a title and a list of options, and answers with the number of the choice made. The open
 * event fills both data windows from the structure in the message object. A numbered object in
 * dw_titulo leads to wf_elegir_opcion, which only records the number; the close event later writes
 * it to the message object.
 */
#include "dialogs/w_seleccion_de_listado.h"

#include <QVBoxLayout>

#include "dialogs/dialogos_comunes.h"
#include "runtime/dw/datawindow.h"
#include "shell/structdef_parametros_listado.h"

w_seleccion_de_listado::w_seleccion_de_listado() : rt::Window(rt::WindowType::Response) {
    setClassName(QStringLiteral("w_seleccion_de_listado"));
    QWidget* surface = widget();
    auto* layout = new QVBoxLayout(surface);
    dw_opciones = new rt::DataWindow(surface);
    dw_opciones->setDataObject(QStringLiteral("d_w_seleccion_de_listado_opciones"));
    dw_titulo = new rt::DataWindow(surface);
    dw_titulo->setDataObject(QStringLiteral("d_w_seleccion_de_listado_titulo"));
    layout->addWidget(dw_titulo->widget());
    layout->addWidget(dw_opciones->widget(), 1);
    surface->resize(640, 420);

    f_conectar_opciones_numeradas(dw_titulo, [this](const QString& n) { wf_elegir_opcion(n); });

    on(QStringLiteral("open"), [this](const rt::Args&) {
        structdef_parametros_listado parm;
        // Works on a copy, so the opener's structure is not touched; without one, the defaults of
        // parm are shown.
        if (auto* p = rt::message().powerObjectParm.as<structdef_parametros_listado>())
            parm = *p;
        // The row must exist before the title can be set in it.
        dw_titulo->insertRow(0);
        dw_titulo->setItem(1, QStringLiteral("Titulo"),
                           parm.titulo.isNull() ? rt::Value::null(rt::Value::Type::String)
                                                : rt::Value(parm.titulo));
        // A null option still takes a row, so row numbers match positions in the list given.
        for (const QString& opcion : parm.opciones) {
            const long fila = dw_opciones->insertRow(0);
            dw_opciones->setItem(fila, QStringLiteral("opcion"),
                                 opcion.isNull() ? rt::Value::null(rt::Value::Type::String)
                                                 : rt::Value(opcion));
        }
        // Rows count from 1; a preset of 0 or past the last option is ignored.
        if (parm.fila_inicial > 0 && parm.fila_inicial <= dw_opciones->rowCount())
            dw_opciones->setRow(parm.fila_inicial);
        return rt::Value();
    });
    on(QStringLiteral("close"), [this](const rt::Args&) {
        rt::message().stringParm = is_opcion.isNull() ? QStringLiteral("") : is_opcion;
        return rt::Value();
    });
}

// A later choice replaces the earlier one, and the window is not closed here.
int w_seleccion_de_listado::wf_elegir_opcion(const QString& opcion) {
    is_opcion = opcion;
    return 1;
}
