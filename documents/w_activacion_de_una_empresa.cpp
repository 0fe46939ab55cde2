/*
 * Shows a fixed table of function keys and a link that opens the maker's site. The constructor
 * builds the window, registers the handlers and then triggers the DataWindow's "constructor" event
 * itself, which writes the rows through wf_agregar_tecla. The rows come from literals in the code;
 * nothing here retrieves or saves them. A click on the link travels from the label's signal to the
 * named event "st_23.clicked", whose handler opens the page.
 */
#include "documents/w_activacion_de_una_empresa.h"

#include <QLabel>
#include <QVBoxLayout>

#include "companion/core/globals.h"
#include "companion/core/web.h"
#include "runtime/dw/datawindow.h"

w_activacion_de_una_empresa::w_activacion_de_una_empresa() : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_activacion_de_una_empresa"));
    setTitle(QStringLiteral("Consulta rápida de teclas"));
    QWidget* surface = widget();
    auto* layout = new QVBoxLayout(surface);
    st_23 = new QLabel(surface);
    st_23->setObjectName(QStringLiteral("st_23"));
    // The "#" only makes the text a link that emits linkActivated. The real address is read from
    // gs_direccion_fabricante when the link is used.
    st_23->setText(QStringLiteral("<a href=\"#\">Visite nuestro sitio en Internet</a>"));
    st_23->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    st_1 = new QLabel(QStringLiteral("Teclas de función del programa"), surface);
    st_1->setObjectName(QStringLiteral("st_1"));
    dw_1 = new rt::DataWindow(surface);
    // The data object brings the columns, so it must be set before the first row is written.
    dw_1->setDataObject(QStringLiteral("d_w_activacion_de_una_empresa"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    layout->addWidget(st_1);
    layout->addWidget(dw_1->widget(), 1);
    layout->addWidget(st_23);
    surface->resize(1000, 360);

    on(QStringLiteral("st_23.clicked"), [](const rt::Args&) {
        f_abrir_pagina_web(gs_direccion_fabricante);
        return rt::Value();
    });
    // The signal's address is ignored, as it is just "#". Going through the named event lets other
    // code trigger the same action without a mouse click.
    QObject::connect(st_23, &QLabel::linkActivated, this, [this](const QString&) {
        rt::runScript([this] { triggerEvent(QStringLiteral("st_23.clicked")); });
    });

    // The handler adds its seven rows without clearing the table, so triggering the event a second
    // time would repeat them.
    dw_1->on(QStringLiteral("constructor"), [this](const rt::Args&) {
        wf_agregar_tecla(
            QStringLiteral("Todas"), QStringLiteral("F2"), QStringLiteral("Ayuda en línea"),
            QStringLiteral("En campos color cyan dispara pantalla de selección fácil"));
        wf_agregar_tecla(QStringLiteral("Todas"), QStringLiteral("F4"),
                         QStringLiteral("Agregar registro"),
                         QStringLiteral("Agrega un nuevo registro"));
        wf_agregar_tecla(QStringLiteral("Todas"), QStringLiteral("F5"),
                         QStringLiteral("Valor automático"),
                         QStringLiteral("En campos color amarillo pálido rellena el campo "
                                        "automáticamente"));
        wf_agregar_tecla(QStringLiteral("Todas"), QStringLiteral("F11"), QStringLiteral("Grabar"),
                         QStringLiteral("Ingresa los datos a la base de datos"));
        wf_agregar_tecla(QStringLiteral("Documentos"), QStringLiteral("F9"),
                         QStringLiteral("Tipo de documento"),
                         QStringLiteral("Selecciona el tipo de documentos que se va a ingresar"));
        wf_agregar_tecla(QStringLiteral("Proveedores"), QStringLiteral("F8"),
                         QStringLiteral("Salvar y cerrar"),
                         QStringLiteral("Intenta salvar el documento y luego cerrar la ventana"));
        wf_agregar_tecla(QStringLiteral("Donde aplique"), QStringLiteral("F12"),
                         QStringLiteral("Imprimir"),
                         QStringLiteral("Imprimir el documento o reporte"));
        return rt::Value();
    });
    // Must come after the handler is registered and the data object is set; triggered earlier, it
    // would leave the table empty.
    dw_1->triggerEvent(QStringLiteral("constructor"));
}

// The value goes to the row number that insertRow answers, so the caller needs no row count. The
// four column names must exist in the data object.
void w_activacion_de_una_empresa::wf_agregar_tecla(const QString& pantalla, const QString& tecla,
                                                   const QString& funcion,
                                                   const QString& descripcion) {
    const long fila = dw_1->insertRow(0);
    dw_1->setItem(fila, QStringLiteral("pantalla"), rt::Value(pantalla));
    dw_1->setItem(fila, QStringLiteral("tecla"), rt::Value(tecla));
    dw_1->setItem(fila, QStringLiteral("funcion"), rt::Value(funcion));
    dw_1->setItem(fila, QStringLiteral("descripcion"), rt::Value(descripcion));
}
