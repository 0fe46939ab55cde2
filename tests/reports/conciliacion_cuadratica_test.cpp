/*
 * Compares five cash-flow report layouts with the bank movement summed straight from the ledger
 * lines. SetUp first writes a cash-flow account onto July's RC and CH documents; correr then
 * answers the parameter form and opens a layout, porCuenta folds its rows into one net per
 * account, and banco supplies the figure to compare with. The update has to come before the
 * opening, because the expected split rests on it.
 */
#include <gtest/gtest.h>

#include <map>

#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "tests/reports/reportes_support.h"

// The cash-flow reconciliation on the demo books, with July's receipts and cheques given
// cash-flow accounts: every layout's net is the bank accounts' movement, split between the
// accounts and "Sin cuenta cuadrática".
namespace {

using reportes_test::Reportes;
using rt::Decimal;
using rt::Value;

class ConciliacionCuadratica : public Reportes {
protected:
    void SetUp() override {
        Reportes::SetUp();
        // A failed assertion here returns from SetUp, and googletest then skips the test body, so
        // no layout is compared with books that lack the accounts.
        for (const auto& [tipo, cuenta] : {std::pair{"RC", "CCCL"}, std::pair{"CH", "CCCE"}})
            ASSERT_EQ(tr().execute("update documentos_contables dc set idf_cuenta_cuadratica = ? "
                                   "where dc.idf_periodo_mensual = ? and dc.idf_documento = "
                                   "(select id_documento from documentos where idf_empresa = ? "
                                   "and abreviatura = ?)",
                                   {Value(cuenta), Value(periodo(7)), Value(empresa()), Value(tipo)}),
                      0)
                << qPrintable(tr().sqlErrText());
    }
    // The net movement of the company's bank ledger accounts over the months, from the lines.
    static Decimal banco(int desde, int hasta, const char* cuadratica = nullptr) {
        // Months are positions (correlativo) inside the annual period that holds July, and
        // coalesce turns a range without lines into 0 instead of null.
        QString sql =
            "select coalesce(sum(d.cantidad), 0) from detalles_de_diario d join "
            "documentos_contables dc on dc.id_documento_contable = d.idf_documento_contable join "
            "periodos_mensuales pm on pm.id_periodo_mensual = dc.idf_periodo_mensual join "
            "cuentas_bancarias b on b.idf_cuenta_contable = d.idf_cuenta_contable and "
            "b.idf_empresa = dc.idf_empresa where dc.idf_empresa = ? and dc.estado_del_documento "
            "= '1' and pm.idf_periodo_anual = (select idf_periodo_anual from periodos_mensuales "
            "where id_periodo_mensual = ?) and pm.correlativo between ? and ?";
        QList<Value> p = {Value(empresa()), Value(periodo(7)), Value(desde), Value(hasta)};
        if (cuadratica) {
            // This condition goes at the end so that its placeholder is the fifth, matching the
            // value appended to the list next.
            sql += " and dc.idf_cuenta_cuadratica = ?";
            p << Value(cuadratica);
        }
        return scalar(sql, p).toDecimal();
    }
    wr_reporte_definido* correr(const char* clase, const std::map<QString, Value>& v) {
        // The answer is registered before the opening, and processPosted then runs the work the
        // opening posted. A failed cast yields null, so the caller checks the result: a function
        // that returns a value cannot use ASSERT.
        aceptarForma(v);
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(clase));
        rt::test::processPosted();
        EXPECT_NE(w, nullptr) << clase;
        return w;
    }
    // Net per cash-flow account over the rows.
    static std::map<QString, Decimal> porCuenta(wr_reporte_definido* w) {
        std::map<QString, Decimal> m;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
            const QString c = w->dw_1->getItem(r, "cuenta_cuadratica").toString().trimmed();
            // An account seen for the first time starts from a zero Decimal, so rows of 250 and
            // -100 under one account leave 150.
            m[c] = *m[c].add(w->dw_1->getItem(r, "neto").toDecimal());
        }
        return m;
    }
    // Gives the key of the annual period, not the year's number; the annual layouts take this key
    // as their "ano".
    static QString ano() {
        return scalar("select idf_periodo_anual from periodos_mensuales where "
                      "id_periodo_mensual = ?",
                      {Value(periodo(7))})
            .toString()
            .trimmed();
    }
};

TEST_F(ConciliacionCuadratica, EveryLayoutSplitsTheBankMovement) {
    const QString clientes = "Cuentas por cobrar clientes locales";
    const QString exterior = "Cuentas por cobrar clientes exterior";
    const QString sin = "Sin cuenta cuadrática";
    struct Caso {
        const char* clase;
        bool anual;
    };
    for (const Caso& c : {Caso{"wr_ccuadratica_tipo_mes_v230619", false},
                          Caso{"wr_ccuadratica_det_mes_v230619", false},
                          Caso{"wr_ccuadratica_v230619", true},
                          Caso{"wr_ccuadratica_det_v230619", true},
                          Caso{"wr_crosstab_cashflow_trimestre", true}}) {
        SCOPED_TRACE(c.clase);
        wr_reporte_definido* w =
            c.anual ? correr(c.clase, {{"ano", Value(ano())}})
                    : correr(c.clase, {{"periodo_inicio", Value(periodo(7))}});
        ASSERT_NE(w, nullptr);
        std::map<QString, Decimal> m = porCuenta(w);
        // The annual layouts cover positions 1 to 13 of the year, the monthly ones July alone.
        const Decimal total = c.anual ? banco(1, 13) : banco(7, 7);
        Decimal suma;
        for (const auto& [cuenta, neto] : m)
            suma = *suma.add(neto);
        EXPECT_EQ(suma.toString(), total.toString());
        // July is expected here for the annual layouts too, since SetUp marks July's documents
        // alone; the same account on another month's document would break the match.
        EXPECT_EQ(m[clientes].toString(), banco(7, 7, "CCCL").toString());
        EXPECT_EQ(m[exterior].toString(), banco(7, 7, "CCCE").toString());
        EXPECT_GT(m[clientes], Decimal());
        EXPECT_LT(m[exterior], Decimal());
        // An account missing from the rows reads as zero from the map, so this also fails when the
        // unassigned part is absent.
        EXPECT_FALSE(m[sin].isZero());
        // One case passes this filter, the monthly detail layout: a row with 0 in and 80 out must
        // carry a net of -80.
        if (!c.anual && QString(c.clase).contains("det")) {
            for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
                const Decimal i = w->dw_1->getItem(r, "ingresos").toDecimal();
                const Decimal e = w->dw_1->getItem(r, "egresos").toDecimal();
                EXPECT_TRUE(i.isZero() || e.isZero()) << r;
                EXPECT_EQ(i.sub(e)->toString(), w->dw_1->getItem(r, "neto").toDecimal().toString());
            }
        }
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace
