/*
 * Checks the special-invoice arithmetic by itself and then through its calculator window. Calculo
 * loads the rates for the demo company and a date; after that of_desde_bruto splits a gross amount
 * into base, IVA, ISR and amount paid, and of_desde_pagado goes from the amount paid back to a
 * gross. Figures are rounded to cents, so two grosses can pay the same, and the way back gives the
 * smaller. Ventana opens the window, insists that its rates are loaded and compares the texts it
 * shows.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "companion/core/globals.h"
#include "companion/ui/n_calculo_factura_especial.h"
#include "companion/ui/w_calculadora_facturas_especiales.h"
#include "runtime/test/drivers.h"
#include "tests/companion_ui/masters_c_support.h"

namespace {

// Dereferences the parse result without a check, so it takes only well-formed literals such as
// "0.01". Starting from text avoids the binary rounding a double would bring in.
rt::Decimal d(const char* texto) {
    return *rt::Decimal::parse(QString::fromLatin1(texto));
}

// The rates read from the demo books: IVA 12 %, ISR 5 % up to Q30,000.00, then 1,500 + 7 %.
class Calculo : public masters_c::MastersCTest {
protected:
    void SetUp() override {
        MastersCTest::SetUp();
        QString error;
        // Both computations work from the rates loaded here. A fatal failure in SetUp also keeps
        // the test body from running.
        ASSERT_TRUE(calculo.of_cargar_tasas(&tr(), demo, QDate(2024, 5, 10), &error))
            << qPrintable(error);
    }
    n_calculo_factura_especial calculo;
};

// The amount paid is the base less the ISR: a gross of 100.00 has base 89.29 (100 / 1.12), IVA
// 10.71 and ISR 4.46 (5 % of 89.29), and pays 84.83.
struct FacturaCase {
    const char* name;
    const char* bruto;
    const char* base;
    const char* iva;
    const char* isr;
    const char* pagado;
    // The smallest gross paying the same when it is not the gross itself.
    const char* bruto_minimo = nullptr;
};

class Tabla : public Calculo, public ::testing::WithParamInterface<FacturaCase> {};

TEST_P(Tabla, GrossGivesItsFiguresAndTheAmountPaidGivesTheGrossBack) {
    const FacturaCase& c = GetParam();
    const auto r = calculo.of_desde_bruto(d(c.bruto));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->base, d(c.base)) << qPrintable(r->base.toString());
    EXPECT_EQ(r->iva, d(c.iva)) << qPrintable(r->iva.toString());
    EXPECT_EQ(r->isr, d(c.isr)) << qPrintable(r->isr.toString());
    EXPECT_EQ(r->pagado, d(c.pagado)) << qPrintable(r->pagado.toString());
    // The split loses no cent: 89.29 + 10.71 gives 100.00 again.
    EXPECT_EQ(*r->base.add(r->iva), r->bruto);
    const auto v = calculo.of_desde_pagado(d(c.pagado));
    ASSERT_TRUE(v);
    // For 0.11 the base is 0.10 and the ISR 0.01, for 0.10 the base is 0.09 and the ISR 0.00. Both
    // pay 0.09, so the way back answers 0.10, and that case carries a bruto_minimo.
    EXPECT_EQ(v->bruto, d(c.bruto_minimo ? c.bruto_minimo : c.bruto))
        << qPrintable(v->bruto.toString());
    EXPECT_EQ(v->pagado, d(c.pagado));
}

// In the second bracket only the excess is taxed at 7 %: a gross of 44,800.00 has base 40,000.00,
// so the ISR is 1,500.00 + 7 % of 10,000.00 = 2,200.00. At a base of exactly 30,000.00 the 5 %
// also gives 1,500.00, so the tax does not jump at the limit.
INSTANTIATE_TEST_SUITE_P(
    Calculo, Tabla,
    ::testing::Values(
        FacturaCase{"round_thousand", "1120.00", "1000.00", "120.00", "50.00", "950.00"},
        FacturaCase{"hundred", "100.00", "89.29", "10.71", "4.46", "84.83"},
        // 5 % of 0.10 is 0.005: half away from zero gives a cent, so 0.10 pays as much.
        FacturaCase{"isr_half_cent_up", "0.11", "0.10", "0.01", "0.01", "0.09", "0.10"},
        FacturaCase{"one_cent", "0.01", "0.01", "0.00", "0.00", "0.01"},
        FacturaCase{"zero", "0.00", "0.00", "0.00", "0.00", "0.00"},
        FacturaCase{"bracket_limit", "33600.00", "30000.00", "3600.00", "1500.00", "28500.00"},
        FacturaCase{"just_above_limit", "33600.11", "30000.10", "3600.01", "1500.01", "28500.09"},
        FacturaCase{"second_bracket", "44800.00", "40000.00", "4800.00", "2200.00", "37800.00"},
        FacturaCase{"large", "1120000.00", "1000000.00", "120000.00", "69400.00", "930600.00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Calculo, RoundTripsHoldToTheCentAcrossBothBrackets) {
    // Amount paid → gross → amount paid is exact for every cent; gross → paid → gross lands on
    // the smallest gross paying the same, at most a few cents below.
    for (const char* inicio : {"0.01", "84.79", "949.95", "28499.90", "37799.95"}) {
        rt::Decimal x = d(inicio);
        // Forty steps of a cent from each start. 28499.90 runs up to 28500.29 and so crosses
        // 28,500.00, which is what a base at the bracket limit pays.
        for (int i = 0; i < 40; ++i, x = *x.add(d("0.01"))) {
            const auto desde_pagado = calculo.of_desde_pagado(x);
            ASSERT_TRUE(desde_pagado) << qPrintable(x.toString());
            EXPECT_EQ(desde_pagado->pagado, x) << qPrintable(x.toString());
            // The same x now serves as a gross, while above it was an amount paid.
            const auto ida = calculo.of_desde_bruto(x);
            ASSERT_TRUE(ida);
            const auto vuelta = calculo.of_desde_pagado(ida->pagado);
            ASSERT_TRUE(vuelta) << qPrintable(x.toString());
            EXPECT_EQ(vuelta->pagado, ida->pagado);
            // The way back may land lower but not higher, since x itself already pays that amount.
            // With x = 0.11 it gives 0.10, one cent less.
            EXPECT_LE(vuelta->bruto, x);
            EXPECT_LE(*x.sub(vuelta->bruto), d("0.03")) << qPrintable(x.toString());
        }
    }
}

TEST_F(Calculo, WithoutABracketTableItRefusesToCompute) {
    tr().execute("delete from tablas_retencion_isr");
    tr().commit();
    QString error;
    // SetUp has already loaded rates into this object, so the second load must report the missing
    // table and not succeed on the earlier rates.
    EXPECT_FALSE(calculo.of_cargar_tasas(&tr(), demo, QDate(2024, 5, 10), &error));
    EXPECT_TRUE(error.contains("No hay una tabla de retención del ISR")) << qPrintable(error);
}

// A second regime's table, later than the company's, changes nothing of the company's result;
// a company without a regime of its own among several cannot tell which to use.
TEST_F(Calculo, OtroRegimenNoCambiaElResultadoDeLaEmpresa) {
    // With OTRO's 25 % a base of 1,000.00 would owe 250.00, so the 50.00 expected below tells
    // which table was used.
    tr().execute("insert into tablas_retencion_isr (id_tabla_retencion_isr, regimen_isr, "
                 "vigente_desde, limite_inferior, limite_superior, importe_fijo, tasa) "
                 "values (gen_id(gen_llaves, 1), 'OTRO', ?, 0, null, 0, 25)",
                 {QDate(2024, 3, 1)});
    // A merge, because the company's NIT may or may not have a row in nits; either way it ends up
    // with the regime RET.
    tr().execute("merge into nits n using (select nit, nombre from empresas "
                 "where id_empresa = ?) e on n.nit = e.nit "
                 "when matched then update set regimen_isr = 'RET' "
                 "when not matched then insert (nit, nombre, regimen_isr) "
                 "values (e.nit, e.nombre, 'RET')",
                 {demo});
    ASSERT_TRUE(tr().commit()) << qPrintable(tr().sqlErrText());
    QString error;
    ASSERT_TRUE(calculo.of_cargar_tasas(&tr(), demo, QDate(2024, 5, 10), &error))
        << qPrintable(error);
    const auto r = calculo.of_desde_bruto(d("1120.00"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->isr, d("50.00"));

    tr().execute("update nits set regimen_isr = null where nit = "
                 "(select nit from empresas where id_empresa = ?)",
                 {demo});
    ASSERT_TRUE(tr().commit());
    EXPECT_FALSE(calculo.of_cargar_tasas(&tr(), demo, QDate(2024, 5, 10), &error));
    EXPECT_TRUE(error.contains("varios regímenes")) << qPrintable(error);
}

class Ventana : public masters_c::MastersCTest {
protected:
    void SetUp() override {
        MastersCTest::SetUp();
        rt::WindowPtr var;
        ASSERT_EQ(rt::open(var, "w_calculadora_facturas_especiales"), 1);
        w = static_cast<w_calculadora_facturas_especiales*>(var.data());
        rt::test::processPosted();
        // Looked at only after the posted work has run. On failure the label's text is printed
        // with the assertion.
        ASSERT_TRUE(w->ib_tasas_cargadas) << qPrintable(w->st_tasas->text());
    }
    w_calculadora_facturas_especiales* w = nullptr;
};

TEST_F(Ventana, ButtonShowsTheFiguresFromEitherAmount) {
    // Thousands separators are accepted on input, and so is the plain 37800 further down.
    w->em_monto->setText("1,120.00");
    w->cb_calcular->click();
    rt::test::processPosted();
    EXPECT_EQ(w->em_base->text(), "1,000.00");
    EXPECT_EQ(w->em_iva->text(), "120.00");
    EXPECT_EQ(w->em_isr->text(), "50.00");
    EXPECT_EQ(w->em_pagado->text(), "950.00");
    // With this choice em_monto is read as the amount paid: 37,800.00 leads back to the gross of
    // 44,800.00, the second_bracket case in reverse.
    w->rb_pagado->setChecked(true);
    w->em_monto->setText("37800");
    EXPECT_EQ(w->wf_calcular(), 1);
    EXPECT_EQ(w->em_bruto->text(), "44,800.00");
    EXPECT_EQ(w->em_isr->text(), "2,200.00");
}

struct MontoMalo {
    const char* name;
    const char* texto;
    const char* mensaje;
};

class MontosMalos : public Ventana, public ::testing::WithParamInterface<MontoMalo> {};

TEST_P(MontosMalos, BadAmountIsRefusedAndClearsTheFigures) {
    const MontoMalo& c = GetParam();
    w->em_monto->setText("1120");
    // A good amount fills the fields first; otherwise an empty em_pagado at the end would prove
    // nothing.
    ASSERT_EQ(w->wf_calcular(), 1);
    w->em_monto->setText(QString::fromUtf8(c.texto));
    dialogs.answer(QString::fromUtf8(c.mensaje));
    EXPECT_EQ(w->wf_calcular(), -1);
    EXPECT_TRUE(w->em_pagado->text().isEmpty());
}

// An amount with a third decimal, such as 10.005, is refused and not rounded to a cent.
INSTANTIATE_TEST_SUITE_P(Calculo, MontosMalos,
                         ::testing::Values(MontoMalo{"letters", "mil", "Escriba un monto válido"},
                                           MontoMalo{"empty", "", "Escriba un monto válido"},
                                           MontoMalo{"negative", "-5.00", "no puede ser negativo"},
                                           MontoMalo{"three_decimals", "10.005",
                                                     "a lo más dos decimales"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
