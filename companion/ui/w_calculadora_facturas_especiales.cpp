/*
 * Works out a special invoice in either direction, from its gross amount or from the amount to
 * pay, and writes nothing to the database. The open event loads the rates into inv_calculo and
 * records the outcome in ib_tasas_cargadas, without which wf_calcular refuses to run. The button
 * and the Enter key both lead to wf_calcular, which checks the typed amount, lets inv_calculo do
 * the arithmetic and fills the five read-only boxes from its result.
 */
#include "companion/ui/w_calculadora_facturas_especiales.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "runtime/ui/units.h"

namespace {
const QString kTitulo = QStringLiteral("Calculadora de facturas especiales");

// Builds an output box that the user can read and copy but not edit; `padre` owns it, so nobody
// deletes it by hand.
QLineEdit* resultado(QWidget* padre, const char* nombre) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QString dinero(const rt::Decimal& d) {
    return d.format(QStringLiteral("###,###,##0.00"));
}
} // namespace

w_calculadora_facturas_especiales::w_calculadora_facturas_especiales()
    : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_calculadora_facturas_especiales"));
    // Opened from the menus with the plain open: a sheet in the frame's client area.
    setSheetOnOpen(true);
    setTitle(kTitulo);
    QWidget* w = widget();
    auto* layout = new QVBoxLayout(w);
    auto* entrada = new QHBoxLayout;
    em_monto = new QLineEdit(w);
    em_monto->setObjectName(QStringLiteral("em_monto"));
    em_monto->setAlignment(Qt::AlignRight);
    rb_bruto = new QRadioButton(QStringLiteral("Monto de la factura"), w);
    rb_bruto->setObjectName(QStringLiteral("rb_bruto"));
    rb_pagado = new QRadioButton(QStringLiteral("Monto a pagar"), w);
    rb_pagado->setObjectName(QStringLiteral("rb_pagado"));
    rb_bruto->setChecked(true);
    entrada->addWidget(new QLabel(QStringLiteral("Monto:"), w));
    entrada->addWidget(em_monto);
    entrada->addWidget(rb_bruto);
    entrada->addWidget(rb_pagado);
    layout->addLayout(entrada);

    auto* cifras = new QFormLayout;
    em_bruto = resultado(w, "em_bruto");
    em_base = resultado(w, "em_base");
    em_iva = resultado(w, "em_iva");
    em_isr = resultado(w, "em_isr");
    em_pagado = resultado(w, "em_pagado");
    cifras->addRow(QStringLiteral("Total de la factura:"), em_bruto);
    cifras->addRow(QStringLiteral("Base sin IVA:"), em_base);
    cifras->addRow(QStringLiteral("IVA retenido:"), em_iva);
    cifras->addRow(QStringLiteral("ISR retenido:"), em_isr);
    cifras->addRow(QStringLiteral("Monto a pagar:"), em_pagado);
    layout->addLayout(cifras);
    st_tasas = new QLabel(w);
    st_tasas->setObjectName(QStringLiteral("st_tasas"));
    layout->addWidget(st_tasas);

    auto* botones = new QHBoxLayout;
    cb_calcular = new QPushButton(QStringLiteral("&Calcular"), w);
    cb_cerrar = new QPushButton(QStringLiteral("C&errar"), w);
    botones->addStretch();
    botones->addWidget(cb_calcular);
    botones->addWidget(cb_cerrar);
    layout->addLayout(botones);
    w->resize(rt::unitsToPixelsX(1800), rt::unitsToPixelsY(1000));

    QObject::connect(cb_calcular, &QPushButton::clicked, w,
                     [this] { rt::runScript([this] { wf_calcular(); }); });
    QObject::connect(em_monto, &QLineEdit::returnPressed, w,
                     [this] { rt::runScript([this] { wf_calcular(); }); });
    QObject::connect(cb_cerrar, &QPushButton::clicked, w,
                     [this] { rt::runScript([this] { rt::close(this); }); });

    on(QStringLiteral("open"), [this](const rt::Args&) {
        QString error;
        // The rates are read once, for the date on which the window opens, and a window left open
        // past midnight keeps using them. When loading fails the window stays open with the reason
        // in st_tasas, and each calculation is refused.
        ib_tasas_cargadas = inv_calculo.of_cargar_tasas(f_transaccion_principal(), gs_id_empresa,
                                                        QDate::currentDate(), &error);
        if (!ib_tasas_cargadas) {
            st_tasas->setText(error);
            f_mensaje(kTitulo, error);
            return rt::Value();
        }
        st_tasas->setText(QStringLiteral("IVA %1 %, ISR según la tabla de retención vigente")
                              .arg(inv_calculo.tasa_iva.normalized().toString()));
        em_monto->setFocus();
        return rt::Value();
    });
}

void w_calculadora_facturas_especiales::wf_limpiar() {
    // em_monto is left alone, so that a refused amount can be corrected instead of typed again.
    for (QLineEdit* e : {em_bruto, em_base, em_iva, em_isr, em_pagado})
        e->clear();
}

int w_calculadora_facturas_especiales::wf_calcular() {
    // Clearing comes before the checks, so a refusal cannot leave the figures of an earlier amount
    // beside the new one.
    wf_limpiar();
    if (!ib_tasas_cargadas) {
        f_mensaje(kTitulo, QStringLiteral("No hay tasas de retención con que calcular"));
        return -1;
    }
    // The result is an empty optional when the text cannot be read as a number, which keeps bad
    // text apart from a real zero.
    const std::optional<rt::Decimal> monto = rt::Decimal::parse(em_monto->text());
    if (!monto) {
        f_mensaje(kTitulo, QStringLiteral("Escriba un monto válido, por ejemplo 1,120.00"));
        return -1;
    }
    // Zero gets through this check and is calculated like other amounts.
    if (monto->sign() < 0) {
        f_mensaje(kTitulo, QStringLiteral("El monto no puede ser negativo"));
        return -1;
    }
    // Normalizing first means that only decimals that matter are counted: 10.500 becomes 10.5 with
    // scale 1 and passes, while 10.505 keeps scale 3 and is refused.
    if (monto->normalized().scale() > 2) {
        f_mensaje(kTitulo, QStringLiteral("El monto lleva a lo más dos decimales"));
        return -1;
    }
    // The two radio buttons share a parent, so Qt keeps them exclusive, and rb_bruto starts
    // checked; testing rb_pagado alone therefore settles the direction.
    const auto r = rb_pagado->isChecked() ? inv_calculo.of_desde_pagado(*monto)
                                          : inv_calculo.of_desde_bruto(*monto);
    // The calculation itself can also decline an amount; the boxes are already empty by then.
    if (!r) {
        f_mensaje(kTitulo, QStringLiteral("No se pudo calcular con ese monto"));
        return -1;
    }
    em_bruto->setText(dinero(r->bruto));
    em_base->setText(dinero(r->base));
    em_iva->setText(dinero(r->iva));
    em_isr->setText(dinero(r->isr));
    em_pagado->setText(dinero(r->pagado));
    return 1;
}
