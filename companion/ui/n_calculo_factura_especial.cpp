/*
 * Loads the IVA rate and the ISR brackets for a date, then computes an invoice from its gross or
 * from the amount paid. The load must succeed first, because both calculations read the rate and
 * brackets it leaves in the object. The gross calculation is direct. The paid one solves for an
 * approximate gross and then corrects it cent by cent, running the gross calculation at each step
 * so both directions agree on rounding. An empty result means that no figure could be worked out.
 */
#include "companion/ui/n_calculo_factura_especial.h"

#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"

namespace {
const rt::Decimal kCien(100);
const rt::Decimal kCentavo = rt::Decimal::fromMantissa(1, 2);

// Null and text that is no number both give an empty result, and the caller decides what that
// means: zero for most columns, no upper bound for limite_superior.
std::optional<rt::Decimal> decimalDe(const rt::Value& v) {
    if (v.isNull())
        return std::nullopt;
    return rt::Decimal::parse(v.toString());
}
} // namespace

bool n_calculo_factura_especial::of_cargar_tasas(rt::Transaction* t, const QString& id_empresa,
                                                 const QDate& fecha, QString* error) {
    // Cleared before anything can fail, so a failed load cannot leave the brackets of an earlier
    // date in use.
    tramos.clear();
    tasa_iva = rt::Decimal(12);
    if (!t || !t->isConnected()) {
        if (error)
            *error = QStringLiteral("No hay conexión con la base de datos");
        return false;
    }
    const QString ano = QString::number(fecha.year());
    rt::Value iva = rt::Value::null(rt::Value::Type::String);
    if (!id_empresa.isEmpty()) {
        t->selectInto(QStringLiteral("select tasa_de_iva from periodos_anuales "
                                     "where idf_empresa = ? and ano = ?"),
                      {id_empresa, ano}, {&iva});
        if (t->sqlCode() < 0) {
            if (error)
                *error = t->sqlErrText();
            return false;
        }
        // A null, zero or negative rate leaves the 12 set above.
        if (auto d = decimalDe(iva); d && d->sign() > 0)
            tasa_iva = *d;
    }
    // The company's regime is its NIT's in the register; a company without one reads the
    // only regime there is, and with several it cannot tell which.
    QString regimen;
    {
        rt::Value r = rt::Value::null(rt::Value::Type::String);
        t->selectInto(QStringLiteral("select n.regimen_isr from empresas e "
                                     "join nits n on n.nit = e.nit where e.id_empresa = ?"),
                      {id_empresa}, {&r});
        if (t->sqlCode() < 0) {
            if (error)
                *error = t->sqlErrText();
            return false;
        }
        regimen = r.isNull() ? QString() : r.toString().trimmed();
        if (regimen.isEmpty()) {
            // Only tables already in force at the date are counted. With exactly one regime, max()
            // is simply that regime; with none, the bracket list stays empty and the load fails
            // further down.
            rt::Value n, unico;
            t->selectInto(QStringLiteral("select count(distinct regimen_isr), max(regimen_isr) "
                                         "from tablas_retencion_isr where vigente_desde <= ?"),
                          {rt::Value(fecha)}, {&n, &unico});
            if (t->sqlCode() < 0) {
                if (error)
                    *error = t->sqlErrText();
                return false;
            }
            if (n.toLongLong() > 1) {
                if (error)
                    *error = QStringLiteral("Hay tablas de retención del ISR de varios regímenes: "
                                            "registre el régimen de ISR del NIT de la empresa");
                return false;
            }
            regimen = unico.isNull() ? QString() : unico.toString().trimmed();
        }
    }
    // The brackets of the regime's latest table in force at the date.
    rt::Statement c(*t,
                    QStringLiteral("select limite_inferior, limite_superior, importe_fijo, tasa "
                                   "from tablas_retencion_isr where regimen_isr = ? "
                                   "and vigente_desde = "
                                   "(select max(vigente_desde) from tablas_retencion_isr "
                                   " where regimen_isr = ? and vigente_desde <= ?) "
                                   "order by limite_inferior"));
    if (c.open({rt::Value(regimen), rt::Value(regimen), rt::Value(fecha)}) < 0) {
        if (error)
            *error = t->sqlErrText();
        return false;
    }
    while (true) {
        rt::Value inf, sup, fijo, tasa;
        const int r = c.fetch({&inf, &sup, &fijo, &tasa});
        if (r == 100)
            break;
        if (r < 0) {
            if (error)
                *error = t->sqlErrText();
            c.close();
            // A partly read table would give wrong figures for high amounts, so the brackets
            // already read are dropped.
            tramos.clear();
            return false;
        }
        Tramo tramo;
        tramo.limite_inferior = decimalDe(inf).value_or(rt::Decimal());
        tramo.limite_superior = decimalDe(sup);
        tramo.importe_fijo = decimalDe(fijo).value_or(rt::Decimal());
        tramo.tasa = decimalDe(tasa).value_or(rt::Decimal());
        tramos.append(tramo);
    }
    c.close();
    // Ends the transaction these reads ran in; anything the caller had pending on the same
    // transaction is committed with it.
    t->commit();
    if (tramos.isEmpty()) {
        if (error)
            *error = QStringLiteral("No hay una tabla de retención del ISR vigente al %1")
                         .arg(fecha.toString(QStringLiteral("dd/MM/yyyy")));
        return false;
    }
    return true;
}

// Take two brackets: 0 to 1000 at 5 percent, and above 1000 a fixed 50 plus 7 percent. A base of
// 2000 gives 50 + 1000 * 7 / 100 = 120. A base of zero or less withholds nothing, and one that no
// bracket holds gives an empty result.
std::optional<rt::Decimal> n_calculo_factura_especial::of_isr(const rt::Decimal& base) const {
    if (base.sign() <= 0)
        return rt::Decimal();
    const Tramo* elegido = nullptr;
    for (const Tramo& tramo : tramos) {
        // A lower limit is exclusive and an upper one inclusive, so a base of exactly 1000 stays
        // in the bracket that ends there.
        if (base <= tramo.limite_inferior && tramo.limite_inferior.sign() > 0)
            continue;
        if (tramo.limite_superior && base > *tramo.limite_superior)
            continue;
        elegido = &tramo;
        break;
    }
    if (!elegido)
        return std::nullopt;
    auto exceso = base.sub(elegido->limite_inferior);
    if (!exceso)
        return std::nullopt;
    auto parte = exceso->mul(elegido->tasa);
    if (!parte)
        return std::nullopt;
    auto porcentaje = parte->div(kCien);
    if (!porcentaje)
        return std::nullopt;
    auto isr = elegido->importe_fijo.add(*porcentaje);
    if (!isr)
        return std::nullopt;
    return isr->round(2);
}

// With IVA at 12 and ISR at 5 percent, a gross of 1120 gives base 112000 / 112 = 1000, IVA 120,
// ISR 50 and 950 paid. ISR is taken on the base already rounded to the cent.
std::optional<n_calculo_factura_especial::Resultado>
n_calculo_factura_especial::of_desde_bruto(const rt::Decimal& bruto) const {
    if (bruto.sign() < 0)
        return std::nullopt;
    Resultado r;
    r.bruto = bruto.round(2);
    auto factor = kCien.add(tasa_iva);
    if (!factor)
        return std::nullopt;
    auto escalado = r.bruto.mul(kCien);
    if (!escalado)
        return std::nullopt;
    auto base = escalado->div(*factor);
    if (!base)
        return std::nullopt;
    r.base = base->round(2);
    // The IVA is what the base leaves of the gross, so base + IVA is the gross to the cent.
    r.iva = r.bruto.sub(r.base).value_or(rt::Decimal());
    auto isr = of_isr(r.base);
    if (!isr)
        return std::nullopt;
    r.isr = *isr;
    auto pagado = r.base.sub(r.isr);
    if (!pagado)
        return std::nullopt;
    r.pagado = *pagado;
    return r;
}

std::optional<n_calculo_factura_especial::Resultado>
n_calculo_factura_especial::of_desde_pagado(const rt::Decimal& pagado_pedido) const {
    if (pagado_pedido.sign() < 0)
        return std::nullopt;
    const rt::Decimal pagado = pagado_pedido.round(2);
    // First guess from the bracket that holds it: paid = fijo' + base (1 - t), solved for base.
    std::optional<rt::Decimal> estimado;
    for (const Tramo& tramo : tramos) {
        // With the bracket above 1000 (fixed 50, 7 percent) and 1880 paid, fijo_neto is 50 - 70 =
        // -20 and the base is (1880 - 20) / 0.93 = 2000. A rate of 100 percent or more leaves
        // nothing to divide by and ends the search.
        auto t = tramo.tasa.div(kCien);
        auto uno_menos = t ? rt::Decimal(1).sub(*t) : std::nullopt;
        if (!uno_menos || uno_menos->sign() <= 0)
            return std::nullopt;
        auto fijo_neto = tramo.importe_fijo.sub(*tramo.limite_inferior.mul(*t));
        auto resto = fijo_neto ? pagado.add(*fijo_neto) : std::nullopt;
        auto base = resto ? resto->div(*uno_menos, 6) : std::nullopt;
        if (!base)
            return std::nullopt;
        // The base solved with a bracket's rate counts only if it lies within that bracket;
        // otherwise the next one is tried.
        if (*base >= tramo.limite_inferior &&
            (!tramo.limite_superior || *base <= *tramo.limite_superior)) {
            estimado = base;
            break;
        }
    }
    if (!estimado)
        return std::nullopt;
    auto factor = kCien.add(tasa_iva);
    auto bruto_est = factor ? estimado->mul(*factor) : std::nullopt;
    bruto_est = bruto_est ? bruto_est->div(kCien, 6) : std::nullopt;
    if (!bruto_est)
        return std::nullopt;
    // The amount paid never falls as the gross grows and rises at most a cent a cent: step to
    // the smallest gross that pays exactly the amount asked.
    rt::Decimal bruto = bruto_est->round(2);
    auto r = of_desde_bruto(bruto);
    if (!r)
        return std::nullopt;
    // Climbs while the estimate pays too little. The limit of 10000 steps, 100.00 in all, keeps
    // the loop finite.
    for (int i = 0; i < 10000 && r->pagado < pagado; ++i) {
        bruto = *bruto.add(kCentavo);
        r = of_desde_bruto(bruto);
        if (!r)
            return std::nullopt;
    }
    // Neighbouring grosses can pay the same: at 12 percent both 0.04 and 0.05 have a base of 0.04.
    // Stepping down until the payment would drop finds the smallest, and also corrects an estimate
    // that was too high.
    for (int i = 0; i < 10000 && bruto.sign() > 0; ++i) {
        const rt::Decimal previo = *bruto.sub(kCentavo);
        auto rp = of_desde_bruto(previo);
        if (!rp || rp->pagado < pagado)
            break;
        bruto = previo;
        r = rp;
    }
    // If no gross reached pays the exact amount, the answer is empty rather than a near figure.
    if (!r || r->pagado != pagado)
        return std::nullopt;
    return r;
}
