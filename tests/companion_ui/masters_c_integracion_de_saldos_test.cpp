/*
 * Compares the balances shown by the account window with sums taken from the journal in SQL.
 * Integracion opens the window and chooses the demo company's detail account with the most lines;
 * the tests then call wf_integrar with an account code and a period id. Expected figures come from
 * suma, which shares its joins and filters with the other journal queries through kLineas. Further
 * tests cover the stored month-end balance, refused accounts and periods, and the button.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "companion/core/globals.h"
#include "companion/ui/w_integracion_de_saldos.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "tests/companion_ui/masters_c_support.h"

namespace {

// Active journal lines of the demo company on the detail accounts under a code.
const char* kLineas =
    "from detalles_de_diario d "
    "join documentos_contables dc "
    "  on dc.id_documento_contable = d.idf_documento_contable "
    "join periodos_mensuales pm on pm.id_periodo_mensual = dc.idf_periodo_mensual "
    "join cuentas_contables c on c.id_cuenta_contable = d.idf_cuenta_contable "
    "where dc.idf_empresa = ? and dc.estado_del_documento = '1' "
    "and c.uso_de_la_cuenta = 'D' and c.cuenta starting with ? ";

class Integracion : public masters_c::MastersCTest {
protected:
    void SetUp() override {
        MastersCTest::SetUp();
        rt::WindowPtr var;
        ASSERT_EQ(rt::open(var, "w_integracion_de_saldos"), 1);
        w = static_cast<w_integracion_de_saldos*>(var.data());
        rt::test::processPosted();
        // The detail account that moves most.
        cuenta = scalar(QStringLiteral("select first 1 c.cuenta ") + kLineas +
                            "group by c.cuenta order by count(*) desc",
                        {demo, QString()})
                     .toString()
                     .trimmed();
        // The tests take their account from cuenta, so SetUp stops here when the demo company has
        // no active line on a detail account.
        ASSERT_FALSE(cuenta.isEmpty());
    }
    // Turns a period number of 2024 into its id. The company and the year are fixed through
    // periodos_anuales, since periodos_mensuales is joined to them only that way.
    QString periodo(int correlativo) {
        return scalar("select pm.id_periodo_mensual from periodos_mensuales pm "
                      "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
                      "where pa.idf_empresa = ? and pa.ano = '2024' and pm.correlativo = ?",
                      {demo, correlativo})
            .toString()
            .trimmed();
    }
    // The placeholders are filled by position: company and code for kLineas, then extra for
    // condicion, which therefore has to list its values in the order of its question marks. que
    // goes into the SQL as text, so it must be a column expression. With no matching line the
    // coalesce gives 0 instead of null.
    rt::Decimal suma(const QString& que, const QString& codigo, const QString& condicion,
                     const QList<rt::Value>& extra) {
        return scalar(QStringLiteral("select coalesce(sum(%1), 0) ").arg(que) + kLineas + condicion,
                      QList<rt::Value>{demo, codigo} + extra)
            .toDecimal();
    }

    QString cuenta;
    w_integracion_de_saldos* w = nullptr;
};

struct IntegracionCase {
    const char* name;
    int correlativo; // month of 2024
    int digitos;     // 0: the whole detail account, else the code's first digits
};

class Cifras : public Integracion, public ::testing::WithParamInterface<IntegracionCase> {};

TEST_P(Cifras, FiguresEqualTheJournalSums) {
    const IntegracionCase& c = GetParam();
    // The company's mask is #.#.##.##.###, whose levels end at 1, 2, 4, 6 and 9 digits. The group
    // cases use 1 and 4, so the shortened code is a complete level and the sums cover the detail
    // accounts under it.
    const QString codigo = c.digitos ? cuenta.left(c.digitos) : cuenta;
    const QString id = periodo(c.correlativo);
    ASSERT_FALSE(id.isEmpty());
    const rt::Value mes =
        scalar("select mes from periodos_mensuales where id_periodo_mensual = ?", {id});
    // Earlier periods are those of an earlier month, or of the same month with a lower
    // correlativo, so periods that share a month keep their order. The month fills two of the
    // three placeholders.
    const QString antes = "and (pm.mes < ? or (pm.mes = ? and pm.correlativo < ?))";
    const QList<rt::Value> previo{mes, mes, c.correlativo};
    const rt::Decimal inicial = suma("d.debe - d.haber", codigo, antes, previo);
    const rt::Decimal debe = suma("d.debe", codigo, "and dc.idf_periodo_mensual = ?", {id});
    const rt::Decimal haber = suma("d.haber", codigo, "and dc.idf_periodo_mensual = ?", {id});

    // Typed with the company's mask.
    ASSERT_EQ(w->wf_integrar(
                  w_integracion_de_saldos::wf_codigo_con_mascara(codigo, gs_mascara_cuenta), id),
              1);
    EXPECT_EQ(w->idc_saldo_inicial, inicial) << qPrintable(w->idc_saldo_inicial.toString());
    EXPECT_EQ(w->idc_debe, debe);
    EXPECT_EQ(w->idc_haber, haber);
    // Debits raise the balance and credits lower it, the same sign as in the opening sum of debe -
    // haber.
    EXPECT_EQ(w->idc_saldo_final, *inicial.add(debe)->sub(haber));
    // The field shows the same figure as text, with thousands separators and two decimals.
    EXPECT_EQ(w->em_debe->text(), debe.format("###,###,##0.00"));
    // The documents listed add up to the month's figures.
    const long documentos =
        scalar(QStringLiteral("select count(distinct dc.id_documento_contable) ") + kLineas +
                   "and dc.idf_periodo_mensual = ?",
               {demo, codigo, id})
            .toInt();
    // The list has one row for each document, however many of its lines touch the account; hence
    // the count of distinct ids.
    ASSERT_EQ(w->dw_1->rowCount(), documentos);
    rt::Decimal debe_dw, haber_dw;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
        debe_dw = *debe_dw.add(w->dw_1->getItem(r, "debe").toDecimal());
        haber_dw = *haber_dw.add(w->dw_1->getItem(r, "haber").toDecimal());
    }
    EXPECT_EQ(debe_dw, debe);
    EXPECT_EQ(haber_dw, haber);
}

INSTANTIATE_TEST_SUITE_P(Integracion, Cifras,
                         ::testing::Values(IntegracionCase{"first_month_detail", 1, 0},
                                           IntegracionCase{"closed_month_detail", 3, 0},
                                           IntegracionCase{"after_the_closings_detail", 7, 0},
                                           IntegracionCase{"after_the_closings_group", 7, 1},
                                           IntegracionCase{"closed_month_group", 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Integracion, OpeningStartsFromTheStoredMonthEndBalance) {
    // A stored June balance that differs from the journal is what July starts from.
    const QString junio = periodo(6);
    tr().execute("update saldos_mensuales set saldo = saldo + 100 where idf_periodo_mensual = ? "
                 "and idf_cuenta_contable = (select id_cuenta_contable from cuentas_contables "
                 "where idf_empresa = ? and cuenta = ?)",
                 {junio, demo, cuenta});
    // Exactly one stored balance must have changed; with none, the opening below would not show
    // where it comes from.
    ASSERT_EQ(tr().sqlNRows(), 1);
    tr().commit();
    const QString julio = periodo(7);
    const rt::Value mes =
        scalar("select mes from periodos_mensuales where id_periodo_mensual = ?", {julio});
    // The journal's own balance before July, which the change to saldos_mensuales does not touch.
    const rt::Decimal diario =
        suma("d.debe - d.haber", cuenta, "and (pm.mes < ? or (pm.mes = ? and pm.correlativo < ?))",
             {mes, mes, 7});
    ASSERT_EQ(w->wf_integrar(cuenta, julio), 1);
    // An opening taken from the journal alone would be 100 lower. The account is passed here
    // without its mask, and that is accepted too.
    EXPECT_EQ(w->idc_saldo_inicial, *diario.add(rt::Decimal(100)));
}

struct MalaCase {
    const char* name;
    const char* tecleado;
    const char* mensaje;
};

class Rechazos : public Integracion, public ::testing::WithParamInterface<MalaCase> {};

TEST_P(Rechazos, BadAccountIsRefusedWithItsMessageAndNoFigures) {
    const MalaCase& c = GetParam();
    // A good account fills the figures and the list first, so the checks below see them being
    // cleared by the refusal.
    ASSERT_EQ(w->wf_integrar(cuenta, periodo(3)), 1);
    dialogs.answer(c.mensaje);
    EXPECT_EQ(w->wf_integrar(c.tecleado, periodo(3)), -1);
    EXPECT_TRUE(w->em_saldo_final->text().isEmpty());
    EXPECT_EQ(w->dw_1->rowCount(), 0);
}

// Only "unknown" fits the mask, and it fails because the company has no such account. The others
// fail on the format: "too_long", for example, has four digits in its last group where the mask
// has three.
INSTANTIATE_TEST_SUITE_P(
    Integracion, Rechazos,
    ::testing::Values(MalaCase{"unknown", "9.9.99.99.999", "no existe en la empresa"},
                      MalaCase{"letters", "1.1.0A", "con el formato #.#.##.##.###"},
                      MalaCase{"quote", "1' or '1'='1", "con el formato"},
                      MalaCase{"too_long", "1.1.01.01.0011", "con el formato"},
                      MalaCase{"blank", "  ", "con el formato"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Integracion, PeriodOfAnotherCompanyIsRefused) {
    dialogs.answer("El período no es de la empresa de trabajo");
    // An id that matches no period gets the same message as a period belonging to another company.
    EXPECT_EQ(w->wf_integrar(cuenta, "no-existe"), -1);
}

TEST_F(Integracion, OpensWithTheCompanyMonthsAndTheButtonIntegrates) {
    EXPECT_GE(w->ddlb_periodo->count(), 12);
    // Each item carries its period id as data, so the month is chosen by id and not by its
    // position or caption.
    w->ddlb_periodo->setCurrentIndex(w->ddlb_periodo->findData(periodo(2)));
    w->em_cuenta->setText(cuenta);
    // Goes through the fields and the button, where the other tests call wf_integrar directly.
    w->cb_consultar->click();
    rt::test::processPosted();
    EXPECT_FALSE(w->em_saldo_final->text().isEmpty());
    EXPECT_EQ(w->idc_debe, suma("d.debe", cuenta, "and dc.idf_periodo_mensual = ?", {periodo(2)}));
}

} // namespace
