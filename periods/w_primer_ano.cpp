/*
 * Asks for a single fiscal year and returns it to the caller as text, where an empty text means
 * that no year was given. The constructor prepares a one-row dw_1 with a proposed year and
 * connects both buttons. wf_aceptar checks the entry, sets ib_aceptado and closes with the number,
 * while the "close" handler blanks the returned text whenever that flag is not set.
 */
#include "periods/w_primer_ano.h"

#include <cmath>

#include <QDate>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/units.h"

w_primer_ano::w_primer_ano() : rt::Window(rt::WindowType::Response) {
    setClassName(QStringLiteral("w_primer_ano"));
    setTitle(QStringLiteral("Primer año fiscal"));
    QWidget* w = widget();
    auto* layout = new QVBoxLayout(w);
    pb_2 = new QPushButton(QStringLiteral("&Cancelar"), w);
    pb_2->setObjectName(QStringLiteral("pb_2"));
    pb_1 = new QPushButton(QStringLiteral("&Aceptar"), w);
    pb_1->setObjectName(QStringLiteral("pb_1"));
    pb_1->setDefault(true);
    dw_1 = new rt::DataWindow(w);
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_w_primer_ano"));
    layout->addWidget(dw_1->widget(), 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(pb_1);
    botones->addWidget(pb_2);
    layout->addLayout(botones);
    w->resize(rt::unitsToPixelsX(1200), rt::unitsToPixelsY(420));
    QWidget::setTabOrder(dw_1->widget(), pb_1);
    QWidget::setTabOrder(pb_1, pb_2);

    dw_1->modify(QStringLiteral("datawindow.color='%1'").arg(gl_color_fondo));
    // Set before insertRow, because a new row takes its starting values from the column's initial;
    // during 2024 the proposal is 2023.
    dw_1->modify(
        QStringLiteral("ano.initial='%1'").arg(QDate::currentDate().year() - 1));
    dw_1->insertRow(0);
    dw_1->setRow(1);

    QObject::connect(pb_2, &QPushButton::clicked, w, [this] {
        rt::runScript([this] { rt::closeWithReturn(this, rt::Value(QStringLiteral(""))); });
    });
    QObject::connect(pb_1, &QPushButton::clicked, w, [this] { rt::runScript([this] { wf_aceptar(); }); });
    on(QStringLiteral("open"), [this](const rt::Args&) {
        dw_1->setColumn(QStringLiteral("ano"));
        dw_1->setFocus();
        return rt::Value();
    });
    // Closed by the title bar or Escape: no year, whatever was typed.
    on(QStringLiteral("close"), [this](const rt::Args&) {
        // An accepted year must pass through untouched, so the text is blanked only without the
        // flag.
        if (!ib_aceptado)
            rt::message().stringParm = QStringLiteral("");
        return rt::Value();
    });
}

// A refused or null entry returns without closing, so the user can correct it.
void w_primer_ano::wf_aceptar() {
    if (dw_1->acceptText() == -1)
        return;
    const rt::Value valor = dw_1->getItem(1, QStringLiteral("ano"));
    if (valor.isNull())
        return;
    // Decimals are dropped: 2023.7 becomes 2023.
    const int ano = int(std::trunc(valor.toDouble()));
    const int hoy = QDate::currentDate().year();
    // With gi_anos_atras at 5 and the current year 2024, 2019 passes directly and 2018 needs
    // confirmation; answer 2 returns to the entry.
    if (ano < hoy - gi_anos_atras) {
        const QString texto = QStringLiteral("Sobre crear un año fiscal que está más de ") +
                              QString::number(gi_anos_atras) + QStringLiteral(" años antes que ") +
                              QString::number(hoy) +
                              QStringLiteral(" ¿Está seguro que desea hacerlo?");
        if (f_mensaje(QStringLiteral("Alerta"), texto, 3, 4, 2) == 2)
            return;
    }
    // Must precede the close, whose handler reads it.
    ib_aceptado = true;
    rt::closeWithReturn(this, rt::Value(QString::number(ano)));
}
