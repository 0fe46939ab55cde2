/*
 * Opens each report class listed by f_definiciones_de_reportes and puts it through one set of
 * parameterised tests. The class name is the test parameter: correr opens the report and fills its
 * form, rango builds the month range the form takes, and porCuenta reduces the rows to one opening
 * and one closing per account. Definitions without con_saldos only have to open and retrieve;
 * those with it must also balance, carry closings forward and agree with sp_saldos_de_cuentas. A
 * separate plain test looks up the help page of each class.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "companion/core/globals.h"
#include "companion/core/temas_de_ayuda.h"
#include "dialogs/wp_basica.h"
#include "reports/definidos/definicion_de_reporte.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/sys/help.h"
#include "tests/reports/reportes_support.h"

// Every shipped definition, found as the program finds them: a new file is tested by being added.
namespace {

using reportes_test::Reportes;
using rt::Value;

// gtest calls this while it registers the tests, before a fixture exists, so it may depend on
// nothing that the fixture sets up.
std::vector<QString> clases() {
    std::vector<QString> out;
    for (const auto& d : f_definiciones_de_reportes())
        out.push_back(d->clase);
    return out;
}

// An unknown class gives an empty definition instead of a failure. That one is static because the
// function returns a reference, which must stay valid after the call.
const DefinicionDeReporte& definicion(const QString& clase) {
    for (const auto& d : f_definiciones_de_reportes())
        if (d->clase == clase)
            return *d;
    static const DefinicionDeReporte ninguna;
    return ninguna;
}

// Per account: the opening of its first row and the closing of its last, as the report shows.
struct PorCuenta {
    rt::Decimal anterior, saldo;
};

class CadaDefinicion : public Reportes, public ::testing::WithParamInterface<QString> {
protected:
    // Runs the report through its form: the form's defaults, then `valores`. The form must
    // close (a default it refuses fails here).
    wr_reporte_definido* correr(const std::map<QString, Value>& valores = {}) {
        // Starts true so that a report which shows no form passes the check below; only the form
        // handler can turn it false. The handler holds references to this flag and to valores, so
        // the form has to open before correr returns.
        bool cerrada = true;
        // A window opened with an id, or one that asks nothing, shows no form.
        if (!definicion(GetParam()).apertura_texto && !definicion(GetParam()).parametros.empty() &&
            !definicion(GetParam()).sin_formulario)
            responses.on("wp_basica", [&](rt::Window* w) {
                auto* f = dynamic_cast<wp_basica*>(w);
                // A failed ASSERT leaves only this lambda. correr still runs to its end, with the
                // failure already recorded.
                ASSERT_NE(f, nullptr);
                // The values go into row 1 of the form over its defaults, and a column that does
                // not take its value fails by name.
                for (const auto& [col, v] : valores)
                    ASSERT_EQ(f->dw_1->setItem(1, col, v), 1) << qPrintable(col);
                f->pb_aceptar_clicked();
                // Read before the cancel below, so a form that had to be cancelled still counts as
                // having refused its values.
                cerrada = !w->isOpen();
                if (!cerrada)
                    f->pb_cancelar_clicked();
            });
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(GetParam()));
        // Work the window posted while opening has to run before a caller looks at the rows.
        rt::test::processPosted();
        EXPECT_TRUE(cerrada) << "the form refused its own values";
        return w;
    }
    // A range of 2024's months, with the closing excluded where the report asks it.
    std::map<QString, Value> rango(int desde, int hasta) const {
        const DefinicionDeReporte& d = definicion(GetParam());
        // The column names of the range come from the definition, since each report may name its
        // two period parameters differently.
        std::map<QString, Value> v = {{d.saldos.desde, Value(periodo(desde))},
                                      {d.saldos.hasta, Value(periodo(hasta))}};
        // Added only where the definition has this parameter, because correr requires every
        // setItem to succeed.
        if (d.parametro("excluir_cierres"))
            v["excluir_cierres"] = Value("N");
        return v;
    }
    // Relies on the rows of an account coming in report order. The opening is stored only when the
    // account is first met, while the closing is overwritten on each row. Rows with opening and
    // closing 100/150 and then 150/120 give 100 and 120.
    static std::map<QString, PorCuenta> porCuenta(wr_reporte_definido* w) {
        const DefinicionDeReporte::Saldos& s = w->definicion().saldos;
        std::map<QString, PorCuenta> m;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
            // Trimmed so that the key also matches account numbers read by other queries, whatever
            // their padding.
            const QString c = w->dw_1->getItem(r, s.cuenta).toString().trimmed();
            if (!m.count(c))
                m[c].anterior = w->dw_1->getItem(r, s.anterior).toDecimal();
            m[c].saldo = w->dw_1->getItem(r, s.saldo).toDecimal();
        }
        return m;
    }
};

// An empty report is accepted here; what counts is that it opens as the right class and shows no
// unexpected message.
TEST_P(CadaDefinicion, RetrievesOnTheDemoBooksWithItsDefaults) {
    // A hook that reads the file a parameter names says, with no file given, that none opened.
    const bool leeArchivo =
        definicion(GetParam()).parametros_gancho.contains(QStringLiteral("archivo"));
    if (leeArchivo)
        dialogs.allow("Error de apertura");
    wr_reporte_definido* w = correr();
    ASSERT_NE(w, nullptr);
    // Every definition opens as the same C++ type, so the class name is what tells one report from
    // another.
    EXPECT_EQ(w->className(), GetParam());
    EXPECT_GE(w->dw_1->rowCount(), 0);
    EXPECT_EQ(dialogs.shown().size(), leeArchivo ? 1 : 0)
        << qPrintable(dialogs.last() ? dialogs.last()->text : QString());
}

// Sums January to June, then opens July to September and compares account by account.
TEST_P(CadaDefinicion, BalancesAndCarriesTheClosingIntoTheNextRange) {
    const DefinicionDeReporte& d = definicion(GetParam());
    if (!d.con_saldos)
        GTEST_SKIP() << "not balance-bearing";
    wr_reporte_definido* primero = correr(rango(1, 6));
    ASSERT_GT(primero->dw_1->rowCount(), 0);
    rt::Decimal debe, haber;
    int filas = 0;
    rt::DataStore& ds = primero->dw_1->store();
    for (long r = 1; r <= ds.rowCount(); ++r) {
        // The definition may give an expression that picks the rows to be summed; when it is empty
        // all rows count.
        if (!d.saldos.filas.isEmpty()) {
            // An expression that cannot be evaluated must fail the test, not pass for a row left
            // out.
            const auto entra = ds.evaluate(d.saldos.filas, r);
            ASSERT_TRUE(entra) << qPrintable(d.saldos.filas);
            if (!entra->toBool())
                continue;
        }
        debe = *debe.add(ds.getItem(r, d.saldos.debe).toDecimal());
        haber = *haber.add(ds.getItem(r, d.saldos.haber).toDecimal());
        ++filas;
    }
    // Without this and the next check a report with no amounts would pass, as zero equals zero.
    EXPECT_GT(filas, 0);
    EXPECT_GT(debe, rt::Decimal());
    EXPECT_EQ(debe.toString(), haber.toString());

    const auto cierre = porCuenta(primero);
    const auto apertura = porCuenta(correr(rango(7, 9)));
    int comparadas = 0;
    // An account closing June at 250 must open July at 250. One missing from the second range is
    // taken as zero, so it passes only if it closed at zero.
    for (const auto& [cuenta, c] : cierre) {
        // An account the next range leaves out carries nothing into it.
        const rt::Decimal siguiente =
            apertura.count(cuenta) ? apertura.at(cuenta).anterior : rt::Decimal();
        EXPECT_TRUE(siguiente == c.saldo)
            << qPrintable(cuenta) << " " << qPrintable(siguiente.toString()) << " "
            << qPrintable(c.saldo.toString());
        comparadas += apertura.count(cuenta) ? 1 : 0;
    }
    // At least one account must stand in both ranges, or nothing was really carried over.
    EXPECT_GT(comparadas, 0);
}

// The opening of each posting account equals what the one reader of the books gives.
TEST_P(CadaDefinicion, OpeningsEqualTheReaders) {
    const DefinicionDeReporte& d = definicion(GetParam());
    if (!d.con_saldos)
        GTEST_SKIP() << "not balance-bearing";
    // Firebird keeps unquoted names in upper case in its system tables, hence the capitals.
    if (scalar("select count(*) from rdb$procedures where rdb$procedure_name = "
               "'SP_SALDOS_DE_CUENTAS'")
            .toLongLong() == 0)
        GTEST_SKIP() << "the reader of the books (sp_saldos_de_cuentas) is not in this schema yet";
    wr_reporte_definido* w = correr(rango(7, 9));
    const auto reporte = porCuenta(w);
    std::map<QString, rt::Decimal> lector;
    rt::Cursor c(tr(),
                 "select c.cuenta, s.saldo_anterior from sp_saldos_de_cuentas(?, ?, ?, 'N') s "
                 "join cuentas_contables c on c.id_cuenta_contable = s.idf_cuenta_contable");
    // The same company and the same months as the report's range, so both sides give the opening
    // at the start of July.
    ASSERT_EQ(c.open({Value(empresa()), Value(periodo(7)), Value(periodo(9))}), 0)
        << qPrintable(tr().sqlErrText());
    std::vector<Value> fila;
    while (c.fetch(fila) == 0)
        lector[fila[0].toString().trimmed()] = fila[1].toDecimal();
    // With an empty result every expected opening would be zero and the comparison would mean
    // little.
    ASSERT_FALSE(lector.empty());
    int comparadas = 0;
    for (const auto& [cuenta, x] : reporte) {
        const Value uso = scalar("select uso_de_la_cuenta from cuentas_contables where "
                                 "idf_empresa = ? and cuenta = ?",
                                 {Value(empresa()), Value(cuenta)});
        // Only accounts whose use is D are compared; rows of other accounts are passed over and
        // not counted.
        if (uso.toString() != "D")
            continue;
        // An account the procedure does not return is expected to open at zero in the report.
        const rt::Decimal esperado = lector.count(cuenta) ? lector.at(cuenta) : rt::Decimal();
        EXPECT_TRUE(x.anterior == esperado)
            << qPrintable(cuenta) << " " << qPrintable(x.anterior.toString()) << " "
            << qPrintable(esperado.toString());
        ++comparadas;
    }
    EXPECT_GT(comparadas, 0);
}

// Every report has its help page: a definition added without running
// scripts/generar-ayuda-de-reportes shows here.
TEST(AyudaDeLasDefiniciones, CadaReporteTieneSuPagina) {
    // A class without a topic number stops the test at once. For topic 12 the page found must end
    // in topic_12.html.
    for (const QString& clase : clases()) {
        const int tema = f_tema_de_ayuda(clase);
        ASSERT_GT(tema, 0) << qPrintable(clase);
        EXPECT_TRUE(rt::helpPage(gs_archivo_ayuda, rt::HelpKind::Topic, tema)
                        .endsWith(QStringLiteral("topic_%1.html").arg(tema)))
            << qPrintable(clase);
    }
}

INSTANTIATE_TEST_SUITE_P(Definiciones, CadaDefinicion, ::testing::ValuesIn(clases()),
                         [](const ::testing::TestParamInfo<QString>& i) {
                             // gtest takes only letters, digits and underscores in a test name,
                             // and no repeats, so each class name must keep to that.
                             return i.param.toStdString();
                         });

} // namespace
