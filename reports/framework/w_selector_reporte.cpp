/*
 * Offers the saved views of a report in a modal window and applies the chosen one. The data window
 * received on opening leads to the report's class name, which with the user selects the views. The
 * window closes with a text that tells the opener what happened: the name of the applied view, a
 * marker asking for the administration window, or a cancel.
 */
#include "reports/framework/w_selector_reporte.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "reports/framework/reporte_de_datawindow.h"
#include "runtime/ui/message.h"

w_selector_reporte::w_selector_reporte() : rt::Window(rt::WindowType::Response) {
    setClassName(QStringLiteral("w_selector_reporte"));
    setTitle(QStringLiteral("Vistas del reporte"));
    auto* layout = new QVBoxLayout(widget());
    layout->addWidget(new QLabel(QStringLiteral("Vistas guardadas (filtro y orden):")));
    lb_vistas = new QListWidget;
    layout->addWidget(lb_vistas);
    auto* botones = new QHBoxLayout;
    cb_aplicar = new QPushButton(QStringLiteral("&Aplicar"));
    cb_aplicar->setDefault(true);
    cb_administrar = new QPushButton(QStringLiteral("A&dministrar…"));
    cb_cancelar = new QPushButton(QStringLiteral("&Cancelar"));
    botones->addStretch();
    botones->addWidget(cb_aplicar);
    botones->addWidget(cb_administrar);
    botones->addWidget(cb_cancelar);
    layout->addLayout(botones);
    QObject::connect(cb_aplicar, &QPushButton::clicked, widget(), [this] {
        const int fila = lb_vistas->currentRow();
        if (fila < 0) {
            f_mensaje(title(), QStringLiteral("Escoja la vista que desea aplicar."));
            return;
        }
        // Closes only after the view was applied; a refused view leaves the window open for
        // another choice.
        if (wf_aplicar(fila) == 1)
            rt::closeWithReturn(this, rt::Value(vistas_[fila].nombre));
    });
    // The opener compares this exact text in dw_1_ue_abrir_selector, so both places must change
    // together.
    QObject::connect(cb_administrar, &QPushButton::clicked, widget(),
                     [this] { rt::closeWithReturn(this, rt::Value(QStringLiteral("$ADM$"))); });
    QObject::connect(cb_cancelar, &QPushButton::clicked, widget(),
                     [this] { rt::closeWithReturn(this, rt::Value(QStringLiteral(""))); });
    on(QStringLiteral("open"), [this](const rt::Args&) {
        idw_reporte = rt::message().powerObjectParm.as<rt::DataWindow>();
        vistas_ = f_vistas_de_reporte(gs_usuario, f_clase_del_reporte(idw_reporte.data()));
        // Box and vistas_ share the same order, which lets the chosen row serve as index into
        // vistas_.
        for (const VistaDeReporte& v : vistas_)
            lb_vistas->addItem(v.nombre);
        // The first view is preselected, so Enter applies it through the default button.
        if (!vistas_.isEmpty())
            lb_vistas->setCurrentRow(0);
        return rt::Value();
    });
}

// The data window is held by a guarded pointer, so one that was destroyed meanwhile ends here with
// -1, as does a row outside the list.
int w_selector_reporte::wf_aplicar(int fila) {
    if (!idw_reporte || fila < 0 || fila >= vistas_.size())
        return -1;
    return f_aplicar_vista(idw_reporte.data(), vistas_[fila]);
}
