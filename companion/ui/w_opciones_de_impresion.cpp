/*
 * Asks for the number of copies and stores it in the report itself, as its print property. The
 * open event takes the report from the message object and fills the box from that property;
 * Imprimir writes the box back and closes with 1, while Cancelar closes with 0 and leaves the
 * report as it was.
 */
#include "companion/ui/w_opciones_de_impresion.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "runtime/ui/message.h"

w_opciones_de_impresion::w_opciones_de_impresion() : rt::Window(rt::WindowType::Response) {
    setClassName(QStringLiteral("w_opciones_de_impresion"));
    setTitle(QStringLiteral("Imprimir el reporte"));
    auto* layout = new QVBoxLayout(widget());
    auto* form = new QFormLayout;
    em_copias = new QSpinBox;
    em_copias->setRange(1, 99);
    form->addRow(QStringLiteral("Copias:"), em_copias);
    layout->addLayout(form);
    auto* botones = new QHBoxLayout;
    cb_imprimir = new QPushButton(QStringLiteral("&Imprimir"));
    cb_imprimir->setDefault(true);
    cb_cancelar = new QPushButton(QStringLiteral("&Cancelar"));
    botones->addStretch();
    botones->addWidget(cb_imprimir);
    botones->addWidget(cb_cancelar);
    layout->addLayout(botones);
    // Wide enough for its title beside the frame's buttons, not just for the copies box.
    QFont negrita = widget()->font();
    negrita.setBold(true);
    widget()->setMinimumWidth(QFontMetrics(negrita).horizontalAdvance(
                                  QStringLiteral("Imprimir el reporte")) + 120);
    QObject::connect(cb_imprimir, &QPushButton::clicked, widget(),
                     [this] { cb_imprimir_clicked(); });
    QObject::connect(cb_cancelar, &QPushButton::clicked, widget(),
                     [this] { rt::closeWithReturn(this, rt::Value(0.0)); });
    on(QStringLiteral("open"), [this](const rt::Args&) {
        idw_reporte = rt::message().powerObjectParm.as<rt::DataWindow>();
        // Zeroed before the user can act, so closing the box without either button leaves 0, the
        // same answer as Cancelar.
        rt::message().doubleParm = 0;
        if (idw_reporte) {
            bool ok = false;
            const int copias =
                idw_reporte->describe(QStringLiteral("DataWindow.Print.Copies")).toInt(&ok);
            // The property comes back as text: "3" gives 3, while "0", an empty answer or anything
            // that is not a number gives 1. The box's range then caps it, so 150 shows as 99.
            em_copias->setValue(ok && copias > 0 ? copias : 1);
        }
        return rt::Value();
    });
}

void w_opciones_de_impresion::cb_imprimir_clicked() {
    // The QPointer turns null if the report is destroyed while the dialog is open, and then no
    // property is written.
    if (idw_reporte)
        idw_reporte->modify(QStringLiteral("DataWindow.Print.Copies=") +
                            QString::number(em_copias->value()));
    rt::closeWithReturn(this, rt::Value(1.0));
}
