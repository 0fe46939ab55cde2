/*
 * Opens report windows by class name, fills in their parameter form and compares the figures they
 * show with figures computed by separate SQL over the accounting tables. The fixture
 * EstadosFinancieros carries the common path: correr drives the form and returns the window, neto
 * and netoPorFecha supply the expected amounts, monto reads a stored cell and linea evaluates a
 * computed line. Those SQL sums are debit minus credit, so figures that are credit by nature
 * (liabilities, equity, income, profit) change sign before the comparison. The form's answers have
 * to be registered before a window opens, and posted work has to run before its rows are read. The
 * parameterized suites repeat the same checks over closed, open and mixed months and over period
 * 13.
 */
#include <gtest/gtest.h>

#include <map>

#include "dialogs/wp_basica.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/ui/message.h"
#include "tests/reports/reportes_support.h"

// The income statement, the balance sheets and the movements of accounts against independent
// sums over the journal lines of the demo books (2024, January to June closed, a closing entry
// in the closing period).
namespace {

using reportes_test::Reportes;
using rt::Decimal;
using rt::Value;

// Decodes the literal as UTF-8, which matters for captions such as "Utilidad (pérdida) del
// período": objetoDe compares them character by character.
QString d(const char* s) {
    return QString::fromUtf8(s);
}

// Amounts are compared as text with two decimals, so 5 and 5.00 are equal and a failed check
// prints both amounts in readable form.
QString dinero(const Decimal& x) {
    return x.format("0.00");
}

// Subtracts from a default Decimal, which these tests use as zero. Turns a debit-positive sum into
// the credit-positive figure a report shows: -250 becomes 250.
Decimal neg(const Decimal& x) {
    return *Decimal().sub(x);
}

// The SQL helpers are static and hold no state, so an expected amount depends only on the
// arguments and on what the database contains at the moment of the call.
class EstadosFinancieros : public Reportes {
protected:
    // Registers a handler for the form first and opens the report afterwards, because the form is
    // answered while the report is opening. Keys of valores are column names of the form. The
    // result is null when the opened window is not a wr_reporte_definido.
    wr_reporte_definido* correr(const QString& clase, const std::map<QString, Value>& valores) {
        responses.on("wp_basica", [=](rt::Window* v) {
            auto* f = dynamic_cast<wp_basica*>(v);
            ASSERT_NE(f, nullptr);
            // A return of 1 means the form took the value. A column name the form does not have
            // stops here and is named in the failure. The assertion leaves only this handler, not
            // the calling test.
            for (const auto& [col, x] : valores)
                ASSERT_EQ(f->dw_1->setItem(1, col, x), 1) << qPrintable(col);
            f->pb_aceptar_clicked();
            // A form that rejects its values is still open after the accept button; cancelling
            // ends it so that the test can go on and look at the report without rows.
            if (v->isOpen())
                f->pb_cancelar_clicked();
        });
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(clase));
        // Callers read rows as soon as this method returns, so work the window has posted to the
        // queue must be run here.
        rt::test::processPosted();
        return w;
    }
    // Σ(debe − haber) of 2024's lines in months desde..hasta (13 the closing period) whose
    // account code starts with `prefijo` or whose class is in clases; closing documents out
    // when asked.
    static Decimal neto(const QString& prefijo, int desde, int hasta, bool sinCierres = false,
                        int claseDesde = 0, int claseHasta = 0) {
        // The prefix and the class range are joined by OR, so a caller uses one and neutralizes
        // the other. An empty prefix becomes "~", since STARTING WITH an empty string would match
        // every account; the default class range 0 to 0 does the same for classes. neto("41", 2,
        // 2) is account 41 in February; neto("", 1, 6, false, 4, 6) is classes 4 to 6 from January
        // to June. With sinCierres, closing documents drop out only in period 13, and no lines at
        // all give zero.
        const Value v = scalar(
            "select coalesce(sum(coalesce(dd.debe, 0) - coalesce(dd.haber, 0)), 0) "
            "from detalles_de_diario dd "
            "join documentos_contables dc on dc.id_documento_contable = dd.idf_documento_contable "
            "join documentos t on t.id_documento = dc.idf_documento "
            "join periodos_mensuales pm on pm.id_periodo_mensual = dc.idf_periodo_mensual "
            "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
            "join cuentas_contables cc on cc.id_cuenta_contable = dd.idf_cuenta_contable "
            "where pa.idf_empresa = ? and pa.ano = '2024' and pm.correlativo between ? and ? "
            "and (cc.cuenta starting with ? or cc.clasificacion between ? and ?) "
            "and (? = 'N' or pm.correlativo < 13 or t.solo_cierre_y_apertura <> 'S')",
            {Value(empresa()), Value(desde), Value(hasta),
             Value(prefijo.isEmpty() ? QStringLiteral("~") : prefijo), Value(claseDesde),
             Value(claseHasta), Value(sinCierres ? "S" : "N")});
        return v.toDecimal();
    }
    static Decimal monto(wr_reporte_definido* w, const QString& cuenta,
                         const QString& columna = QStringLiteral("monto")) {
        // Rows count from 1 and a result above 0 means found. Only the first row of the account is
        // read, so reports that can split an account over several rows are added up in a map
        // instead.
        const long r =
            w->dw_1->find(QStringLiteral("cuenta='%1'").arg(cuenta), 1, w->dw_1->rowCount());
        // A missing account is recorded as a failure and then counts as zero, as a null cell does,
        // so the test continues and reports its other differences too.
        EXPECT_GT(r, 0) << qPrintable(cuenta);
        const Value v = r > 0 ? w->dw_1->getItem(r, columna) : Value();
        return v.isNull() ? Decimal() : v.toDecimal();
    }
    // What a computed line shows, evaluated at `fila` (the last row of its group).
    static QString linea(wr_reporte_definido* w, const QString& objeto, long fila,
                         const QString& columna = QStringLiteral("monto")) {
        // The computed object's name is the line's prefix plus the column: "lc0_3" and "monto"
        // give "lc0_3_monto.expression". The expression is read from the report itself, so the
        // test checks the formula the window really uses.
        const QString e =
            w->dw_1->describe(objeto + QLatin1Char('_') + columna + QStringLiteral(".expression"));
        EXPECT_FALSE(e.isEmpty() || e == QLatin1String("!")) << qPrintable(objeto);
        QString error;
        const auto v = w->dw_1->store().evaluate(e, fila, &error);
        EXPECT_TRUE(v) << qPrintable(objeto) << ": " << qPrintable(e) << ": " << qPrintable(error);
        // A null result becomes a text that no amount can equal, so a line that evaluates to
        // nothing fails instead of passing for 0.00.
        return v && !v->isNull() ? dinero(v->toDecimal()) : QStringLiteral("<null>");
    }
    // Scans to the end and keeps the last match, which is the row where a class subtotal is
    // evaluated. Returns 0, not a valid row, when the class has no rows.
    static long ultimaDeClase(wr_reporte_definido* w, int clase) {
        long ultima = 0;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            if (w->dw_1->getItem(r, "clasificacion").toLongLong() == clase)
                ultima = r;
        return ultima;
    }
    // Σ(debe − haber) of the account's lines (code prefix) whose document date lies in [desde,
    // hasta].
    static Decimal netoPorFecha(const QString& prefijo, const QDate& desde, const QDate& hasta) {
        // Selects by the document's own date rather than by its accounting period, with both ends
        // included. Closing documents are not filtered out, and the prefix must not be empty
        // because there is no "~" substitute here.
        return scalar("select coalesce(sum(coalesce(dd.debe, 0) - coalesce(dd.haber, 0)), 0) "
                      "from detalles_de_diario dd "
                      "join documentos_contables dc on dc.id_documento_contable = "
                      "dd.idf_documento_contable "
                      "join cuentas_contables cc on cc.id_cuenta_contable = dd.idf_cuenta_contable "
                      "where dc.idf_empresa = ? and dc.fecha between ? and ? and cc.cuenta "
                      "starting with ?",
                      {Value(empresa()), Value(desde), Value(hasta), Value(prefijo)})
            .toDecimal();
    }
    // The line (its objects' prefix) by its caption.
    static QString objetoDe(wr_reporte_definido* w, const QString& rotulo) {
        // Captions are matched instead of object names because the position of a line differs
        // between reports. Tries lc0_1 to lc0_8 and then lc1_1 to lc1_8, and the first exact match
        // wins.
        for (int g = 0; g <= 1; ++g)
            for (int k = 1; k <= 8; ++k) {
                const QString n = QStringLiteral("lc%1_%2").arg(g).arg(k);
                if (w->dw_1->describe(n + QStringLiteral("_rotulo.text")) == rotulo)
                    return n;
            }
        // The empty name returned after this failure makes linea fail as well, as no line has an
        // empty prefix.
        ADD_FAILURE() << qPrintable(rotulo);
        return QString();
    }
};

// --- income statement -----------------------------------------------------------------------

struct Rango {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* nombre;
    // First and last month of 2024, both included; 13 is the closing period.
    int desde, hasta;
    // "S" or "N", passed unchanged to the form and also turned into the flag for the SQL side.
    const char* excluir;
    // Deepest account level the report may show.
    int nivel;
};

class EstadoDeResultadosEnLosLibros : public EstadosFinancieros,
                                      public ::testing::WithParamInterface<Rango> {};

// Checks three layers against the same lines: the class rows 4, 5 and 6, some rows of lower level,
// and the computed lines that combine them.
TEST_P(EstadoDeResultadosEnLosLibros, ClassesAndResultAgreeWithTheLines) {
    const Rango& c = GetParam();
    // The expected sums have to leave out the same documents as the report, otherwise the two
    // sides would differ as soon as the range reaches period 13.
    const bool sin = QString(c.excluir) == "S";
    wr_reporte_definido* w =
        correr("wr_estado_de_resultados", {{"periodo_inicio", Value(periodo(c.desde))},
                                           {"periodo_final", Value(periodo(c.hasta))},
                                           {"excluir_cierres", Value(c.excluir)},
                                           {"nivel", Value(c.nivel)},
                                           {"ceros", Value("S")}});
    ASSERT_NE(w, nullptr);
    ASSERT_GT(w->dw_1->rowCount(), 0);
    // Income is posted on the credit side: lines crediting 1000 give neto -1000, and the report
    // shows 1000. Costs and expenses are debits and keep their sign.
    const Decimal ingresos = neg(neto("4", c.desde, c.hasta, sin));
    const Decimal costos = neto("5", c.desde, c.hasta, sin);
    const Decimal gastos = neto("6", c.desde, c.hasta, sin);
    EXPECT_EQ(dinero(monto(w, "4")), dinero(ingresos));
    EXPECT_EQ(dinero(monto(w, "5")), dinero(costos));
    EXPECT_EQ(dinero(monto(w, "6")), dinero(gastos));
    for (long r = 1; r <= w->dw_1->rowCount(); ++r)
        EXPECT_LE(w->dw_1->getItem(r, "nivel_de_la_cuenta").toLongLong(), c.nivel);
    // Each row of level 2 or deeper holds its accounts' movement, sign by class.
    for (const char* cuenta : {"41", "42", "61"}) {
        // These rows must exist in each case of the suite, whose shallowest nivel is 2, because
        // monto fails for an account it cannot find.
        const Decimal n = neto(d(cuenta), c.desde, c.hasta, sin);
        EXPECT_EQ(dinero(monto(w, d(cuenta))), dinero(cuenta[0] == '4' ? neg(n) : n)) << cuenta;
    }
    // Selected by the class field and not by the first digit of the code. With income of 1000,
    // costs of 600 and expenses of 150, neto is -1000 + 600 + 150 = -250, so the profit shown is
    // 250; a loss comes out negative.
    const Decimal resultado = neg(neto(QString(), c.desde, c.hasta, sin, 4, 6));
    EXPECT_EQ(linea(w, objetoDe(w, d("Utilidad (pérdida) del período")), 1), dinero(resultado));
    // Gross profit and total expenses depend on the class group they follow, so they are evaluated
    // at the last row of class 5 and of class 6, while the result of the whole report is taken at
    // row 1.
    EXPECT_EQ(linea(w, objetoDe(w, d("Utilidad bruta")), ultimaDeClase(w, 5)),
              dinero(*ingresos.sub(costos)));
    EXPECT_EQ(linea(w, objetoDe(w, d("Total de gastos")), ultimaDeClase(w, 6)), dinero(gastos));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The same year is run with and without the closing entry: included, it brings the result to zero
// because it empties the income and expense accounts; excluded, the result remains. The last case
// holds the closing period alone.
INSTANTIATE_TEST_SUITE_P(Demo, EstadoDeResultadosEnLosLibros,
                         ::testing::Values(Rango{"cerrados", 1, 6, "S", 5},
                                           Rango{"cerrados_nivel_2", 1, 6, "S", 2},
                                           Rango{"a_caballo", 4, 9, "S", 5},
                                           Rango{"abiertos", 7, 12, "S", 3},
                                           Rango{"ano_sin_cierre", 1, 13, "S", 5},
                                           Rango{"ano_con_cierre", 1, 13, "N", 5},
                                           Rango{"solo_el_cierre", 13, 13, "N", 2}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// Without the closing entry the year's result is what that entry carried to the profit account.
TEST_F(EstadosFinancieros, TheYearsResultIsWhatTheClosingCarriedToTheProfitAccount) {
    // Credit minus debit on the company's profit account, so a profit is positive. The sum has no
    // coalesce on purpose of the next check: without any such line it is null, which is told apart
    // from a zero.
    const Value cierre = scalar(
        "select sum(coalesce(dd.haber, 0) - coalesce(dd.debe, 0)) from detalles_de_diario dd "
        "join documentos_contables dc on dc.id_documento_contable = dd.idf_documento_contable "
        "join empresas e on e.id_empresa = dc.idf_empresa "
        "where dc.idf_periodo_mensual = ? and dd.idf_cuenta_contable = e.idf_cuenta_utilidad",
        {Value(periodo(13))});
    ASSERT_FALSE(cierre.isNull());
    wr_reporte_definido* w =
        correr("wr_estado_de_resultados", {{"periodo_inicio", Value(periodo(1))},
                                           {"periodo_final", Value(periodo(13))},
                                           {"excluir_cierres", Value("S")}});
    EXPECT_EQ(linea(w, objetoDe(w, d("Utilidad (pérdida) del período")), 1),
              dinero(cierre.toDecimal()));
    // Two zeros would also agree, so the carried amount must be different from zero for the
    // comparison to prove anything.
    EXPECT_NE(cierre.toDecimal(), Decimal());
}

// A double click on an account opens its movement over the same months, without the form.
TEST_F(EstadosFinancieros, AnAccountRowOpensItsMovementForTheSameRange) {
    wr_reporte_definido* w =
        correr("wr_estado_de_resultados", {{"periodo_inicio", Value(periodo(2))},
                                           {"periodo_final", Value(periodo(8))},
                                           {"excluir_cierres", Value("S")},
                                           {"nivel", Value(5)}});
    const long r = w->dw_1->find("cuenta='61'", 1, w->dw_1->rowCount());
    ASSERT_GT(r, 0);
    // The drill-down works from the current row, so the row has to be set before the call.
    w->dw_1->setRow(r);
    ASSERT_EQ(w->wf_drilldown(), 1);
    // The movement window's posted work must be done before its rows are counted below.
    rt::test::processPosted();
    // wf_drilldown returns only a status, so the new window is looked up among the open ones by
    // its class name.
    wr_reporte_definido* m = nullptr;
    for (rt::Window* v : rt::openWindows())
        if (v->className() == "wr_movimiento_una_sola_cuenta")
            m = dynamic_cast<wr_reporte_definido*>(v);
    ASSERT_NE(m, nullptr);
    ASSERT_GT(m->dw_1->rowCount(), 0);
    // Account 61 is a summary code: the movement lists the lines of the accounts beneath it, and
    // their debits minus credits must rebuild the one amount on the statement. Expenses are debit
    // by nature, so no sign changes.
    Decimal debe, haber;
    for (long i = 1; i <= m->dw_1->rowCount(); ++i) {
        EXPECT_TRUE(m->dw_1->getItem(i, "cuenta").toString().startsWith("61"));
        debe = *debe.add(m->dw_1->getItem(i, "debe").toDecimal());
        haber = *haber.add(m->dw_1->getItem(i, "haber").toDecimal());
    }
    EXPECT_EQ(dinero(*debe.sub(haber)), dinero(monto(w, "61")));
}

// --- monthly detail and summary -------------------------------------------------------------

// Each month's amount is the semester statement's with percentages; the total adds the months,
// and the two semesters add up to the year.
TEST_F(EstadosFinancieros, MonthlyStatementsMatchTheSemesterStatementsAndAddUp) {
    // The yearly reports ask for the identifier of the year, not for a first and a last period.
    const QString ano =
        scalar("select id_periodo_anual from periodos_anuales where idf_empresa = ? "
               "and ano = '2024'",
               {Value(empresa())})
            .toString();
    const std::map<QString, Value> v = {
        {"ano", Value(ano)}, {"ceros", Value("S")}, {"nivel", Value(5)}};
    // The five windows stay open together, because each row of the yearly report is looked up by
    // account in the other four.
    wr_reporte_definido* primero = correr("wr_estado_de_resultados_acumulado_1semes", v);
    wr_reporte_definido* segundo = correr("wr_estado_de_resultados_acumulado_2semes", v);
    wr_reporte_definido* ano12 = correr("wr_estado_de_resultados_acumulado", v);
    wr_reporte_definido* p1 = correr("wr_edr_acum_1semes_porcentajes", v);
    wr_reporte_definido* p2 = correr("wr_edr_acum_2semes_porcentajes", v);
    ASSERT_GT(ano12->dw_1->rowCount(), 0);
    EXPECT_EQ(ano12->dw_1->rowCount(), p1->dw_1->rowCount());
    for (long r = 1; r <= ano12->dw_1->rowCount(); ++r) {
        const QString cta = ano12->dw_1->getItem(r, "cuenta").toString().trimmed();
        SCOPED_TRACE(qPrintable(cta));
        Decimal suma;
        for (int m = 1; m <= 12; ++m) {
            // The month is padded to two digits: 3 gives "cantidad_03".
            const QString col = QStringLiteral("cantidad_%1").arg(m, 2, 10, QLatin1Char('0'));
            const Decimal x = monto(ano12, cta, col);
            suma = *suma.add(x);
            // Column names follow the calendar month in both semesters, so July is cantidad_07 in
            // the second semester's window and does not restart at 01.
            EXPECT_EQ(dinero(x), dinero(monto(m <= 6 ? p1 : p2, cta, col))) << m;
            EXPECT_EQ(dinero(x), dinero(monto(m <= 6 ? primero : segundo, cta, col))) << m;
        }
        // The total is checked twice, against the twelve months added here and against the two
        // semester totals, so an error in either total column shows up on its own.
        EXPECT_EQ(dinero(monto(ano12, cta, "total")), dinero(suma));
        EXPECT_EQ(dinero(monto(ano12, cta, "total")),
                  dinero(*monto(primero, cta, "total").add(monto(segundo, cta, "total"))));
    }
    // The year's result is the income statement's for January to December.
    wr_reporte_definido* edr =
        correr("wr_estado_de_resultados", {{"periodo_inicio", Value(periodo(1))},
                                           {"periodo_final", Value(periodo(12))},
                                           {"excluir_cierres", Value("S")}});
    // The caption is searched in each window separately, since the line need not have the same
    // object name in both.
    const QString utilidad = objetoDe(ano12, d("Utilidad (pérdida) del período"));
    EXPECT_EQ(dinero(Decimal::parse(linea(ano12, utilidad, 1, "total")).value()),
              linea(edr, objetoDe(edr, d("Utilidad (pérdida) del período")), 1));
}

// The parameter is the month the report ends at, with 13 for the closing period.
class ResumenDelMes : public EstadosFinancieros, public ::testing::WithParamInterface<int> {};

// The month beside the year to it: each the income statement of that range.
TEST_P(ResumenDelMes, IsTheMonthAndTheYearToItsEnd) {
    const int mes = GetParam();
    wr_reporte_definido* w = correr(
        "wr_estado_de_resultados_ytd",
        {{"periodo_final", Value(periodo(mes))}, {"ceros", Value("S")}, {"nivel", Value(5)}});
    for (const char* cta : {"4", "5", "6", "41", "6101"}) {
        // Closing documents are left out on the SQL side, so for 13 the month column covers just
        // the other documents of that period. For January both sums cover the same single month.
        const Decimal delMes = neto(d(cta), mes, mes, true);
        const Decimal delAno = neto(d(cta), 1, mes, true);
        // Codes that begin with 4 are income and change sign; 5 and 6 are shown as debits. The
        // list mixes class rows with deeper codes to cover the roll-up as well.
        EXPECT_EQ(dinero(monto(w, d(cta), "mes")), dinero(cta[0] == '4' ? neg(delMes) : delMes))
            << cta;
        EXPECT_EQ(dinero(monto(w, d(cta), "acumulado")),
                  dinero(cta[0] == '4' ? neg(delAno) : delAno))
            << cta;
    }
    // Only the accumulated column of the result line is compared; the month column is covered by
    // the account rows above.
    EXPECT_EQ(linea(w, objetoDe(w, d("Utilidad (pérdida) del período")), 1, "acumulado"),
              dinero(neg(neto(QString(), 1, mes, true, 4, 6))));
}

INSTANTIATE_TEST_SUITE_P(Demo, ResumenDelMes, ::testing::Values(1, 6, 9, 13));

// Branches and "Sin sucursal" add up to the company, account by account and branch by branch.
TEST_F(EstadosFinancieros, BranchesAddUpToTheCompany) {
    // Level 1 gives one row per class and branch, level 3 splits them further; the sums by branch
    // must be the same at both.
    for (int nivel : {1, 3}) {
        SCOPED_TRACE(nivel);
        wr_reporte_definido* w =
            correr("wr_estado_de_resultados_sucursal", {{"periodo_inicio", Value(periodo(2))},
                                                        {"periodo_final", Value(periodo(13))},
                                                        {"excluir_cierres", Value("S")},
                                                        {"nivel", Value(nivel)}});
        ASSERT_GT(w->dw_1->rowCount(), 0);
        std::map<QString, Decimal> porCuenta, porSucursal;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
            const QString cta = w->dw_1->getItem(r, "cuenta").toString().trimmed();
            const QString suc = w->dw_1->getItem(r, "sucursal").toString().trimmed();
            const Decimal x = w->dw_1->getItem(r, "monto").toDecimal();
            // A new key starts from a default Decimal, that is from zero. Accounts are added
            // across branches here, and branches across accounts on the next line.
            porCuenta[cta] = *porCuenta[cta].add(x);
            // Rows of parent and child accounts together would count the same amount twice in a
            // branch, so this sum also proves that the report lists a single level.
            porSucursal[suc] = *porSucursal[suc].add(x);
        }
        // In this report costs and expenses are negative too: an expense of 150 is shown as -150.
        // That is why the sign changes for each account and not just for class 4, and why plain
        // addition gives the profit of a branch.
        for (const auto& [cta, x] : porCuenta)
            EXPECT_EQ(dinero(x), dinero(neg(neto(cta, 2, 13, true)))) << qPrintable(cta);
        // With a single group the split by branch would not be tested.
        EXPECT_GE(porSucursal.size(), 2u);
        for (const auto& [suc, x] : porSucursal) {
            // The left join keeps documents without a branch, and coalesce gives them the same
            // caption as the report. Branches are matched by name, as in the map above. The range
            // starts at month 2 and runs through 13, leaving out closing documents in 13 only.
            const Value esperado = scalar(
                "select coalesce(sum(coalesce(dd.haber, 0) - coalesce(dd.debe, 0)), 0) "
                "from detalles_de_diario dd "
                "join documentos_contables dc on dc.id_documento_contable = "
                "dd.idf_documento_contable "
                "join documentos t on t.id_documento = dc.idf_documento "
                "join periodos_mensuales pm on pm.id_periodo_mensual = dc.idf_periodo_mensual "
                "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
                "join cuentas_contables cc on cc.id_cuenta_contable = dd.idf_cuenta_contable "
                "left join sucursales s on s.id_sucursal = dc.idf_sucursal "
                "where pa.idf_empresa = ? and pa.ano = '2024' and pm.correlativo >= 2 "
                "and substring(cc.cuenta from 1 for 1) in ('4', '5', '6') "
                "and coalesce(s.nombre, 'Sin sucursal') = ? "
                "and (pm.correlativo < 13 or t.solo_cierre_y_apertura <> 'S')",
                {Value(empresa()), Value(suc)});
            EXPECT_EQ(dinero(x), dinero(esperado.toDecimal())) << qPrintable(suc);
        }
    }
}

// From the trial balance, an account's double click shows its movement, and a line of that
// movement its document.
TEST_F(EstadosFinancieros, TheTrialBalanceOpensAnAccountsMovementAndItsLineADocument) {
    wr_reporte_definido* b = correr("wr_balance_de_saldos", {{"periodo_inicio", Value(periodo(1))},
                                                             {"periodo_final", Value(periodo(6))},
                                                             {"nivel", Value(5)}});
    const long r = b->dw_1->find("cuenta='110102001'", 1, b->dw_1->rowCount());
    ASSERT_GT(r, 0);
    // The current row tells the drill-down which account to open.
    b->dw_1->setRow(r);
    ASSERT_EQ(b->wf_drilldown(), 1);
    rt::test::processPosted();
    wr_reporte_definido* m = nullptr;
    for (rt::Window* v : rt::openWindows())
        if (v->className() == "wr_movimiento_una_sola_cuenta")
            m = dynamic_cast<wr_reporte_definido*>(v);
    ASSERT_NE(m, nullptr);
    // More than one row is needed, so that the first row's opening and the last row's closing are
    // taken from different rows.
    ASSERT_GT(m->dw_1->rowCount(), 1);
    // Opening and closing must survive the step from one report to the other: the first movement
    // row carries the opening, the last one's running balance is the closing.
    EXPECT_EQ(dinero(m->dw_1->getItem(1, "saldo_anterior").toDecimal()),
              dinero(b->dw_1->getItem(r, "saldo_anterior").toDecimal()));
    EXPECT_EQ(dinero(m->dw_1->getItem(m->dw_1->rowCount(), "saldo").toDecimal()),
              dinero(b->dw_1->getItem(r, "saldo").toDecimal()));
    // The second step goes from a line to its document, so the first row must carry a document
    // identifier as well as return 1.
    m->dw_1->setRow(1);
    EXPECT_EQ(m->wf_drilldown(), 1);
    EXPECT_FALSE(m->dw_1->getItem(1, "id_documento_contable").isNull());
}

// --- balance sheets -------------------------------------------------------------------------

class BalanceGeneralEnLosLibros : public EstadosFinancieros,
                                  public ::testing::WithParamInterface<int> {};

// Runs the sheet with percentages first and uses it, once checked against the lines, as the
// reference for the sheet without them.
TEST_P(BalanceGeneralEnLosLibros, AssetsEqualLiabilitiesAndEquityToTheCent) {
    const int mes = GetParam();
    wr_reporte_definido* w = correr(
        "wr_balance_general_con_porcentaje",
        {{"periodo_final", Value(periodo(mes))}, {"ceros", Value("S")}, {"nivel", Value(5)}});
    ASSERT_NE(w, nullptr);
    ASSERT_GT(w->dw_1->rowCount(), 0);
    // A balance is the sum from month 1 to the chosen month, so amounts brought into the year
    // count only through lines posted within it.
    const Decimal activo = neto("1", 1, mes);
    // Closing documents stay in. Up to December this is the profit not yet moved to equity; in
    // period 13 the closing entry has moved it, so it is zero and class 3 holds the amount.
    const Decimal resultado = neg(neto(QString(), 1, mes, false, 4, 6));
    EXPECT_NE(activo, Decimal());
    EXPECT_EQ(dinero(monto(w, "1")), dinero(activo));
    EXPECT_EQ(dinero(monto(w, "2")), dinero(neg(neto("2", 1, mes))));
    EXPECT_EQ(dinero(monto(w, "3")), dinero(neg(neto("3", 1, mes))));
    EXPECT_EQ(dinero(monto(w, "1101")), dinero(neto("1101", 1, mes)));
    // The result is shown as part of equity, so its line is evaluated where class 3 ends.
    const long patrimonio = ultimaDeClase(w, 3);
    EXPECT_EQ(linea(w, objetoDe(w, d("Utilidad (pérdida) del período")), patrimonio),
              dinero(resultado));
    if (mes == 13)
        EXPECT_EQ(dinero(resultado), "0.00") << "after the closing the result sits in equity";
    // Holds only if the result is added to equity: assets of 1000 against liabilities of 600 and
    // equity of 300 need the result of 100 to balance.
    EXPECT_EQ(linea(w, objetoDe(w, d("Total pasivo y patrimonio")), 1), dinero(activo));
    EXPECT_EQ(linea(w, objetoDe(w, d("Diferencia")), 1), "0.00");
    // Each percentage is of total assets, rounded to the cent.
    EXPECT_EQ(dinero(monto(w, "1", "porcentaje")), "100.00");
    const Decimal pasivo = monto(w, "2");
    // Multiplies before dividing and rounds to two decimals only at the end: 600 of 900 gives
    // 60000 / 900 = 66.6666666667, shown as 66.67. Total assets are checked above to differ from
    // zero.
    EXPECT_EQ(dinero(monto(w, "2", "porcentaje")),
              dinero(pasivo.mul(Decimal::parse("100").value())->div(activo, 10)->round(2)));
    // Without percentages: the same amounts.
    wr_reporte_definido* sin = correr(
        "wr_balance_general",
        {{"periodo_final", Value(periodo(mes))}, {"ceros", Value("S")}, {"nivel", Value(3)}});
    // The codes have at most four digits, so they are present at level 3 as well as at level 5.
    for (const char* c : {"1", "11", "1101", "2", "3", "32"})
        EXPECT_EQ(dinero(monto(sin, d(c))), dinero(monto(w, d(c)))) << c;
    // A level above the posting accounts keeps the year's result on the sheet.
    EXPECT_EQ(linea(sin, objetoDe(sin, d("Total pasivo y patrimonio")), 1), dinero(activo));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Each of the six columns is that month's balance sheet; the chosen month is the last.
TEST_P(BalanceGeneralEnLosLibros, EachOfSixColumnsIsThatMonthsSheet) {
    const int mes = GetParam();
    wr_reporte_definido* seis = correr(
        "wr_balance_general_06meses",
        {{"periodo_final", Value(periodo(mes))}, {"ceros", Value("S")}, {"nivel", Value(5)}});
    ASSERT_GT(seis->dw_1->rowCount(), 0);
    // Index 5 is the sixth heading, that of the chosen month: 9 gives "SEPT-2024", and 13 has a
    // caption of its own because it is not a calendar month.
    EXPECT_EQ(seis->meses().value(5),
              mes == 13 ? "CIERRE-2024"
                        : QStringLiteral("%1-2024").arg(
                              QStringList{"ENE", "FEB", "MAR", "ABR", "MAY", "JUN", "JUL", "AGO",
                                          "SEPT", "OCT", "NOV", "DIC"}[mes - 1]));
    for (int k = 1; k <= 6; ++k) {
        // Columns run from the oldest month to the chosen one. For September, column 1 is April (9
        // - 6 + 1) and column 6 is September; for 13, columns 1 to 5 are August to December and
        // column 6 is the closing period.
        const int m = mes == 13 ? (k == 6 ? 13 : 7 + k) : mes - 6 + k;
        // A month below 1 would belong to the year before, which neto does not cover. The earliest
        // month in the suite, June, starts exactly at January.
        if (m < 1)
            continue;
        SCOPED_TRACE(m);
        const QString col = QStringLiteral("saldo_%1").arg(k, 2, 10, QLatin1Char('0'));
        // Each column is a balance to the end of its month, so the sum starts at month 1 and not
        // at the first column's month. Assets keep their sign, the other classes change it.
        for (const char* c : {"1", "1101", "2", "3", "32"})
            EXPECT_EQ(dinero(monto(seis, d(c), col)),
                      dinero(c[0] == '1' ? neto(d(c), 1, m) : neg(neto(d(c), 1, m))))
                << c;
        EXPECT_EQ(linea(seis, objetoDe(seis, d("Total pasivo y patrimonio")), 1, col),
                  dinero(neto("1", 1, m)));
        EXPECT_EQ(linea(seis, objetoDe(seis, d("Diferencia")), 1, col), "0.00");
    }
}

// June closed, September open, December, and the closing period after the closing entry.
INSTANTIATE_TEST_SUITE_P(Demo, BalanceGeneralEnLosLibros, ::testing::Values(6, 9, 12, 13));

// --- movements of accounts ------------------------------------------------------------------

struct Movimiento {
    const char* nombre;
    // A posting account or a summary code; a summary code such as 6101 brings in the accounts that
    // begin with it.
    const char* cuenta;
    int desde, hasta;
};

class MovimientoEnLosLibros : public EstadosFinancieros,
                              public ::testing::WithParamInterface<Movimiento> {};

// Rebuilds the account from the report's rows in three ways: openings by account, net movement by
// month, and the closing balance on the last row of each account.
TEST_P(MovimientoEnLosLibros, OpeningMonthsAndClosingAgreeWithTheLines) {
    const Movimiento& c = GetParam();
    wr_reporte_definido* w =
        correr("wr_movimiento_una_sola_cuenta", {{"periodo_inicio", Value(periodo(c.desde))},
                                                 {"periodo_final", Value(periodo(c.hasta))},
                                                 {"cuenta_inicial", Value(c.cuenta)}});
    ASSERT_NE(w, nullptr);
    ASSERT_GT(w->dw_1->rowCount(), 0);
    // Everything posted in the year before the first month. A range that starts in January has
    // nothing before it and opens at zero.
    const Decimal anterior = c.desde > 1 ? neto(d(c.cuenta), 1, c.desde - 1) : Decimal();
    std::map<QString, Decimal> porCuenta;
    std::map<long long, Decimal> porMes;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
        const QString cta = w->dw_1->getItem(r, "cuenta").toString().trimmed();
        EXPECT_TRUE(cta.startsWith(d(c.cuenta))) << qPrintable(cta);
        // The opening belongs to the account and not to the line, so it is taken from the
        // account's first row; adding it row by row would multiply it.
        if (!porCuenta.count(cta))
            porCuenta[cta] = w->dw_1->getItem(r, "saldo_anterior").toDecimal();
        const Decimal n =
            *w->dw_1->getItem(r, "debe").toDecimal().sub(w->dw_1->getItem(r, "haber").toDecimal());
        // Period numbers combine year and month, 202403 for March 2024, and serve as keys.
        porMes[w->dw_1->getItem(r, "numero_de_periodo").toLongLong()] =
            *porMes[w->dw_1->getItem(r, "numero_de_periodo").toLongLong()].add(n);
        // The running balance is the account's last row's balance: the closing.
        const bool ultima = r == w->dw_1->rowCount() ||
                            w->dw_1->getItem(r + 1, "cuenta").toString().trimmed() != cta;
        // The next row having another code marks the end of an account, which relies on the rows
        // of an account being together. The last balance must equal the lines from month 1, that
        // is the opening plus the movement of the range.
        if (ultima)
            EXPECT_EQ(dinero(w->dw_1->getItem(r, "saldo").toDecimal()),
                      dinero(neto(cta, 1, c.hasta)))
                << qPrintable(cta);
    }
    Decimal aperturas;
    for (const auto& [cta, a] : porCuenta)
        aperturas = *aperturas.add(a);
    EXPECT_EQ(dinero(aperturas), dinero(anterior));
    // Goes through the months of the range and not through the keys found, so a month with lines
    // but no rows in the report fails, and a month without either agrees at zero.
    for (int mes = c.desde; mes <= c.hasta; ++mes) {
        const Decimal n = neto(d(c.cuenta), mes, mes);
        const auto it = porMes.find(202400 + mes);
        EXPECT_EQ(dinero(it == porMes.end() ? Decimal() : it->second), dinero(n)) << mes;
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The sales case runs through period 13 with the closing entry counted on both sides. The case of
// 6101 covers a code with several accounts beneath it.
INSTANTIATE_TEST_SUITE_P(Demo, MovimientoEnLosLibros,
                         ::testing::Values(Movimiento{"bancos_cerrados", "110102001", 2, 5},
                                           Movimiento{"bancos_a_caballo", "110102001", 5, 9},
                                           Movimiento{"clientes_abiertos", "110201001", 7, 12},
                                           Movimiento{"ventas_con_cierre", "410101001", 1, 13},
                                           Movimiento{"resumen_de_gastos", "6101", 3, 8}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// --- movements by dates and ledger layouts --------------------------------------------------

struct Fechas {
    const char* nombre;
    const char* cuenta;
    // Both days are included, here and in the SQL.
    QDate desde, hasta;
};

class MovimientoPorFechas : public EstadosFinancieros,
                            public ::testing::WithParamInterface<Fechas> {};

TEST_P(MovimientoPorFechas, OpeningLinesAndClosingAgreeWithTheDatedLines) {
    const Fechas& c = GetParam();
    // Two layouts of the same query: the expected amounts are identical, so one loop checks both.
    for (const char* clase : {"wr_movimiento_cuenta_contable_fechas",
                              "wr_libro_mayor_de_una_cuenta_entre_dos_fechas"}) {
        SCOPED_TRACE(clase);
        wr_reporte_definido* w = correr(d(clase), {{"fecha_inicio", Value(c.desde)},
                                                   {"fecha_final", Value(c.hasta)},
                                                   {"cuenta_inicial", Value(c.cuenta)}});
        ASSERT_NE(w, nullptr);
        ASSERT_GT(w->dw_1->rowCount(), 0);
        // The opening is everything up to the day before the range, 9 March for a range that
        // starts on 10 March. The year 2000 serves as a floor earlier than the demo year.
        const Decimal anterior = netoPorFecha(d(c.cuenta), QDate(2000, 1, 1), c.desde.addDays(-1));
        const Decimal rango = netoPorFecha(d(c.cuenta), c.desde, c.hasta);
        std::map<QString, Decimal> aperturas;
        Decimal debe, haber;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
            const QString cta = w->dw_1->getItem(r, "cuenta").toString().trimmed();
            // Taken once per account, as the opening is a figure of the account and not of the
            // line.
            if (!aperturas.count(cta))
                aperturas[cta] = w->dw_1->getItem(r, "saldo_anterior").toDecimal();
            debe = *debe.add(w->dw_1->getItem(r, "debe").toDecimal());
            haber = *haber.add(w->dw_1->getItem(r, "haber").toDecimal());
            const Value fecha = w->dw_1->getItem(r, "fecha");
            const QDate f = fecha.toDate();
            // Rows without a date are accepted; a dated row has to lie within the range.
            if (!fecha.isNull())
                EXPECT_TRUE(f >= c.desde && f <= c.hasta) << qPrintable(f.toString());
        }
        Decimal suma;
        for (const auto& [cta, a] : aperturas)
            suma = *suma.add(a);
        EXPECT_EQ(dinero(suma), dinero(anterior));
        EXPECT_EQ(dinero(*debe.sub(haber)), dinero(rango));
        // The last row's running balance covers only its own account, so it equals opening plus
        // movement of the whole code when the code brought in a single account.
        if (aperturas.size() == 1)
            EXPECT_EQ(dinero(w->dw_1->getItem(w->dw_1->rowCount(), "saldo").toDecimal()),
                      dinero(*anterior.add(rango)));
    }
}

// Ranges that begin or end in mid-month cannot be answered from whole-month totals, so these cases
// make the report split a month at the right day, in closed months as well as across to open ones.
INSTANTIATE_TEST_SUITE_P(
    Demo, MovimientoPorFechas,
    ::testing::Values(Fechas{"dentro_de_un_mes_cerrado", "110102001", QDate(2024, 3, 10),
                             QDate(2024, 3, 20)},
                      Fechas{"a_caballo", "110102001", QDate(2024, 5, 15), QDate(2024, 8, 20)},
                      Fechas{"meses_abiertos", "110201001", QDate(2024, 7, 1), QDate(2024, 12, 31)},
                      Fechas{"cuenta_de_resumen", "1102", QDate(2024, 2, 1), QDate(2024, 9, 30)}),
    [](const auto& i) { return std::string(i.param.nombre); });

// The ledger layouts of one account show the detailed ledger's rows for that account.
TEST_F(EstadosFinancieros, TheLedgerLayoutsOfOneAccountAreTheLedgersRows) {
    const std::map<QString, Value> rango = {{"periodo_inicio", Value(periodo(3))},
                                            {"periodo_final", Value(periodo(8))}};
    // Takes the map by value, so rango stays unchanged for the next call. A null otra leaves
    // cuenta_final out of the form, for the layouts that ask for one account only.
    auto con = [&](std::map<QString, Value> v, const char* cuenta, const char* otra) {
        v["cuenta_inicial"] = Value(cuenta);
        if (otra)
            v["cuenta_final"] = Value(otra);
        return v;
    };
    wr_reporte_definido* mayor =
        correr("wr_libro_mayor_con_acumulado", con(rango, "110102001", "110102001"));
    ASSERT_GT(mayor->dw_1->rowCount(), 0);
    {
        // One account's lines are found inside each document, a wide range's by reading every
        // line: the account's part of the assets' ledger is the same rows in the same order.
        wr_reporte_definido* activo =
            correr("wr_libro_mayor_con_acumulado", con(rango, "1", "1"));
        // First row of the account in the wide ledger; 0 means not found, and the loop ends as
        // soon as it is set.
        long desde = 0;
        for (long r = 1; r <= activo->dw_1->rowCount() && !desde; ++r)
            if (activo->dw_1->getItem(r, "cuenta").toString().trimmed() == d("110102001"))
                desde = r;
        ASSERT_GT(desde, 0);
        // The slice must fit before it is read: starting at row 40 with 25 rows it ends at 64, not
        // 65.
        ASSERT_LE(desde + mayor->dw_1->rowCount() - 1, activo->dw_1->rowCount());
        for (long r = 1; r <= mayor->dw_1->rowCount(); ++r)
            for (const char* col :
                 {"cuenta", "saldo_anterior", "id_documento_contable", "debe", "haber", "saldo"})
                EXPECT_EQ(activo->dw_1->getItem(desde + r - 1, col).toString(),
                          mayor->dw_1->getItem(r, col).toString())
                    << r << " " << col;
        // The row after the slice must belong to another account, otherwise the wide ledger would
        // hold lines that the narrow one lacks.
        EXPECT_NE(activo->dw_1->getItem(desde + mayor->dw_1->rowCount(), "cuenta")
                      .toString()
                      .trimmed(),
                  d("110102001"));
    }
    for (const char* clase :
         {"wr_libro_mayor_de_una_cuenta_portrait", "wr_mov_cuenta_formato_mayor_con_fechas",
          "wr_movimiento_una_sola_cuenta"}) {
        SCOPED_TRACE(clase);
        wr_reporte_definido* w = correr(d(clase), con(rango, "110102001", nullptr));
        // Equal counts are required before both windows are read with the same row number.
        ASSERT_EQ(w->dw_1->rowCount(), mayor->dw_1->rowCount());
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            for (const char* col : {"id_documento_contable", "debe", "haber", "saldo"})
                EXPECT_EQ(w->dw_1->getItem(r, col).toString(),
                          mayor->dw_1->getItem(r, col).toString())
                    << r << " " << col;
    }
    // The ledger remembers its accounts for the station: leave them open as they were.
    correr("wr_libro_mayor_con_acumulado",
           con(rango, "", "")); // an empty code leaves that end of the range open
}

// --- equity, sources and uses ---------------------------------------------------------------

struct RangoDeMeses {
    const char* nombre;
    // Months as in the other suites, 13 being the closing period; nivel also decides how long the
    // account codes in the rows are.
    int desde, hasta, nivel;
};

class PatrimonioYOrigenes : public EstadosFinancieros,
                            public ::testing::WithParamInterface<RangoDeMeses> {
protected:
    // Each character is a class digit: "3456" adds the balances of equity, income, costs and
    // expenses, which is equity including the result not yet closed. Still debit positive, so
    // callers change the sign.
    static Decimal hastaElMes(int hasta, const char* prefijos) {
        Decimal x;
        for (const char* p = prefijos; *p; ++p)
            x = *x.add(neto(QString(QLatin1Char(*p)), 1, hasta));
        return x;
    }
};

// The equity statement closes at the balance sheet's equity with the result; its opening is the
// same at the start; sources equal uses, each row the account's net change.
TEST_P(PatrimonioYOrigenes, CloseAtTheBalanceSheetAndBalance) {
    const RangoDeMeses& c = GetParam();
    const std::map<QString, Value> v = {{"periodo_inicio", Value(periodo(c.desde))},
                                        {"periodo_final", Value(periodo(c.hasta))},
                                        {"nivel", Value(c.nivel)}};
    wr_reporte_definido* e = correr("wr_ecpn", v);
    ASSERT_GT(e->dw_1->rowCount(), 0);
    // The line's objects are named directly with the prefix "total", so no caption search is
    // needed.
    EXPECT_EQ(linea(e, "total", 1, "final"), dinero(neg(hastaElMes(c.hasta, "3456"))));
    EXPECT_EQ(linea(e, "total", 1, "inicial"),
              dinero(c.desde > 1 ? neg(hastaElMes(c.desde - 1, "3456")) : Decimal()));
    for (long r = 1; r <= e->dw_1->rowCount(); ++r) {
        // Each row must close by itself: 500 opening + 80 increases - 30 decreases + 50 result =
        // 600.
        const Decimal suma = *e->dw_1->getItem(r, "inicial")
                                  .toDecimal()
                                  .add(e->dw_1->getItem(r, "aumentos").toDecimal())
                                  ->sub(e->dw_1->getItem(r, "disminuciones").toDecimal())
                                  ->add(e->dw_1->getItem(r, "resultado").toDecimal());
        EXPECT_EQ(dinero(suma), dinero(e->dw_1->getItem(r, "final").toDecimal())) << r;
    }
    wr_reporte_definido* o = correr("wr_estado_de_origen_y_aplicacion", v);
    ASSERT_GT(o->dw_1->rowCount(), 0);
    // Follows from double entry: net changes over all accounts add up to zero, so what some
    // accounts provide others have used. The next check rules out two empty totals.
    EXPECT_EQ(linea(o, "total", 1, "origen"), linea(o, "total", 1, "aplicacion"));
    EXPECT_NE(linea(o, "total", 1, "origen"), "0.00");
    for (long r = 1; r <= o->dw_1->rowCount(); ++r) {
        const QString cta = o->dw_1->getItem(r, "cuenta").toString().trimmed();
        // A net debit is a use of funds and a net credit a source: an account debited 300 and
        // credited 100 has an application of 200, the same as its neto.
        const Decimal cambio = *o->dw_1->getItem(r, "aplicacion")
                                    .toDecimal()
                                    .sub(o->dw_1->getItem(r, "origen").toDecimal());
        // The code "~" marks the row of the period's result, which belongs to no account and is
        // compared with classes 4 to 6 together. The closing entry is included, so over months 1
        // to 13 that amount is zero.
        if (cta != QLatin1String("~")) {
            // Posting accounts have nine digits and appear at level 5; the other case, level 3,
            // has four-digit codes.
            EXPECT_EQ(cta.size(), c.nivel == 5 ? 9 : 4) << qPrintable(cta);
            EXPECT_EQ(dinero(cambio), dinero(neto(cta, c.desde, c.hasta))) << qPrintable(cta);
        } else {
            EXPECT_EQ(dinero(cambio), dinero(neto(QString(), c.desde, c.hasta, false, 4, 6)));
        }
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The middle case starts after January, so its opening equity comes from earlier months and not
// from the zero used at the start of the year.
INSTANTIATE_TEST_SUITE_P(Demo, PatrimonioYOrigenes,
                         ::testing::Values(RangoDeMeses{"primer_semestre", 1, 6, 5},
                                           RangoDeMeses{"a_caballo", 4, 9, 3},
                                           RangoDeMeses{"con_el_cierre", 1, 13, 5}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// --- cash flow ------------------------------------------------------------------------------

class FlujoDeEfectivo : public EstadosFinancieros,
                        public ::testing::WithParamInterface<RangoDeMeses> {};

// The net change is the change of cash over the range, as the balance sheets at both ends show
// it; each row is the change of its accounts, the result the range's without the closing.
TEST_P(FlujoDeEfectivo, ReconcilesWithTheChangeInCash) {
    const RangoDeMeses& c = GetParam();
    wr_reporte_definido* f =
        correr("wr_estado_de_flujo_de_efectivo", {{"periodo_inicio", Value(periodo(c.desde))},
                                                  {"periodo_final", Value(periodo(c.hasta))},
                                                  {"nivel", Value(c.nivel)}});
    ASSERT_GT(f->dw_1->rowCount(), 0);
    // Cash is the group 1101, and a range from January opens at zero because the year has no
    // earlier month.
    const Decimal inicial = c.desde > 1 ? neto("1101", 1, c.desde - 1) : Decimal();
    const Decimal final = neto("1101", 1, c.hasta);
    EXPECT_EQ(linea(f, objetoDe(f, d("Aumento (disminución) neto del efectivo")), 1),
              dinero(*final.sub(inicial)));
    EXPECT_EQ(linea(f, objetoDe(f, d("Efectivo al inicio del período")), 1), dinero(inicial));
    EXPECT_EQ(linea(f, objetoDe(f, d("Efectivo al final del período")), 1), dinero(final));
    // The report's own reconciliation: activities plus opening cash must leave nothing over
    // against closing cash.
    EXPECT_EQ(linea(f, objetoDe(f, "Diferencia"), 1), "0.00");
    // The month before the range and its last month are the two balance sheets that bound it;
    // month 0, for a range from January, has none.
    for (int mes : {c.desde - 1, c.hasta}) {
        if (mes < 1)
            continue;
        wr_reporte_definido* b = correr(
            "wr_balance_general", {{"periodo_final", Value(periodo(mes))}, {"nivel", Value(3)}});
        EXPECT_EQ(dinero(monto(b, "1101")), dinero(mes == c.hasta ? final : inicial)) << mes;
    }
    // An account split between activities (depreciation, investment) adds up to its change.
    std::map<QString, Decimal> cambios;
    bool resultado = false;
    for (long r = 1; r <= f->dw_1->rowCount(); ++r) {
        const QString cta = f->dw_1->getItem(r, "cuenta").toString().trimmed();
        const Decimal x = f->dw_1->getItem(r, "monto").toDecimal();
        // The row without an account code is the result of the range. It is expected without the
        // closing entry, which would otherwise reduce it to zero over the full year.
        if (cta.isEmpty()) {
            resultado = true;
            EXPECT_EQ(dinero(x), dinero(neg(neto(QString(), c.desde, c.hasta, true, 4, 6))));
        } else {
            EXPECT_FALSE(cta.startsWith("1101")) << "cash is the bottom line, not a row";
            // Added up, because one account can have a row in more than one activity and only the
            // sum is its change.
            cambios[cta] = *cambios[cta].add(x);
        }
    }
    EXPECT_TRUE(resultado);
    for (const auto& [cta, x] : cambios) {
        EXPECT_EQ(cta.size(), c.nivel == 5 ? 9 : 4) << qPrintable(cta);
        // More of an asset means less cash: receivables that rise by 200 show as -200, and a
        // liability that rises shows as positive. The closing entry is left out as in the result
        // row; counting it here would add the profit a second time through equity.
        EXPECT_EQ(dinero(x), dinero(neg(neto(cta, c.desde, c.hasta, true)))) << qPrintable(cta);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Two cases begin after January, so the opening cash and the earlier balance sheet are also
// compared.
INSTANTIATE_TEST_SUITE_P(Demo, FlujoDeEfectivo,
                         ::testing::Values(RangoDeMeses{"primer_semestre", 1, 6, 5},
                                           RangoDeMeses{"a_caballo", 4, 9, 3},
                                           RangoDeMeses{"meses_abiertos", 7, 12, 3},
                                           RangoDeMeses{"con_el_cierre", 1, 13, 5}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// Each account's activity follows its type; an account without one goes by its class and is
// marked, and a bank account's ledger account is cash whatever its type.
TEST_F(EstadosFinancieros, CashFlowActivitiesFollowTheAccountTypes) {
    // Removes the type before the report runs from an equity account, a liability and a bank
    // account, one for each fallback examined below.
    for (const char* cuenta : {"310101001", "210101001", "110102001"})
        ASSERT_EQ(tr().execute("update cuentas_contables set idf_tipo_de_cuenta = null "
                               "where idf_empresa = ? and cuenta = ?",
                               {Value(empresa()), Value(cuenta)}),
                  0);
    wr_reporte_definido* f =
        correr("wr_estado_de_flujo_de_efectivo", {{"periodo_inicio", Value(periodo(1))},
                                                  {"periodo_final", Value(periodo(13))},
                                                  {"nivel", Value(5)}});
    // Expected activity, position within it and remark of an account's row.
    struct Caso {
        const char* cuenta;
        int actividad, orden;
        const char* observacion;
    };
    // The two accounts whose type was removed must carry the remark, the liability under activity
    // 1 and the equity account under activity 3. The others keep their type and an empty remark.
    for (const Caso& c : {Caso{"120102003", 1, 2, ""}, Caso{"110201001", 1, 3, ""},
                          Caso{"210101001", 1, 3, "Sin tipo de cuenta"},
                          Caso{"120101003", 2, 3, ""}, Caso{"220101001", 3, 3, ""},
                          Caso{"320101001", 3, 3, ""},
                          Caso{"310101001", 3, 3, "Sin tipo de cuenta"}}) {
        const long r = f->dw_1->find(QStringLiteral("cuenta='%1'").arg(c.cuenta), 1,
                                     f->dw_1->rowCount());
        ASSERT_GT(r, 0) << c.cuenta;
        EXPECT_EQ(f->dw_1->getItem(r, "actividad").toLongLong(), c.actividad) << c.cuenta;
        EXPECT_EQ(f->dw_1->getItem(r, "orden").toLongLong(), c.orden) << c.cuenta;
        EXPECT_EQ(f->dw_1->getItem(r, "observacion").toString().trimmed(), c.observacion)
            << c.cuenta;
    }
    // The bank account lost its type too, yet it must not appear as a row; a find that returns 0
    // has no match.
    EXPECT_EQ(f->dw_1->find("cuenta='110102001'", 1, f->dw_1->rowCount()), 0);
    EXPECT_EQ(linea(f, objetoDe(f, "Diferencia"), 1), "0.00");
}

// --- PUC trial balances ---------------------------------------------------------------------

class BalancesPuc : public EstadosFinancieros {
protected:
    // The base set-up comes first because the connection and the company are used right after it.
    // The catalogue rows must exist before the reports look up the codes assigned to the accounts.
    void SetUp() override {
        EstadosFinancieros::SetUp();
        for (const char* sql : {"insert into cuentas_puc (codigo_puc, nombre, nivel) values "
                                "('1101', 'Efectivo', 1)",
                                "insert into cuentas_puc (codigo_puc, nombre, nivel) values "
                                "('2101', 'Proveedores', 1)",
                                "insert into cuentas_puc (codigo_puc, nombre, nivel) values "
                                "('4101', 'Ventas', 1)"})
            ASSERT_EQ(tr().execute(sql), 0) << qPrintable(tr().sqlErrText());
        // One mapping for each situation: two accounts on 1101, one of them with blanks around the
        // code; a correct 2101; 9999, which is not in the catalogue; and an expense account on
        // 4101, a code of another class. The remaining accounts keep the code they had.
        for (const auto& [cuenta, puc] : std::map<QString, QString>{{"110101001", "1101"},
                                                                    {"110102001", " 1101 "},
                                                                    {"210101001", "2101"},
                                                                    {"410101001", "9999"},
                                                                    {"610101001", "4101"}})
            ASSERT_EQ(tr().execute("update cuentas_contables set codigo_puc = ? "
                                   "where idf_empresa = ? and cuenta = ?",
                                   {Value(puc), Value(empresa()), Value(cuenta)}),
                      0);
    }
    // Initialized when the fixture is constructed, which is before SetUp runs, so periodo has to
    // work by then.
    const std::map<QString, Value> rango = {{"periodo_inicio", Value(periodo(1))},
                                            {"periodo_final", Value(periodo(9))}};
};

// Takes three reports over the same mapping: the restatement by code, the account list with a
// remark for each fault, and the export of the codes.
TEST_F(BalancesPuc, TheRestatementTotalsAsTheTrialBalanceAndTheFlagsNameEachFault) {
    wr_reporte_definido* w = correr("wr_bal_saldos_puc_presentacion", rango);
    ASSERT_GT(w->dw_1->rowCount(), 0);
    // Debits equal credits over the whole books, so the total is zero only if accounts without a
    // valid code are still counted somewhere.
    EXPECT_EQ(linea(w, "total", 1, "saldo"), "0.00");
    EXPECT_EQ(linea(w, "total", 1, "debe"), linea(w, "total", 1, "haber"));
    const long efectivo = w->dw_1->find("codigo_puc='1101'", 1, w->dw_1->rowCount());
    ASSERT_GT(efectivo, 0);
    // Both accounts must land in the one row 1101, which shows that the blanks in " 1101 " are
    // ignored.
    const Decimal esperado = *neto("110101001", 1, 9).add(neto("110102001", 1, 9));
    EXPECT_EQ(dinero(w->dw_1->getItem(efectivo, "saldo").toDecimal()), dinero(esperado));
    EXPECT_EQ(w->dw_1->getItem(efectivo, "nombre").toString().trimmed(), "Efectivo");
    // Accounts without a code are gathered under this caption instead of being dropped.
    EXPECT_GT(w->dw_1->find("nombre='Sin cuenta PUC'", 1, w->dw_1->rowCount()), 0);

    wr_reporte_definido* v = correr("wr_balance_de_saldos_puc", rango);
    // Each kind of fault has its own text, and correct mappings have none. 410101002 was given no
    // code in SetUp and stands for the unmapped accounts.
    for (const auto& [cuenta, marca] :
         std::map<QString, QString>{{"110101001", ""},
                                    {"210101001", ""},
                                    {"410101001", d("No está en el catálogo PUC")},
                                    {"610101001", "PUC de otra clase"},
                                    {"410101002", "Sin cuenta PUC"}}) {
        const long r =
            v->dw_1->find(QStringLiteral("cuenta='%1'").arg(cuenta), 1, v->dw_1->rowCount());
        ASSERT_GT(r, 0) << qPrintable(cuenta);
        EXPECT_EQ(v->dw_1->getItem(r, "observacion").toString().trimmed(), marca)
            << qPrintable(cuenta);
    }
    EXPECT_EQ(linea(v, "total", 1, "saldo"), "0.00");

    wr_reporte_definido* x = correr("wr_bal_saldos_puc_exportacion", rango);
    // The codes are 1101, 2101, 4101 and 9999: two accounts share 1101 and count once, and 9999 is
    // exported although it is not in the catalogue.
    ASSERT_EQ(x->dw_1->rowCount(), 4) << "the mapped codes only, once each";
    EXPECT_EQ(x->dw_1->getItem(1, "codigo_puc").toString().trimmed(), "1101");
    EXPECT_EQ(dinero(x->dw_1->getItem(1, "saldo").toDecimal()), dinero(esperado));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// --- matrices -------------------------------------------------------------------------------

struct Matriz {
    // Window to open, and also the test's name.
    const char* clase;
    // Column that holds the amount of a cell; its name differs between the matrices.
    const char* valor;
};

class MatrizEnLosLibros : public EstadosFinancieros, public ::testing::WithParamInterface<Matriz> {
protected:
    // Σ of debe or haber of the account's lines (code prefix) in months desde..hasta of 2024.
    static Decimal lado(bool debe, const QString& prefijo, int mes) {
        // Only the selected column changes; the rest of the statement is shared, so debit and
        // credit cover the same lines. The parameters follow the order of the marks: company,
        // month, prefix.
        return scalar(debe ? "select coalesce(sum(coalesce(dd.debe, 0)), 0) " + kLineasDelMes
                           : "select coalesce(sum(coalesce(dd.haber, 0)), 0) " + kLineasDelMes,
                      {Value(empresa()), Value(mes), Value(prefijo)})
            .toDecimal();
    }
    static inline const QString kLineasDelMes = QStringLiteral(
        "from detalles_de_diario dd "
        "join documentos_contables dc on dc.id_documento_contable = dd.idf_documento_contable "
        "join periodos_mensuales pm on pm.id_periodo_mensual = dc.idf_periodo_mensual "
        "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
        "join cuentas_contables cc on cc.id_cuenta_contable = dd.idf_cuenta_contable "
        "where pa.idf_empresa = ? and pa.ano = '2024' and pm.correlativo = ? "
        "and cc.cuenta starting with ?");
};

// Every cell is the one-month (or, for balances, to the month's end) sum of the lines.
TEST_P(MatrizEnLosLibros, EachCellIsTheSumOfItsAccountsLines) {
    const QString ano =
        scalar("select id_periodo_anual from periodos_anuales where idf_empresa = ? "
               "and ano = '2024'",
               {Value(empresa())})
            .toString();
    wr_reporte_definido* w =
        correr(d(GetParam().clase), {{"ano", Value(ano)}, {"nivel", Value(3)}});
    ASSERT_NE(w, nullptr);
    ASSERT_GT(w->dw_1->rowCount(), 0);
    const QString clase = d(GetParam().clase);
    // A cell adds the rows of its account and column (a quarter's three months).
    std::map<std::pair<QString, QString>, Decimal> celdas;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
        // Rows are keyed by account and column caption, as the matrix arranges them; the trimmed
        // text keeps padding from splitting a cell in two.
        const auto llave = std::make_pair(w->dw_1->getItem(r, "cuenta").toString().trimmed(),
                                          w->dw_1->getItem(r, "mes").toString().trimmed());
        celdas[llave] = *celdas[llave].add(w->dw_1->getItem(r, GetParam().valor).toDecimal());
    }
    for (const auto& [llave, x] : celdas) {
        const auto& [cta, mes] = llave;
        EXPECT_LE(cta.size(), 4) << "level 3 or above";
        Decimal esperado;
        // The last character of the caption is the quarter: 2 gives months 3 * 2 - 2 = 4 to 6.
        // Income is shown as positive, hence the change of sign.
        if (clase.endsWith("_trimestre")) {
            const int q = mes.right(1).toInt();
            esperado = neg(neto(cta, 3 * q - 2, 3 * q));
        } else {
            // The caption starts with the two-digit month. Text that is not a number converts to 0
            // and is stopped by the range check.
            const int m = mes.left(2).toInt();
            ASSERT_TRUE(m >= 1 && m <= 12) << qPrintable(mes);
            // What a cell means depends on the window: the month's net as debit, the balance from
            // January on, one side of the month chosen by a caption that ends in "Debe", or, for
            // the income matrices, the month's net as credit.
            if (clase == "wr_neto_mensual_de_cuentas_por_ano")
                esperado = neto(cta, m, m);
            else if (clase == "wr_saldos_mensuales_de_cuentas")
                esperado = neto(cta, 1, m);
            else if (clase == "wr_cargos_y_abonos_mensuales")
                esperado = lado(mes.endsWith("Debe"), cta, m);
            else
                esperado = neg(neto(cta, m, m));
        }
        EXPECT_EQ(dinero(x), dinero(esperado)) << qPrintable(cta) << " " << qPrintable(mes);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Demo, MatrizEnLosLibros,
                         ::testing::Values(Matriz{"wr_neto_mensual_de_cuentas_por_ano", "neto"},
                                           Matriz{"wr_saldos_mensuales_de_cuentas", "saldo"},
                                           Matriz{"wr_cargos_y_abonos_mensuales", "monto"},
                                           Matriz{"wr_crosstab_edr_interno", "monto"},
                                           Matriz{"wr_crosstab_edr_interno_pequenito", "monto"},
                                           Matriz{"wr_crosstab_edr_interno_trimestre", "monto"}),
                         [](const auto& i) { return std::string(i.param.clase); });

// A code not in the chart is refused in the form; nothing is retrieved.
TEST_F(EstadosFinancieros, AnAccountNotInTheChartIsRefused) {
    // A message is expected here, so it is announced to the dialog double before correr runs the
    // form.
    dialogs.allow("cuenta");
    wr_reporte_definido* w =
        correr("wr_movimiento_una_sola_cuenta", {{"periodo_inicio", Value(periodo(1))},
                                                 {"periodo_final", Value(periodo(3))},
                                                 {"cuenta_inicial", Value("9999")}});
    ASSERT_NE(w, nullptr);
    // The refused form is cancelled by correr, so the window exists but has no rows, and the check
    // below requires that the user was told.
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    EXPECT_FALSE(dialogs.shown().isEmpty());
}

} // namespace
