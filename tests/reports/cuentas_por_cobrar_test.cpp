/*
 * Checks the customer, supplier and bank statements, the ageing and the monthly matrices against
 * balances summed directly from the base tables. The kind of counterpart travels in the global
 * message and the other values through the parameter form or a handed-over strdef_parametros, so
 * both are set before a window is opened; posted work must then run before rows are read.
 * saldoIndependiente is the common yardstick for the counterparts, which lets differently built
 * reports be compared with one figure. Several tests also insert documents of their own to reach
 * cases the demo books lack, such as voided payments or negative openings.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>

#include "companion/core/globals.h"
#include "companion/core/saldos_cxx.h"
#include "dialogs/wp_basica.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/crosstab.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/message.h"
#include "runtime/ui/window.h"
#include "shell/strdef_parametros.h"
#include "tests/reports/reportes_support.h"

namespace {

using reportes_test::Reportes;
using rt::Value;

class Cuentas : public Reportes {
protected:
    // What a counterpart owes (customers) or is owed (suppliers) in ledger 1 up to a period number,
    // summed from the base documents and the applications themselves, not through the view the
    // reports read.
    static Value saldoIndependiente(const QString& empresa, const QString& lado, const QString& nit,
                             int hastaPeriodo) {
        // A period number is the year times 100 plus the month's position, so July 2024 is 202407.
        // The first sum takes base documents (CB or PB, whose first letter is the side); the
        // second takes off the applications, placed by the period of the paying document and not
        // of the document paid. An invoice of 300 in November with 120 paid in December is thus
        // 300 up to 202411 and 180 up to 202412. Payments whose state is not '1' do not reduce it.
        return scalar(
            "select coalesce((select sum(dc.valor) from documentos_contables dc "
            "  join documentos t on t.id_documento = dc.idf_documento "
            "  join periodos_mensuales pm on pm.id_periodo_mensual = dc.idf_periodo_mensual "
            "  join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
            " where dc.idf_empresa = ? and left(t.base_cxx, 1) = ? and t.base_cxx in ('CB', 'PB') "
            "   and dc.nit_cxx = ? and dc.estado_del_documento = '1' "
            "   and cast(pa.ano as integer) * 100 + pm.correlativo <= ?), 0) - "
            "coalesce((select sum(a.cantidad_aplicacion) from aplicaciones a "
            "  join documentos_contables b on b.id_documento_contable = a.idf_documento_aplicado "
            "  join documentos t on t.id_documento = b.idf_documento "
            "  join documentos_contables m on m.id_documento_contable = a.idf_documento_aplicacion "
            "  join periodos_mensuales pm on pm.id_periodo_mensual = m.idf_periodo_mensual "
            "  join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
            " where b.idf_empresa = ? and a.cxx = '1' and left(t.base_cxx, 1) = ? "
            "   and b.nit_cxx = ? and m.estado_del_documento = '1' "
            "   and cast(pa.ano as integer) * 100 + pm.correlativo <= ?), 0) from rdb$database",
            {Value(empresa), Value(lado), Value(nit), Value(hastaPeriodo), Value(empresa), Value(lado),
             Value(nit), Value(hastaPeriodo)});
    }


    // Opens the class with the kind in the message, answers the form with `valores` and runs
    // what the open posted.
    wr_reporte_definido* abrirCon(const QString& clase, const QString& tipo,
                                  const std::map<QString, Value>& valores) {
        // The form's answer and the kind both go in before the opening, since the window looks for
        // them while it opens and runs its posted work.
        aceptarForma(valores);
        rt::message().stringParm = tipo;
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir(clase));
        rt::test::processPosted();
        return w;
    }
    // Sum of a decimal column over the rows.
    static double suma(rt::DataWindow* dw, const char* columna) {
        // Null cells count as zero. The total is a double, so callers compare it with a small
        // tolerance instead of exactly.
        double s = 0;
        for (long r = 1; r <= dw->rowCount(); ++r)
            s += dw->getItem(r, columna).isNull() ? 0 : dw->getItem(r, columna).toDouble();
        return s;
    }
    QStringList nitsDeClientes() {
        QStringList nits;
        // The view is limited to ledger 1 here, so the tests that take the first NIT get a
        // customer with movements in that ledger. They do not depend on which customer it is.
        const Value l = scalar("select list(distinct nit, '|') from v_movimientos_cxx where "
                               "idf_empresa = ? and lado = 'C' and cxx = '1'",
                               {Value(empresa())});
        // Skipping empty parts makes a company without customers give an empty list, not a list
        // with one blank NIT.
        return l.toString().split('|', Qt::SkipEmptyParts);
    }
};

// --- the balance functions and the books ----------------------------------------------------

TEST_F(Cuentas, LedgerStatementsAndBalanceFunctionsAgreeWithTheDocuments) {
    const QStringList nits = nitsDeClientes();
    // With a single customer, a report that ignored the NIT and showed the company's total would
    // still agree.
    ASSERT_GE(nits.size(), 2);
    auto* w = abrirCon("wr_auxiliar_cxx", "C",
                       {{"periodo_inicio", Value(periodo(1))},
                        {"periodo_final", Value(periodo(7))},
                        {"ceros", Value("S")},
                        {"cxx", Value(1)}});
    ASSERT_NE(w, nullptr);
    // Zero balances were asked for with "S", so the ledger must have one row for each customer,
    // including those who owe nothing.
    ASSERT_EQ(w->dw_1->rowCount(), nits.size());
    for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
        const QString nit = w->dw_1->getItem(r, "nit").toString().trimmed();
        const double cierre = w->dw_1->getItem(r, "saldo").toDouble();
        EXPECT_DOUBLE_EQ(cierre, saldoIndependiente(empresa(), "C", nit, 202407).toDouble())
            << qPrintable(nit);
        // The range starts in January 2024 and the demo books hold no earlier balance, so the
        // opening is zero.
        EXPECT_DOUBLE_EQ(w->dw_1->getItem(r, "saldo_anterior").toDouble(), 0.0);
        // The next day's opening is the closing.
        EXPECT_DOUBLE_EQ(
            f_saldo_anterior_cxx(empresa(), "C", 1, nit, QDate(2024, 8, 1)).toDouble(), cierre);
        // This variant takes neither side nor ledger, and must agree with the general function
        // called for side C and ledger 1.
        EXPECT_DOUBLE_EQ(f_saldo_anterior_cliente(empresa(), nit, QDate(2024, 8, 1)).toDouble(),
                         cierre);
        EXPECT_DOUBLE_EQ(
            f_saldo_anterior_cxx_periodo(empresa(), "C", nit, 202408, "GTQ", 1).toDouble(),
            cierre);
        // The opening of a later range is the closing before it.
        EXPECT_DOUBLE_EQ(
            f_saldo_anterior_cxx_periodo(empresa(), "C", nit, 202404, "GTQ", 1).toDouble(),
            saldoIndependiente(empresa(), "C", nit, 202403).toDouble());
    }
    EXPECT_EQ(w->title(), "Auxiliar de cuentas por cobrar");
    EXPECT_NE(w->dw_1->describe("t_parametros.text").indexOf("De Enero de 2024 a Julio de 2024"), -1)
        << qPrintable(w->dw_1->describe("t_parametros.text"));
}

TEST_F(Cuentas, ADoubleClickOpensThatCustomersStatementWithoutItsFormAndWithItsLedger) {
    // The range starts in March so that the statement has earlier months to carry into its opening
    // balance.
    auto* w = abrirCon("wr_auxiliar_cxx", "C",
                       {{"periodo_inicio", Value(periodo(3))},
                        {"periodo_final", Value(periodo(7))},
                        {"ceros", Value("S")},
                        {"cxx", Value(1)}});
    ASSERT_GE(w->dw_1->rowCount(), 1);
    const QString nit = w->dw_1->getItem(1, "nit").toString().trimmed();
    const double cierre = w->dw_1->getItem(1, "saldo").toDouble();
    // No handler for the form: a form shown would fail the test.
    w->dw_1->setRow(1);
    // The drill-down hands the row's NIT and the ledger's own parameters to the statement through
    // the message. The check after it runs before the posted work, so the new window must have
    // taken them during the opening itself.
    ASSERT_EQ(w->wf_drilldown(), 1);
    // Taken once: a later open finds nothing handed over.
    EXPECT_TRUE(rt::message().powerObjectParm.isNull());
    rt::test::processPosted();
    // The drill-down returns a result code and not the window, so the statement is looked up among
    // the open windows by its class name.
    wr_reporte_definido* estado = nullptr;
    for (rt::Window* v : rt::openWindows())
        if (v->className() == "wr_edc_cxx_periodo")
            estado = dynamic_cast<wr_reporte_definido*>(v);
    ASSERT_NE(estado, nullptr);
    EXPECT_EQ(estado->tipo(), "C");
    EXPECT_EQ(estado->title(), "Estado de cuenta de cliente");
    ASSERT_GE(estado->dw_1->rowCount(), 1);
    // Opening plus charges less payments is the ledger's closing; the running balance too.
    const double final = suma(estado->dw_1, "saldo_anterior") + suma(estado->dw_1, "cargos") -
                         suma(estado->dw_1, "abonos");
    // An opening of 200 with charges of 300 and payments of 100 must close at 400, the figure the
    // ledger row showed.
    EXPECT_NEAR(final, cierre, 0.001);
    EXPECT_NEAR(estado->dw_1->getItem(estado->dw_1->rowCount(), "saldo").toDouble(), cierre, 0.001);
    // March is the first month of the range, so the opening is the balance up to period 202402.
    EXPECT_NEAR(estado->dw_1->getItem(1, "saldo_anterior").toDouble(),
                saldoIndependiente(empresa(), "C", nit, 202402).toDouble(), 0.001);
}

TEST_F(Cuentas, TheSecondLedgerIsHandedOverToo) {
    // A charge in ledger 2 only: the drill-down of ledger 2 must not show ledger 1's rows.
    strdef_parametros h;
    const QString nit = nitsDeClientes().value(0);
    // The order is fixed: first period, last period, NIT, kind and ledger. The kind is given in
    // lower case on purpose, since the window must report it as "C".
    h.valores = {Value(periodo(1)), Value(periodo(7)), Value(nit), Value("c"), Value("2")};
    rt::message().powerObjectParm = rt::PowerObject(h);
    // No handler for the form: a form shown would fail the test.
    auto* w = dynamic_cast<wr_reporte_definido*>(abrir("wr_edc_cxx_periodo"));
    rt::test::processPosted();
    EXPECT_EQ(w->tipo(), "C");
    EXPECT_EQ(w->dw_1->rowCount(), 0); // the demo books apply nothing in ledger 2
    // A later retrieval of that window runs again with what was handed over, without a form.
    w->dw_1->triggerEvent(QStringLiteral("ue_recuperar"));
    rt::test::processPosted();
    EXPECT_EQ(w->dw_1->rowCount(), 0) << "the handed-over ledger was 2";
    // Four entries: another window keeps its own values, so its ledger is the first.
    h.valores.removeLast();
    // The first window took the object out of the message, so it has to be put there again for the
    // second one.
    rt::message().powerObjectParm = rt::PowerObject(h);
    auto* w1 = dynamic_cast<wr_reporte_definido*>(abrir("wr_edc_cxx_periodo"));
    rt::test::processPosted();
    EXPECT_GT(w1->dw_1->rowCount(), 0) << "a new window's ledger is 1";
}

// One text left in the message, with the kind and title the ledger must derive from it; the name
// serves the test name alone.
struct Tipo {
    const char* nombre;
    const char* apertura;
    const char* tipo;
    const char* titulo;
};
class TipoDelAuxiliar : public Cuentas, public ::testing::WithParamInterface<Tipo> {};

TEST_P(TipoDelAuxiliar, AnyOtherTextIsSuppliers) {
    // Cancelling is enough here, because the kind and the title are settled without retrieving
    // rows.
    responses.on("wp_basica", [](rt::Window* f) { dynamic_cast<wp_basica*>(f)->pb_cancelar_clicked(); });
    rt::message().stringParm = QString::fromUtf8(GetParam().apertura);
    // The table's text is a C string and would give an empty QString, so the null one is assigned
    // separately.
    if (QString(GetParam().nombre) == "nulo")
        rt::message().stringParm = QString();
    auto* w = dynamic_cast<wr_reporte_definido*>(abrir("wr_auxiliar_cxx"));
    rt::test::processPosted();
    EXPECT_EQ(w->tipo(), GetParam().tipo);
    EXPECT_EQ(w->title(), QString::fromUtf8(GetParam().titulo));
}

// Empty and null openings need names of their own, because googletest does not accept an empty
// parameter name.
INSTANTIATE_TEST_SUITE_P(
    Tipos, TipoDelAuxiliar,
    ::testing::Values(Tipo{"C", "C", "C", "Auxiliar de cuentas por cobrar"},
                      Tipo{"c", "c", "C", "Auxiliar de cuentas por cobrar"},
                      Tipo{"P", "P", "P", "Auxiliar de cuentas por pagar"},
                      Tipo{"vacio", "", "P", "Auxiliar de cuentas por pagar"},
                      Tipo{"nulo", "", "P", "Auxiliar de cuentas por pagar"},
                      Tipo{"X", "X", "P", "Auxiliar de cuentas por pagar"}),
    [](const ::testing::TestParamInfo<Tipo>& i) { return std::string(i.param.nombre); });

TEST_F(Cuentas, OnePeriodIsNamedAloneAndZeroBalancesHideOnRequest) {
    auto* w = abrirCon("wr_auxiliar_cxx", "C",
                       {{"periodo_inicio", Value(periodo(7))},
                        {"periodo_final", Value(periodo(7))},
                        {"ceros", Value("N")},
                        {"cxx", Value(1)}});
    // A range reads "De Enero de 2024 a Julio de 2024", a single period just "Julio de 2024". The
    // search for "De " is case-sensitive, so the small "de" inside the month's name does not
    // count.
    const QString sub = w->dw_1->describe("t_parametros.text");
    EXPECT_NE(sub.indexOf("Julio de 2024"), -1) << qPrintable(sub);
    EXPECT_EQ(sub.indexOf("De "), -1) << qPrintable(sub);
    // With "N" a customer whose balance is zero must be missing, so a zero in the rows left is a
    // failure.
    for (long r = 1; r <= w->dw_1->rowCount(); ++r)
        EXPECT_NE(w->dw_1->getItem(r, "saldo").toDouble(), 0.0);
}

TEST_F(Cuentas, AnUnknownOrBlankNitGivesNoRowsAndNoCrash) {
    // The values arrive through the message as in a drill-down, so no form can reject them first
    // and the query itself has to cope with blanks and unknown numbers.
    for (const char* nit : {"999999-9", "", "  ", "cf"}) {
        strdef_parametros h;
        h.valores = {Value(periodo(1)), Value(periodo(7)), Value(nit), Value("C"), Value("1")};
        rt::message().powerObjectParm = rt::PowerObject(h);
        auto* w = dynamic_cast<wr_reporte_definido*>(abrir("wr_edc_cxx_periodo"));
        rt::test::processPosted();
        EXPECT_EQ(w->dw_1->rowCount(), 0) << nit;
    }
    // Lower case and blanks read as the register writes the NIT.
    const QString nit = nitsDeClientes().value(0);
    EXPECT_EQ(f_saldo_anterior_cxx(empresa(), "C", 1, " " + nit.toLower() + " ", QDate(2024, 8, 1))
                  .toDouble(),
              f_saldo_anterior_cxx(empresa(), "C", 1, nit, QDate(2024, 8, 1)).toDouble());
}

// --- the bank statement ----------------------------------------------------------------------

class Banco : public Cuentas {
protected:
    // Turns the printed account number into the key that the form expects. The lookup does not
    // filter by company, which the test with another company relies on.
    QString cuenta(const char* numero = "012-0045873-6") {
        return scalar("select id_cuentabancaria from cuentas_bancarias where cuentabancaria = ?",
                      {Value(numero)})
            .toString();
    }
    // Bank statements have no customer or supplier kind, so the message text is left empty.
    wr_reporte_definido* estado(const QString& id, QDate desde, QDate hasta) {
        return abrirCon("wr_estado_de_cuenta_bancos_portrait", "",
                        {{"fecha_inicio", Value(desde)},
                         {"fecha_final", Value(hasta)},
                         {"cuentabancaria", Value(id)}});
    }
};

TEST_F(Banco, ClosingIsTheLedgerAccountsBalanceAtTheEndDate) {
    auto* w = estado(cuenta(), QDate(2024, 7, 1), QDate(2024, 7, 31));
    ASSERT_GE(w->dw_1->rowCount(), 2);
    EXPECT_EQ(w->dw_1->getItem(1, "descripcion").toString(), "Saldo anterior");
    // The expected balance comes from the posted lines of the ledger account behind this bank
    // account, from the beginning of the books up to and including the end date. Documents whose
    // state is not '1' are left out.
    const double libro =
        scalar("select coalesce(sum(d.cantidad), 0) from detalles_de_diario d "
               "join documentos_contables dc on dc.id_documento_contable = d.idf_documento_contable "
               "join cuentas_contables c on c.id_cuenta_contable = d.idf_cuenta_contable "
               "where dc.idf_empresa = ? and c.cuenta = '110102001' and dc.fecha <= '2024-07-31' "
               "and dc.estado_del_documento = '1'",
               {Value(empresa())})
            .toDouble();
    const long n = w->dw_1->rowCount();
    EXPECT_NEAR(w->dw_1->getItem(n, "saldo").toDouble(), libro, 0.001);
    // Opening plus deposits less withdrawals.
    const double apertura = w->dw_1->getItem(1, "valor").toDouble() *
                            w->dw_1->getItem(1, "signo").toDouble();
    // suma also reads row 1, so the equation holds while the opening row adds nothing to deposits
    // or withdrawals; its amount enters through valor times signo alone.
    EXPECT_NEAR(apertura + suma(w->dw_1, "depositos") - suma(w->dw_1, "retiros"), libro, 0.001);
    // Movements start at row 2. Their amounts are stored without sign, so a withdrawal must show
    // up as a positive valor.
    for (long r = 2; r <= n; ++r) {
        EXPECT_GE(w->dw_1->getItem(r, "valor").toDouble(), 0.0);
        EXPECT_TRUE(w->dw_1->getItem(r, "fecha").toDate() >= QDate(2024, 7, 1));
    }
    // Unlike f_saldo_anterior_cxx, which stops before the date it is given, this function counts
    // the movements of that day.
    EXPECT_NEAR(f_saldo_cuenta_bancaria(cuenta(), QDate(2024, 7, 31)).toDouble(), libro, 0.001);
}

// An initial balance and the opening row it must produce, with the amount and its sign held apart.
struct Apertura {
    const char* nombre;
    double inicial;
    double valor;
    int signo;
};
class AperturaDelBanco : public Banco, public ::testing::WithParamInterface<Apertura> {};

TEST_P(AperturaDelBanco, OpeningRowIsUnsignedWithItsSignApart) {
    // An initial balance on the day of the start: the opening is the day before's balance, so
    // only the initial balance counts.
    ASSERT_EQ(tr().execute("update cuentas_bancarias set saldo_inicial = ?, fecha_saldo_inicial "
                           "= '2024-03-01' where id_cuentabancaria = ?",
                           {Value(rt::Decimal::fromDouble(GetParam().inicial)), Value(cuenta())}),
              0);
    auto* w = estado(cuenta(), QDate(2024, 3, 1), QDate(2024, 3, 31));
    ASSERT_GE(w->dw_1->rowCount(), 1);
    EXPECT_EQ(w->dw_1->getItem(1, "documento").toString(), "SALDO");
    EXPECT_EQ(w->dw_1->getItem(1, "fecha").toDate(), QDate(2024, 3, 1));
    // An initial balance of -1500.00 is shown as a valor of 1500.00 with signo -1.
    EXPECT_DOUBLE_EQ(w->dw_1->getItem(1, "valor").toDouble(), GetParam().valor);
    EXPECT_EQ(w->dw_1->getItem(1, "signo").toLongLong(), GetParam().signo);
    // The date asked for lies before the date of the initial balance, and the function still
    // answers with that balance.
    EXPECT_DOUBLE_EQ(f_saldo_cuenta_bancaria(cuenta(), QDate(2024, 2, 29)).toDouble(),
                     GetParam().inicial);
}

// Zero is grouped with the positive balances and takes signo 1, so multiplying the two columns
// stays valid in the three cases.
INSTANTIATE_TEST_SUITE_P(Aperturas, AperturaDelBanco,
                         ::testing::Values(Apertura{"positivo", 1500.75, 1500.75, 1},
                                           Apertura{"negativo", -1500.00, 1500.00, -1},
                                           Apertura{"cero", 0, 0, 1}),
                         [](const ::testing::TestParamInfo<Apertura>& i) {
                             return std::string(i.param.nombre);
                         });

TEST_F(Banco, AnAccountOfAnotherCompanyShowsNothing) {
    const QString id = cuenta();
    // The key found above belongs to an account that exists, so empty rows can come only from the
    // report's own company filter.
    gs_id_empresa = QStringLiteral("otra");
    auto* w = estado(id, QDate(2024, 7, 1), QDate(2024, 7, 31));
    EXPECT_EQ(w->dw_1->rowCount(), 0);
}

} // namespace

namespace {

// --- statements by dates ---------------------------------------------------------------------

TEST_F(Cuentas, EveryStatementOfACustomerClosesAtTheLedgersBalance) {
    const QString nit = nitsDeClientes().value(0);
    const double libro = saldoIndependiente(empresa(), "C", nit, 202407).toDouble();
    // The variable is named after March but holds the balance up to February, which is what a
    // statement starting on 1 March must open with.
    const double marzo = saldoIndependiente(empresa(), "C", nit, 202402).toDouble();
    const Value desde(QDate(2024, 3, 1)), hasta(QDate(2024, 7, 31));
    struct Caso {
        const char* clase;
        std::map<QString, Value> valores;
    };
    // The layouts do not ask the same questions: one wants the ledger, one the currency, and two
    // neither, so each case brings its own set of form values.
    for (const Caso& c :
         {Caso{"wr_edc_cxx_v2_2columnasv2",
               {{"nit", Value(nit)}, {"fecha_inicio", desde}, {"fecha_final", hasta},
                {"cxx", Value(1)}}},
          Caso{"wr_edc_cxx_v2_2columnas",
               {{"nit", Value(nit)}, {"fecha_inicio", desde}, {"fecha_final", hasta}}},
          Caso{"wr_edc_cxx_v2_1moneda",
               {{"nit", Value(nit)}, {"fecha_inicio", desde}, {"fecha_final", hasta},
                {"moneda", Value("GTQ")}}},
          Caso{"wr_estado_de_cuenta_de_cliente",
               {{"nit", Value(nit)}, {"fecha_inicio", desde}, {"fecha_final", hasta}}}}) {
        SCOPED_TRACE(c.clase);
        auto* w = abrirCon(c.clase, "C", c.valores);
        ASSERT_GE(w->dw_1->rowCount(), 2);
        EXPECT_EQ(w->dw_1->getItem(1, "descripcion_del_documento").toString(), "Saldo anterior");
        EXPECT_EQ(w->dw_1->getItem(1, "fecha").toDate(), QDate(2024, 3, 1));
        // The opening may stand in the charges or in the credits, and the difference gives its
        // signed value either way.
        const double apertura =
            w->dw_1->getItem(1, "cargos").toDouble() - w->dw_1->getItem(1, "abonos").toDouble();
        EXPECT_NEAR(apertura, marzo, 0.001);
        // Row 1 takes part in both sums, so this is opening plus charges less credits and must
        // equal the closing without adding the opening again.
        EXPECT_NEAR(suma(w->dw_1, "cargos") - suma(w->dw_1, "abonos"), libro, 0.001);
        EXPECT_NEAR(w->dw_1->getItem(w->dw_1->rowCount(), "saldo").toDouble(), libro, 0.001);
        EXPECT_EQ(w->title(), "Estado de cuenta de cliente");
    }
}

// The first supplier statement and the one-column statements close where the two-column
// statement of the same kind does, with their own titles; the supplier statement ignores a
// stale kind and the one-column one takes any text but "C" as suppliers.
TEST_F(Cuentas, TheOlderStatementsCloseWhereTheTwoColumnOneDoes) {
    const Value desde(QDate(2024, 3, 1)), hasta(QDate(2024, 7, 31));
    struct Caso {
        const char* clase;
        const char* tipo;    // what the menu left in the message
        const char* lado;    // the kind the statement shows
        const char* titulo;
    };
    for (const Caso& c :
         {Caso{"wr_estado_de_cuenta_de_proveedor", "C", "P", "Estado de cuenta de proveedor"},
          Caso{"wr_estadodecuenta_cxx_v2_solo_doctos", "P", "P", "Estado de cuenta de proveedor"},
          Caso{"wr_estadodecuenta_cxx_v2_solo_doctos", "c", "C", "Estado de cuenta de cliente"},
          Caso{"wr_estadodecuenta_cxx_v2_solo_doctos", "x", "P", "Estado de cuenta de proveedor"}}) {
        SCOPED_TRACE(std::string(c.clase) + " " + c.tipo);
        // The NIT is chosen by the side the statement should show, not by the text in the message.
        // With a stale "C" on the supplier statement, a window that obeyed the message would look
        // for this supplier among the customers.
        const QString nit =
            scalar("select first 1 nit from v_movimientos_cxx where idf_empresa = ? and lado = ? "
                   "and cxx = '1' order by nit",
                   {Value(empresa()), Value(c.lado)})
                .toString()
                .trimmed();
        ASSERT_FALSE(nit.isEmpty());
        const std::map<QString, Value> valores = {
            {"nit", Value(nit)}, {"fecha_inicio", desde}, {"fecha_final", hasta}};
        // The reference is opened with the correct side, so its closing can be compared even where
        // the statement under test gets a misleading kind.
        auto* dos = abrirCon("wr_edc_cxx_v2_2columnas", c.lado, valores);
        ASSERT_GE(dos->dw_1->rowCount(), 2);
        const double cierre = dos->dw_1->getItem(dos->dw_1->rowCount(), "saldo").toDouble();
        auto* w = abrirCon(c.clase, c.tipo, valores);
        ASSERT_EQ(w->dw_1->rowCount(), dos->dw_1->rowCount());
        EXPECT_EQ(w->title(), c.titulo);
        EXPECT_EQ(w->dw_1->getItem(1, "descripcion_del_documento").toString(), "Saldo anterior");
        EXPECT_NEAR(w->dw_1->getItem(w->dw_1->rowCount(), "saldo").toDouble(), cierre, 0.001);
        // The one-column layouts carry signed amounts in "monto"; the supplier statement still has
        // separate charges and credits.
        const double neto = QString(c.clase).endsWith("solo_doctos")
                                ? suma(w->dw_1, "monto")
                                : suma(w->dw_1, "cargos") - suma(w->dw_1, "abonos");
        EXPECT_NEAR(neto, cierre, 0.001);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// In the matrix of operations each NIT's charges less credits over the range are the change of
// its balance, for either side.
TEST_F(Cuentas, TheOperationsMatrixMovesEachBalance) {
    for (const char* lado : {"C", "P"}) {
        SCOPED_TRACE(lado);
        auto* w = abrirCon("wrc_provclie_vrs_meses_carabon", lado,
                           {{"periodo_inicio", Value(periodo(3))},
                            {"periodo_final", Value(periodo(7))}});
        ASSERT_GT(w->dw_1->rowCount(), 0);
        std::map<QString, double> neto;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
            const QString col = w->dw_1->getItem(r, "periodo").toString().trimmed();
            // The column heading starts with the period number, so "202403 Cargos" gives 202403.
            // March to July is the range asked for.
            const int mes = col.left(6).toInt();
            EXPECT_TRUE(mes >= 202403 && mes <= 202407) << qPrintable(col);
            // Credits must be stored as negative amounts and charges must not, which lets the loop
            // add both kinds straight into one net per NIT.
            EXPECT_EQ(w->dw_1->getItem(r, "monto").toDouble() < 0, col.endsWith("Abonos"));
            neto[w->dw_1->getItem(r, "nit").toString().trimmed()] +=
                w->dw_1->getItem(r, "monto").toDouble();
        }
        for (const auto& [nit, x] : neto)
            EXPECT_NEAR(x,
                        saldoIndependiente(empresa(), lado, nit, 202407).toDouble() -
                            saldoIndependiente(empresa(), lado, nit, 202402).toDouble(),
                        0.001)
                << qPrintable(nit);
        EXPECT_EQ(w->title(), lado == QString("C")
                                  ? "Matriz de operaciones. Cargos y abonos. Cliente vrs periodo"
                                  : "Matriz de operaciones. Cargos y abonos. Proveedor vrs periodo");
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Each row of the matrix is a counterpart's charges or credits of one month of the range, the
// sums of v_movimientos_cxx's terms of ledger 1. Beside the demo books: an invoice of the month
// before the range paid in the range (a customer with only credits there, and no register
// entry), an invoice paid the month after its own, a voided payment, and a voided invoice
// with a payment.
TEST_F(Cuentas, TheOperationsMatrixRowsAreTheMovementsOfEachMonth) {
    // The assertion returns from this lambda and not from the test, so after a failed insert the
    // test goes on and is still reported as failed.
    auto ejecutar = [](const QString& sql, const QList<Value>& p) {
        tr().execute(sql, p);
        ASSERT_EQ(tr().sqlCode(), 0) << qPrintable(tr().sqlErrText());
    };
    // Documents and applications draw from the same counter, which keeps their keys apart without
    // looking into the tables.
    int n = 0;
    // Inserts a document dated the 15th of the month and returns its key for use in aplicar. The
    // select finds the document type by its abbreviation within the company; state "1" is the
    // default and "2" makes it voided.
    auto documento = [&](const char* tipo, int mes, const char* nit, double valor,
                         const char* estado = "1") {
        const QString id = QStringLiteral("MX-%1").arg(++n);
        ejecutar("insert into documentos_contables (id_documento_contable, idf_documento, "
                 "idf_periodo_mensual, fecha, serie, numero, nit_cxx, idf_moneda, valor, "
                 "estado_del_documento) select ?, id_documento, ?, ?, 'MX', ?, ?, 'GTQ', ?, ? "
                 "from documentos where idf_empresa = ? and abreviatura = ?",
                 {Value(id), Value(periodo(mes)), Value(QDate(2024, mes, 15)),
                  Value(QString::number(n)), Value(nit), Value(rt::Decimal::fromDouble(valor)),
                  Value(estado), Value(empresa()), Value(tipo)});
        return id;
    };
    // Links a payment to the document it pays, in ledger 1. The payment's own period decides the
    // month in which the credit appears.
    auto aplicar = [&](const QString& pago, const QString& base, double cantidad) {
        ejecutar("insert into aplicaciones (id_aplicacion, idf_documento_aplicacion, "
                 "idf_documento_aplicado, cxx, cantidad_aplicacion) values (?, ?, ?, '1', ?)",
                 {Value(QStringLiteral("MXA-%1").arg(++n)), Value(pago), Value(base),
                  Value(rt::Decimal::fromDouble(cantidad))});
    };
    // A paying type is one that is not itself a base document, since a base would count as a new
    // charge. The first by abbreviation makes the choice repeatable.
    const QString pago =
        scalar("select first 1 abreviatura from documentos where idf_empresa = ? and "
               "base_cxx not in ('CB', 'PB') and abreviatura <> 'FV' order by abreviatura",
               {Value(empresa())})
            .toString();
    // documento takes a C string, so this array has to stay alive while its bytes are passed to
    // the calls below.
    const QByteArray p = pago.toUtf8();
    // The invoice of 100 is from October, outside the range, so November must show a credit of -40
    // and no charge. C++ may evaluate the two nested calls in either order; that changes which
    // document gets the lower number and nothing else.
    aplicar(documento(p, 11, "MX-SOLO-ABONOS", 40), documento("FV", 10, "MX-SOLO-ABONOS", 100), 40);
    const QString factura = documento("FV", 11, "MX-CLIENTE", 300);
    // Of the two December payments on this invoice the one of 50 is voided, so the credit expected
    // is -120 and not -170.
    aplicar(documento(p, 12, "MX-CLIENTE", 120), factura, 120);
    aplicar(documento(p, 12, "MX-CLIENTE", 50, "2"), factura, 50);
    // The voided invoice brings no charge, but its valid payment still counts, leaving a credit of
    // -70 by itself.
    aplicar(documento(p, 12, "MX-ANULADA", 70), documento("FV", 11, "MX-ANULADA", 70, "2"), 70);

    for (const char* lado : {"C", "P"}) {
        SCOPED_TRACE(lado);
        auto* w = abrirCon(
            "wrc_provclie_vrs_meses_carabon", lado,
            {{"periodo_inicio", Value(periodo(11))}, {"periodo_final", Value(periodo(12))}});
        // Both maps use the NIT and the column heading as their key, so the report's rows and the
        // view's movements can be compared whatever order they come in.
        std::map<std::pair<QString, QString>, double> filas, esperadas;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            filas[{w->dw_1->getItem(r, "nit").toString().trimmed(),
                   w->dw_1->getItem(r, "periodo").toString().trimmed()}] +=
                w->dw_1->getItem(r, "monto").toDouble();
        rt::Cursor c(tr(), "select nit, numero_de_periodo, cargo, abono from v_movimientos_cxx "
                           "where idf_empresa = ? and lado = ? and cxx = '1' and "
                           "numero_de_periodo between 202411 and 202412");
        ASSERT_EQ(c.open({Value(empresa()), Value(lado)}), 0);
        std::vector<Value> f;
        while (c.fetch(f) == 0) {
            const QString nit = f[0].toString().trimmed(), mes = f[1].toString();
            // A movement with a zero amount must not create an expected entry, because the report
            // has no row to match it.
            if (f[2].toDouble() != 0)
                esperadas[{nit, mes + " Cargos"}] += f[2].toDouble();
            if (f[3].toDouble() != 0)
                esperadas[{nit, mes + " Abonos"}] -= f[3].toDouble();
        }
        c.close();
        ASSERT_FALSE(esperadas.empty());
        // Equal sizes plus the search for each expected key below prove that the report has
        // neither a missing nor an extra combination.
        EXPECT_EQ(filas.size(), esperadas.size());
        for (const auto& [clave, monto] : esperadas) {
            const auto it = filas.find(clave);
            ASSERT_NE(it, filas.end()) << qPrintable(clave.first + " " + clave.second);
            EXPECT_NEAR(it->second, monto, 0.001) << qPrintable(clave.first + " " + clave.second);
        }
        if (lado == QString("C")) {
            // count is used because reading with square brackets would add the entry whose absence
            // is being tested.
            EXPECT_EQ(esperadas.count({"MX-SOLO-ABONOS", "202411 Abonos"}), 1u);
            EXPECT_EQ(esperadas.count({"MX-SOLO-ABONOS", "202411 Cargos"}), 0u);
            // The extra parentheses are needed: square brackets and braces do not protect the
            // comma of the key from being read as a macro argument separator.
            EXPECT_NEAR((esperadas[{"MX-CLIENTE", "202412 Abonos"}]), -120, 0.001);
            EXPECT_EQ(esperadas.count({"MX-ANULADA", "202411 Cargos"}), 0u);
            EXPECT_NEAR((esperadas[{"MX-ANULADA", "202412 Abonos"}]), -70, 0.001);
            // This NIT is in no register, so the row must appear with an empty name instead of
            // being lost in a join.
            for (long r = 1; r <= w->dw_1->rowCount(); ++r)
                if (w->dw_1->getItem(r, "nit").toString().trimmed() == "MX-SOLO-ABONOS")
                    EXPECT_EQ(w->dw_1->getItem(r, "razon_social").toString().trimmed(), "");
        }
    }
}

// The matrix over the months read is wider than its legal landscape page: in PDF its periods
// continue on the pages across, and every figure of its totals line is printed.
TEST_F(Cuentas, TheOperationsMatrixPrintsEveryPeriod) {
    auto* w =
        abrirCon("wrc_provclie_vrs_meses_carabon", "C",
                 {{"periodo_inicio", Value(periodo(1))}, {"periodo_final", Value(periodo(7))}});
    rt::CrosstabLayout* xt = w->dw_1->crosstab();
    ASSERT_NE(xt, nullptr);
    // Seven months with up to two columns each give at most fourteen; twelve is enough to make the
    // matrix wider than a page.
    ASSERT_GE(xt->crosstab().columnCount(), 12);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("matriz.pdf");
    ASSERT_EQ(w->dw_1->saveAs(pdf, rt::SaveAsType::PDF), 1);
    QProcess p;
    // This needs the external pdftotext program. The option keeps the printed arrangement and the
    // final "-" sends the text to standard output.
    p.start("pdftotext", {"-layout", pdf, "-"});
    // The wait also fails when the program could not be started, so a machine without it fails
    // here and not on empty text.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends each page with a form feed, which would leave an empty last piece; skipping
    // empty parts makes the count equal the number of pages.
    const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
    EXPECT_GE(pages.size(), 2);
    EXPECT_EQ(w->dw_1->pageCount(), pages.size());
    // The last line of the crosstab is its totals line, as laid out in the data window; the loop
    // then looks for these same texts in the PDF.
    const QStringList totals = xt->lineTexts(xt->lineCount() - 1);
    ASSERT_EQ(totals.size(), xt->crosstab().columnCount() + 3); // NIT, name, columns, total
    // The first two entries are the NIT and name cells, which carry no figure. A period without a
    // total may be blank and is then not looked for.
    for (const QString& t : totals.mid(2))
        EXPECT_TRUE(t.isEmpty() || text.contains(t)) << qPrintable(t);
    EXPECT_TRUE(pages.last().contains(totals.last())) << "the grand total on the last page";
}

TEST_F(Cuentas, EveryCustomersStatementAndTheAgesAddUpToTheLedger) {
    double libro = 0;
    // The report covers the customers together, so the balance to reach is the sum of their
    // separate balances.
    for (const QString& nit : nitsDeClientes())
        libro += saldoIndependiente(empresa(), "C", nit, 202407).toDouble();
    auto* todos = abrirCon("wr_edc_cxx_todos", "C",
                           {{"fecha_inicio", Value(QDate(2024, 1, 1))},
                            {"fecha_final", Value(QDate(2024, 7, 31))}});
    EXPECT_EQ(todos->title(), "Estado de cuenta de varios clientes");
    // The range begins in January, with no balance brought forward, so charges less credits is the
    // whole amount owed.
    EXPECT_NEAR(suma(todos->dw_1, "cargos") - suma(todos->dw_1, "abonos"), libro, 0.001);
    auto* edades = abrirCon("wr_auxiliar_cxx_det_fecha_venc", "c",
                            {{"periodo_inicio", Value(periodo(1))},
                             {"periodo_final", Value(periodo(7))}});
    EXPECT_EQ(edades->tipo(), "C");
    ASSERT_GE(edades->dw_1->rowCount(), 1);
    EXPECT_NEAR(suma(edades->dw_1, "saldo"), libro, 0.001);
    // The four age columns must share out the balance completely, with no document left out or
    // counted twice.
    EXPECT_NEAR(suma(edades->dw_1, "a_30") + suma(edades->dw_1, "a_60") +
                    suma(edades->dw_1, "a_90") + suma(edades->dw_1, "mas_de_90"),
                libro, 0.001);
    for (long r = 1; r <= edades->dw_1->rowCount(); ++r) {
        const long long dias = edades->dw_1->getItem(r, "dias").toLongLong();
        // The upper limits belong to the lower bracket: 30 days is still a_30, 31 goes to a_60, 90
        // to a_90 and 91 to mas_de_90.
        const char* tramo = dias <= 30 ? "a_30" : dias <= 60 ? "a_60" : dias <= 90 ? "a_90"
                                                                                  : "mas_de_90";
        // The bracket must hold the row's full balance. Together with the totals above, this shows
        // that the other brackets add nothing overall.
        EXPECT_EQ(edades->dw_1->getItem(r, tramo).toDouble(),
                  edades->dw_1->getItem(r, "saldo").toDouble());
        // Age is counted from the row's date to the end of the last period, so a row dated 1 July
        // is 30 days old on 31 July.
        EXPECT_EQ(dias, edades->dw_1->getItem(r, "fecha").toDate().daysTo(QDate(2024, 7, 31)));
    }
}

// Same shape as the ledger's cases, but here the expected kind is the text exactly as it came.
struct Tipo2 {
    const char* nombre;
    const char* apertura;
    const char* tipo;
    const char* titulo;
};
class TipoDelEstado : public Cuentas, public ::testing::WithParamInterface<Tipo2> {};

// The statements by dates keep the kind as it comes: another text keeps the designed title.
TEST_P(TipoDelEstado, KindIsKeptAsGiven) {
    QString forma;
    responses.on("wp_basica", [&](rt::Window* f) {
        // The title is copied inside the handler, because the form is closed by the time the test
        // compares it.
        forma = f->title();
        dynamic_cast<wp_basica*>(f)->pb_cancelar_clicked();
    });
    rt::message().stringParm = QString::fromUtf8(GetParam().apertura);
    auto* w = dynamic_cast<wr_reporte_definido*>(abrir("wr_edc_cxx_v2_2columnasv2"));
    rt::test::processPosted();
    EXPECT_EQ(w->tipo(), GetParam().tipo);
    EXPECT_EQ(w->title(), QString::fromUtf8(GetParam().titulo));
    const bool conocido = QString(GetParam().tipo) == "C" || QString(GetParam().tipo) == "P";
    // The form puts the report's title between quotes for a known kind. With another kind the
    // quotes stay empty, although the window itself shows its designed title.
    EXPECT_EQ(forma, conocido ? "Reporte '" + w->title() + "'" : QString("Reporte ''"));
}

// A lower-case "c" stays as it is and does not count as customers, unlike in wr_auxiliar_cxx,
// which turns it into "C".
INSTANTIATE_TEST_SUITE_P(
    Tipos, TipoDelEstado,
    ::testing::Values(Tipo2{"C", "C", "C", "Estado de cuenta de cliente"},
                      Tipo2{"P", "P", "P", "Estado de cuenta de proveedor"},
                      Tipo2{"c", "c", "c", "Estado de cuenta"},
                      Tipo2{"vacio", "", "", "Estado de cuenta"},
                      Tipo2{"X", "X", "X", "Estado de cuenta"}),
    [](const ::testing::TestParamInfo<Tipo2>& i) { return std::string(i.param.nombre); });

} // namespace

namespace {

// A balance before the start date, with the way the two-column and the one-currency layouts must
// show it in their opening row.
struct Saldo {
    const char* nombre;
    double saldo;
    double cargos2, abonos2;       // two columns: positive in the charges, else negated
    double valor1, cargos1, signo1; // one currency: as it comes, signo 1
};
class AperturaDelEstado : public Cuentas, public ::testing::WithParamInterface<Saldo> {};

TEST_P(AperturaDelEstado, OpeningRowPerLayout) {
    const Saldo& c = GetParam();
    const QString nit = QStringLiteral("1500750-1");
    // A balance of zero needs no document: this NIT then has nothing in the books, and the opening
    // row must still appear.
    if (c.saldo != 0) {
        // One base document before the start carries the whole balance (in an open month).
        ASSERT_EQ(tr().execute(
                      "insert into documentos_contables (id_documento_contable, idf_empresa, "
                      "idf_documento, idf_periodo_mensual, fecha, nit_cxx, valor, idf_moneda) "
                      "select first 1 'prueba-apertura', dc.idf_empresa, dc.idf_documento, "
                      "dc.idf_periodo_mensual, dc.fecha, ?, ?, dc.idf_moneda "
                      "from v_movimientos_cxx m join documentos_contables dc on "
                      "dc.id_documento_contable = m.id_documento_contable "
                      "join periodos_mensuales pm on pm.id_periodo_mensual = dc.idf_periodo_mensual "
                      "where m.idf_empresa = ? and m.lado = 'C' and m.cargo > 0 and "
                      "pm.periodo_abierto = 'S' and m.cxx = '1' order by dc.fecha desc",
                      {Value(nit), Value(rt::Decimal::fromDouble(c.saldo)), Value(empresa())}),
                  0)
            << qPrintable(tr().sqlErrText());
    }
    // The inserted document copies its date from an existing charge, so the date is read back
    // instead of being assumed. The zero case can use any day, as this NIT has no movements.
    const QDate dia = c.saldo != 0 ? scalar("select fecha from documentos_contables where "
                                            "id_documento_contable = 'prueba-apertura'")
                                         .toDate()
                                   : QDate(2024, 3, 1);
    // The range is the single day after the document, which leaves the document to the opening
    // balance and no movement in the range.
    const Value desde(dia.addDays(1)), hasta(dia.addDays(1));
    auto* dos = abrirCon("wr_edc_cxx_v2_2columnasv2", "C",
                         {{"nit", Value(nit)}, {"fecha_inicio", desde}, {"fecha_final", hasta},
                          {"cxx", Value(1)}});
    // The opening row stands alone, so the values below cannot come from a movement.
    ASSERT_EQ(dos->dw_1->rowCount(), 1);
    // A balance of -1500.75 appears here as 0 in the charges and 1500.75 in the credits.
    EXPECT_DOUBLE_EQ(dos->dw_1->getItem(1, "cargos").toDouble(), c.cargos2);
    EXPECT_DOUBLE_EQ(dos->dw_1->getItem(1, "abonos").toDouble(), c.abonos2);
    auto* una = abrirCon("wr_edc_cxx_v2_1moneda", "C",
                         {{"nit", Value(nit)}, {"fecha_inicio", desde}, {"fecha_final", hasta},
                          {"moneda", Value("GTQ")}});
    ASSERT_EQ(una->dw_1->rowCount(), 1);
    // The same -1500.75 stays negative in this layout, in both valor and cargos, with the credits
    // at zero and signo at 1.
    EXPECT_DOUBLE_EQ(una->dw_1->getItem(1, "valor").toDouble(), c.valor1);
    EXPECT_DOUBLE_EQ(una->dw_1->getItem(1, "cargos").toDouble(), c.cargos1);
    EXPECT_DOUBLE_EQ(una->dw_1->getItem(1, "abonos").toDouble(), 0.0);
    EXPECT_EQ(una->dw_1->getItem(1, "signo").toDouble(), c.signo1);
    auto* isr = abrirCon("wr_estado_de_cuenta_de_cliente", "",
                         {{"nit", Value(nit)}, {"fecha_inicio", desde}, {"fecha_final", hasta}});
    ASSERT_EQ(isr->dw_1->rowCount(), 1);
    EXPECT_DOUBLE_EQ(isr->dw_1->getItem(1, "retencion_isr").toDouble(), 0.0);
    // Whatever columns the opening uses, the running balance of row 1 must be the signed balance
    // itself.
    EXPECT_DOUBLE_EQ(isr->dw_1->getItem(1, "saldo").toDouble(), c.saldo);
}

INSTANTIATE_TEST_SUITE_P(
    Saldos, AperturaDelEstado,
    ::testing::Values(Saldo{"positivo", 1500.75, 1500.75, 0, 1500.75, 1500.75, 1},
                      Saldo{"negativo", -1500.75, 0, 1500.75, -1500.75, -1500.75, 1},
                      Saldo{"cero", 0, 0, 0, 0, 0, 1}),
    [](const ::testing::TestParamInfo<Saldo>& i) { return std::string(i.param.nombre); });

} // namespace

namespace {

// --- documents of one counterpart ------------------------------------------------------------

TEST_F(Cuentas, DocumentsOfOneCounterpartByDatesAndByPeriodsAgree) {
    const QString nit = nitsDeClientes().value(0);
    auto* fechas = abrirCon("wr_documentos_un_proveedor", "",
                            {{"fecha_inicio", Value(QDate(2024, 1, 1))},
                             {"fecha_final", Value(QDate(2024, 7, 31))},
                             {"nit", Value(nit.toLower())}});
    // The count accepts the NIT in any of the three columns and does not look at the document's
    // state, so voided documents are expected in the list too.
    const Value cuantos = scalar(
        "select count(*) from documentos_contables where idf_empresa = ? and fecha between "
        "'2024-01-01' and '2024-07-31' and (nit = ? or nit_cxx = ? or nit2_cxx = ?)",
        {Value(empresa()), Value(nit), Value(nit), Value(nit)});
    ASSERT_GT(cuantos.toLongLong(), 0);
    EXPECT_EQ(fechas->dw_1->rowCount(), cuantos.toLongLong());
    auto* periodos = abrirCon("wr_documentos_un_proveedor_periodo", "",
                              {{"periodo_inicio", Value(periodo(1))},
                               {"periodo_final", Value(periodo(7))},
                               {"nit", Value(nit)}});
    // Both ways of choosing must give the same documents, which holds while each document's date
    // lies within its own period from January to July.
    EXPECT_EQ(periodos->dw_1->rowCount(), cuantos.toLongLong());
    EXPECT_NEAR(suma(periodos->dw_1, "valor"), suma(fechas->dw_1, "valor"), 0.001);
    // One period still reads as a range.
    auto* uno = abrirCon("wr_documentos_un_proveedor_periodo", "",
                         {{"periodo_inicio", Value(periodo(7))},
                          {"periodo_final", Value(periodo(7))},
                          {"nit", Value(nit)}});
    EXPECT_NE(uno->dw_1->describe("t_parametros.text").indexOf("De Julio de 2024 a Julio de 2024"),
              -1)
        << qPrintable(uno->dw_1->describe("t_parametros.text"));
}

// A counterpart's documents are found by its NIT on the document, as list 1's or as list 2's,
// each once whichever of them names it, and nothing else of the company is read for them.
TEST_F(Cuentas, DocumentsOfOneCounterpartComeOnceByAnyOfItsNitsAndAloneAreRead) {
    const QString nit = QStringLiteral("FIXT03");
    struct Columnas {
        const char* id;
        const char* nit;
        const char* nit_cxx;
        const char* nit2_cxx;
    };
    // The rows cover the NIT on the document and in list 1, in list 1 alone, in list 2 alone, in
    // all three columns, and in none. The fourth would come up three times if the matches were
    // simply added together; the fifth must stay out.
    const Columnas documentos[] = {{"FXN-1", "FIXT03", "FIXT03", nullptr},
                                   {"FXN-2", "OTRO", "FIXT03", nullptr},
                                   {"FXN-3", nullptr, nullptr, "FIXT03"},
                                   {"FXN-4", "FIXT03", "FIXT03", "FIXT03"},
                                   {"FXN-5", "OTRO", nullptr, "OTRO"}};
    // A missing NIT has to reach the database as a typed null and not as an empty string, since
    // the two are different values in a comparison.
    auto texto = [](const char* v) {
        return v ? Value(QString::fromLatin1(v)) : Value::null(Value::Type::String);
    };
    for (const Columnas& c : documentos) {
        tr().execute("insert into documentos_contables (id_documento_contable, idf_documento, "
                     "idf_periodo_mensual, fecha, numero, nit, nit_cxx, nit2_cxx, valor, "
                     "estado_del_documento) select ?, id_documento, ?, '2024-07-15', ?, ?, ?, "
                     "?, 10, '1' from documentos where idf_empresa = ? and abreviatura = 'FV'",
                     {Value(c.id), Value(periodo(7)), Value(c.id), texto(c.nit), texto(c.nit_cxx),
                      texto(c.nit2_cxx), Value(empresa())});
        ASSERT_EQ(tr().sqlCode(), 0) << qPrintable(tr().sqlErrText());
    }
    // The figure is a running counter, so it is read before and after the report and the
    // difference is the report's share. The second reading comes before other queries on the table
    // for the same reason.
    const long long antes = registrosLeidos(QStringLiteral("DOCUMENTOS_CONTABLES"));
    auto* w = abrirCon("wr_documentos_un_proveedor", "",
                       {{"fecha_inicio", Value(QDate(2024, 7, 1))},
                        {"fecha_final", Value(QDate(2024, 7, 31))},
                        {"nit", Value(nit.toLower())}});
    const long long leidos = registrosLeidos(QStringLiteral("DOCUMENTOS_CONTABLES")) - antes;
    QStringList ids;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r)
        ids << w->dw_1->getItem(r, "id_documento_contable").toString().trimmed();
    // Sorting makes the comparison independent of the order in which the report lists the
    // documents; a duplicate would still show up in the joined text.
    ids.sort();
    EXPECT_EQ(ids.join(','), "FXN-1,FXN-2,FXN-3,FXN-4");
    // Each document at most once per NIT column; the month holds many more.
    EXPECT_GT(leidos, 0);
    EXPECT_LE(leidos, 3 * 4);
    // The bound of 12 proves something only if the month holds more documents than that; otherwise
    // reading the whole month would pass as well.
    EXPECT_GT(scalar("select count(*) from documentos_contables where idf_periodo_mensual = ?",
                     {Value(periodo(7))})
                  .toLongLong(),
              3 * 4);
    auto* periodos = abrirCon("wr_documentos_un_proveedor_periodo", "",
                              {{"periodo_inicio", Value(periodo(7))},
                               {"periodo_final", Value(periodo(7))},
                               {"nit", Value(nit)}});
    EXPECT_EQ(periodos->dw_1->rowCount(), 4);
}

} // namespace

#include "companion/core/preferencias.h"
#include "companion/core/vistas_de_reporte.h"

namespace {

// --- remembered dates and the form's lists ---------------------------------------------------

struct Recordada {
    const char* nombre;
    const char* fecha;  // remembered start date
    bool mesActual;     // the form offers the first of today's month
};
class FechaRecordada : public Cuentas, public ::testing::WithParamInterface<Recordada> {};

TEST_P(FechaRecordada, AStartBefore2000CountsAsUnset) {
    // The statement keeps its values per window: the first form accepts the case's start, the
    // next retrieval's form shows what it offers.
    QDate ofrecida;
    QString lista;
    responses.on("wp_basica", [&](rt::Window* f) {
        auto* forma = dynamic_cast<wp_basica*>(f);
        // An empty text in the table stands for a form whose start date was cleared, so a typed
        // null is set and not an invalid date.
        forma->dw_1->setItem(1, "fecha_inicio",
                             QString(GetParam().fecha).isEmpty()
                                 ? Value::null(Value::Type::Date)
                                 : Value(QDate::fromString(GetParam().fecha, "dd/MM/yyyy")));
        forma->pb_aceptar_clicked();
        // The form stays open when it refuses the missing date, so it is cancelled to let the
        // opening finish.
        if (f->isOpen())
            forma->pb_cancelar_clicked();
    });
    if (QString(GetParam().fecha).isEmpty())
        dialogs.answer("Falta «Fecha inicial»");
    rt::message().stringParm = "C";
    auto* w = dynamic_cast<wr_reporte_definido*>(abrir("wr_edc_cxx_v2_2columnasv2"));
    rt::test::processPosted();
    ASSERT_NE(w, nullptr);
    // From here on the form is only inspected: the handler notes the date it offers and then
    // cancels, so nothing new is accepted.
    responses.on("wp_basica", [&](rt::Window* f) {
        auto* forma = dynamic_cast<wp_basica*>(f);
        ofrecida = forma->dw_1->getItem(1, "fecha_inicio").toDate();
        // The ledger is set to 2 so that the display text read next is the list's entry for that
        // value.
        forma->dw_1->setItem(1, "cxx", Value(2));
        lista = forma->dw_1->store().displayText(1, forma->dw_1->store().columnNumber("cxx"));
        forma->pb_cancelar_clicked();
    });
    w->dw_1->triggerEvent(QStringLiteral("ue_recuperar"));
    rt::test::processPosted();
    const QDate hoy = QDate::currentDate();
    // The limit is inclusive: 15/12/1999 gives way to the first of the current month, while
    // 01/01/2000 is offered again unchanged.
    EXPECT_EQ(ofrecida, GetParam().mesActual ? QDate(hoy.year(), hoy.month(), 1)
                                             : QDate::fromString(GetParam().fecha, "dd/MM/yyyy"));
    // The ledger list shows its slash.
    EXPECT_EQ(lista, "CxP/C 2");
}

INSTANTIATE_TEST_SUITE_P(Fechas, FechaRecordada,
                         ::testing::Values(Recordada{"de_1999", "15/12/1999", true},
                                           Recordada{"de_2000", "01/01/2000", false},
                                           Recordada{"ninguna", "", true}),
                         [](const ::testing::TestParamInfo<Recordada>& i) {
                             return std::string(i.param.nombre);
                         });

// The one-currency statement with the applications: the opening is the balance before the
// start, the closing and the last running balance the balance at the end, and every
// application row stands beneath the base document it applies to; a reversed range is refused.
TEST_F(Cuentas, TheApplicationDetailStatementClosesAtTheBalanceWithEachApplicationUnderItsBase) {
    const Value desde(QDate(2024, 3, 1)), hasta(QDate(2024, 7, 31));
    for (const char* lado : {"P", "C"}) {
        SCOPED_TRACE(lado);
        const QString nit =
            scalar("select first 1 m.nit from v_movimientos_cxx m where m.idf_empresa = ? and "
                   "m.lado = ? and m.cxx = '1' and m.abono <> 0 and m.fecha between ? and ? "
                   "group by m.nit order by count(*) desc",
                   {Value(empresa()), Value(lado), desde, hasta})
                .toString()
                .trimmed();
        ASSERT_FALSE(nit.isEmpty());
        auto* w = abrirCon("wr_estadodecuenta_cxx_v2", lado,
                           {{"nit", Value(nit)}, {"fecha_inicio", desde}, {"fecha_final", hasta},
                            {"moneda", Value("GTQ")}});
        ASSERT_NE(w, nullptr);
        ASSERT_GE(w->dw_1->rowCount(), 3);
        EXPECT_EQ(w->dw_1->getItem(1, "descripcion_del_documento").toString(), "Saldo anterior");
        // This layout keeps the signed opening in the charges, so the comparison does not subtract
        // the credits.
        EXPECT_NEAR(w->dw_1->getItem(1, "cargos").toDouble(),
                    saldoIndependiente(empresa(), lado, nit, 202402).toDouble(), 0.001);
        const double cierre = saldoIndependiente(empresa(), lado, nit, 202407).toDouble();
        EXPECT_NEAR(suma(w->dw_1, "cargos") - suma(w->dw_1, "abonos"), cierre, 0.001);
        EXPECT_NEAR(w->dw_1->getItem(w->dw_1->rowCount(), "saldo").toDouble(), cierre, 0.001);
        // A base of an earlier date has no row of its own; its applications still follow it.
        QString anterior;
        QStringList bases;
        int aplicaciones = 0;
        for (long r = 2; r <= w->dw_1->rowCount(); ++r) {
            const QString id = w->dw_1->getItem(r, "id_documento_contable").toString().trimmed();
            const QString base = w->dw_1->getItem(r, "base").toString().trimmed();
            // A change of base starts a new group, and a base already seen means that its rows
            // were split: the sequence A, A, B, A fails at the fourth row.
            if (base != anterior) {
                EXPECT_FALSE(bases.contains(base)) << qPrintable(base) << " comes back";
                bases << base;
                anterior = base;
            }
            // A row whose own key equals its base is the base document itself. The row above it
            // must belong to another group, or an application would stand before its base;
            // starting at row 2 keeps r - 1 valid.
            if (id == base) {
                EXPECT_NE(w->dw_1->getItem(r - 1, "base").toString().trimmed(), base)
                    << "the base row heads its applications";
                continue;
            }
            ++aplicaciones;
            // The grouping shown must exist in the books: this payment really has to be applied to
            // the base it stands under.
            EXPECT_GT(scalar("select count(*) from aplicaciones where idf_documento_aplicado = ? "
                             "and idf_documento_aplicacion = ?",
                             {Value(base), Value(id)})
                          .toLongLong(),
                      0)
                << qPrintable(id) << " under " << qPrintable(base);
        }
        // Without this check a report that dropped the application rows could pass the loop
        // unnoticed.
        EXPECT_GT(aplicaciones, 0);
        EXPECT_EQ(w->title(), lado == QString("C")
                                  ? "Estado de cuenta de cliente. Detalle de aplicaciones"
                                  : "Estado de cuenta de proveedor. Detalle de aplicaciones");
    }
    dialogs.answer("Fecha inicial");
    // The dates are copied into the handler and exchanged, the end going in as the start. A
    // refused form stays open and is then cancelled, so the opening can finish without rows.
    responses.on("wp_basica", [=](rt::Window* v) {
        auto* f = dynamic_cast<wp_basica*>(v);
        ASSERT_NE(f, nullptr);
        f->dw_1->setItem(1, "nit", Value("CF"));
        f->dw_1->setItem(1, "fecha_inicio", hasta);
        f->dw_1->setItem(1, "fecha_final", desde);
        f->pb_aceptar_clicked();
        if (v->isOpen())
            f->pb_cancelar_clicked();
    });
    // This opening does not go through abrirCon, so the kind has to be set by hand.
    rt::message().stringParm = QStringLiteral("P");
    auto* alReves = dynamic_cast<wr_reporte_definido*>(abrir("wr_estadodecuenta_cxx_v2"));
    rt::test::processPosted();
    ASSERT_NE(alReves, nullptr);
    EXPECT_EQ(alReves->dw_1->rowCount(), 0);
}

// Each month column of the purchase and sales matrices is that month's IVA book total, summed
// here from the documents themselves (credit notes subtracting, voided ones left out); a kind
// left in the message changes nothing.
TEST_F(Cuentas, EachMonthOfTheMatricesIsTheMonthsIvaBook) {
    // The form takes the key of the annual period, which is looked up by company and year.
    const Value ano = scalar("select id_periodo_anual from periodos_anuales where idf_empresa = ? "
                             "and ano = '2024'",
                             {Value(empresa())});
    // The forms belonging to one side of the IVA book, and the one among them that subtracts.
    struct Caso {
        const char* clase;
        const char* formas;
        const char* nota;
        const char* titulo;
    };
    for (const Caso& c :
         {Caso{"wrc_compras_x_proveedor_mes", "'5', '6', '7', '8'", "7",
               "Matriz de compras. Proveedores vrs meses"},
          Caso{"wrc_ventas_x_cliente_mes", "'1', '2', '3', '4'", "2",
               "Matriz de ventas. Clientes vrs meses"}}) {
        SCOPED_TRACE(c.clase);
        // The kind "C" is passed to the purchases matrix as well, so a window that took its side
        // from the message would show the wrong title or amounts.
        auto* w = abrirCon(c.clase, "C", {{"ano", ano}});
        ASSERT_NE(w, nullptr);
        ASSERT_GT(w->dw_1->rowCount(), 0);
        EXPECT_EQ(w->title(), c.titulo);
        // The month is taken from the first two characters of the row's text, so a value starting
        // with "07" adds to month 7.
        std::map<int, double> meses;
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            meses[w->dw_1->getItem(r, "mes").toString().left(2).toInt()] +=
                w->dw_1->getItem(r, "valor").toDouble();
        EXPECT_GE(meses.size(), 6u);
        // The loop also visits periods without rows: the map then gives 0, which must match the 0
        // that coalesce returns for a period with no documents.
        for (int mes = 1; mes <= 13; ++mes) {
            const double libro =
                scalar(QString("select coalesce(sum(iif(forma_que_afecta_iva = '%1', -1, 1) * "
                               "coalesce(valor, 0)), 0) from documentos_contables where "
                               "idf_periodo_mensual = ? and estado_del_documento = '1' and "
                               "forma_que_afecta_iva in (%2)")
                           .arg(c.nota, c.formas),
                       {Value(periodo(mes))})
                    .toDouble();
            EXPECT_NEAR(meses[mes], libro, 0.001) << mes;
        }
    }
}

} // namespace
