/*
 * Lists, saves and deletes a user's named views of one report in a modal window. On opening it
 * takes the report window from the global message and loads the views stored under the current
 * user and the report's class name. Saving reads the filter and sort straight from the report, and
 * after a save or a delete the list is loaded again, so the screen follows the store.
 */
#include "reports/framework/w_administrador_reporte.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "reports/framework/w_torvenalpc_reporte.h"
#include "runtime/ui/message.h"

namespace {
const QString kTitulo = QStringLiteral("Administrar las vistas del reporte");
}

w_administrador_reporte::w_administrador_reporte() : rt::Window(rt::WindowType::Response) {
    setClassName(QStringLiteral("w_administrador_reporte"));
    setTitle(kTitulo);
    auto* layout = new QVBoxLayout(widget());
    layout->addWidget(new QLabel(QStringLiteral("Vistas guardadas:")));
    lb_vistas = new QListWidget;
    layout->addWidget(lb_vistas);
    layout->addWidget(new QLabel(QStringLiteral("Nombre de la vista actual (filtro y orden):")));
    sle_nombre = new QLineEdit;
    sle_nombre->setMaxLength(60);
    layout->addWidget(sle_nombre);
    auto* botones = new QHBoxLayout;
    cb_guardar = new QPushButton(QStringLiteral("&Guardar"));
    cb_borrar = new QPushButton(QStringLiteral("&Borrar"));
    cb_cerrar = new QPushButton(QStringLiteral("&Cerrar"));
    botones->addStretch();
    botones->addWidget(cb_guardar);
    botones->addWidget(cb_borrar);
    botones->addWidget(cb_cerrar);
    layout->addLayout(botones);
    // The window's widget is the context object of the connection, so the handler is dropped when
    // that widget is destroyed.
    QObject::connect(cb_guardar, &QPushButton::clicked, widget(), [this] { wf_guardar(); });
    QObject::connect(cb_borrar, &QPushButton::clicked, widget(), [this] { wf_borrar(); });
    QObject::connect(cb_cerrar, &QPushButton::clicked, widget(),
                     [this] { rt::closeWithReturn(this, rt::Value(QStringLiteral(""))); });
    on(QStringLiteral("open"), [this](const rt::Args&) {
        // The opener passes the report window itself, and its is_modo must be set before this
        // window opens because it is copied here once. Without a report the mode is null and the
        // list stays empty.
        iw_reporte = rt::message().powerObjectParm.as<w_torvenalpc_reporte>();
        is_modo = iw_reporte ? iw_reporte->is_modo : QString();
        cargar();
        if (is_modo == QLatin1String("AGREGAR"))
            sle_nombre->setFocus();
        return rt::Value();
    });
}

// The list box is filled in the order of vistas_, so a row number in the box is also the index in
// vistas_. wf_borrar relies on this; sorting the box alone would delete the wrong view.
void w_administrador_reporte::cargar() {
    vistas_ = iw_reporte ? f_vistas_de_reporte(gs_usuario, iw_reporte->className())
                         : QList<VistaDeReporte>();
    lb_vistas->clear();
    for (const VistaDeReporte& v : vistas_)
        lb_vistas->addItem(v.nombre);
}

// Answers 1 when saved, 0 when the name is blank and -1 when there is no report or the store
// refuses. Spaces around the name are cut off first, so a name made of spaces counts as blank.
int w_administrador_reporte::wf_guardar() {
    if (!iw_reporte)
        return -1;
    const QString nombre = sle_nombre->text().trimmed();
    if (nombre.isEmpty()) {
        f_mensaje(kTitulo, QStringLiteral("Escriba el nombre de la vista."));
        return 0;
    }
    const VistaDeReporte v{nombre, iw_reporte->dw_1->store().filterText(),
                           iw_reporte->dw_1->store().sortText()};
    if (f_guardar_vista_de_reporte(gs_usuario, iw_reporte->className(), v) != 1) {
        f_mensaje(kTitulo, QStringLiteral("No se pudo guardar la vista «%1».").arg(nombre), 1, 0,
                  1);
        return -1;
    }
    cargar();
    return 1;
}

int w_administrador_reporte::wf_borrar() {
    const int fila = lb_vistas->currentRow();
    // currentRow() is -1 while nothing is chosen, which the test for a negative row catches.
    if (!iw_reporte || fila < 0 || fila >= vistas_.size()) {
        f_mensaje(kTitulo, QStringLiteral("Escoja la vista que desea borrar."));
        return 0;
    }
    const int r = f_borrar_vista_de_reporte(gs_usuario, iw_reporte->className(),
                                            vistas_[fila].nombre);
    // Loads the list again whatever the result, then passes the result of the deletion on to the
    // caller.
    cargar();
    return r;
}
