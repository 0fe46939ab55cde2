#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>

#include "runtime/core/decimal.h"

namespace rt {
class Transaction;
}

// The figures of a special invoice (FESP): the buyer withholds the IVA and the seller's ISR and
// pays the rest. From the gross amount: base = gross / (1 + IVA), IVA = gross - base, ISR by the
// withholding brackets on the base, paid = base - ISR; every amount rounded half away from zero
// to the cent. From the amount paid it finds the smallest gross that pays exactly that.
class n_calculo_factura_especial {
public:
    struct Tramo {
        rt::Decimal limite_inferior;
        std::optional<rt::Decimal> limite_superior; // none: open upwards
        rt::Decimal importe_fijo;
        rt::Decimal tasa; // percent of the excess over limite_inferior
    };
    struct Resultado {
        rt::Decimal bruto;
        rt::Decimal base;
        rt::Decimal iva;
        rt::Decimal isr;
        rt::Decimal pagado;
    };

    // The IVA rate of the working company's fiscal year of `fecha` (12 when it has none) and the
    // ISR brackets in force at `fecha`. False, with the reason in `error`, when there are none.
    bool of_cargar_tasas(rt::Transaction* t, const QString& id_empresa, const QDate& fecha,
                         QString* error);

    std::optional<Resultado> of_desde_bruto(const rt::Decimal& bruto) const;
    std::optional<Resultado> of_desde_pagado(const rt::Decimal& pagado) const;
    // The ISR withheld on a base, rounded to the cent.
    std::optional<rt::Decimal> of_isr(const rt::Decimal& base) const;

    rt::Decimal tasa_iva = rt::Decimal(12);
    QList<Tramo> tramos;
};
