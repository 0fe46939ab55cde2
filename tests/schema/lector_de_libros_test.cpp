// The reader of the books (movement totals, stored month-end balances and the lines of the
// months a date range cuts) against a slow path that sums every line of the company.

#include <map>
#include <memory>
#include <tuple>

#include <gtest/gtest.h>

#include <QDate>

#include "runtime/core/decimal.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"
#include "schema_test_support.h"

using namespace schema_test;

namespace {

// Turns an amount into whole cents so that sums compare exactly: 10.25 rescaled to two decimals
// has mantissa 1025.
long long centavos(const rt::Value& v) {
    // SQL sums and outer joins can give NULL, which counts here as zero. An empty result from the
    // rescaling below is also read as 0.
    if (v.isNull())
        return 0;
    const auto d = v.toDecimal().rescaled(2);
    return d ? static_cast<long long>(d->mantissa()) : 0;
}

// Per account: opening, debe, haber, closing, in cents.
using Cifras = std::tuple<long long, long long, long long, long long>;
using PorCuenta = std::map<QString, Cifras>;

// The map iterates in key order, so equal contents give equal text whatever order the rows arrived
// in. Comparing texts instead of maps makes a failure show the differing accounts and figures line
// by line.
QString texto(const PorCuenta& m) {
    QString s;
    for (const auto& [cta, c] : m)
        s += QStringLiteral("%1: %2 %3 %4 %5\n")
                 .arg(cta)
                 .arg(std::get<0>(c))
                 .arg(std::get<1>(c))
                 .arg(std::get<2>(c))
                 .arg(std::get<3>(c));
    return s;
}

// Company L, format "#.##": summary accounts 1..5, posting accounts 101, 102, 103, 201, 301,
// 401, 501; the years 2023 and 2024 of 13 periods each; a journal type and a closing type.
// 102 moves only in 2023 (stored rows and nothing later), 103 only from August 2024 (open
// months), the closing period of each year holds a closing entry and an ordinary one. The
// first half of the books is folded; later changes leave deltas unfolded.
class Lector : public ::testing::Test {
protected:
    // Seeding is costly, so one database serves all tests of a suite. Lector and LectorTabla are
    // separate suites and this runs once for each. Tests share the stored balances, so they call
    // cerrar first to put the months in a known state.
    static void SetUpTestSuite() {
        db_ = std::make_unique<rt::test::TempDatabase>(schemaDir());
        if (db_->isValid())
            sembrar();
    }
    static void TearDownTestSuite() { db_.reset(); }
    // A failed seed would make both the reader and the slow path wrong in the same way, so no test
    // body runs on one.
    void SetUp() override {
        ASSERT_TRUE(db_->isValid()) << qPrintable(db_->error());
        ASSERT_TRUE(sembrado_);
    }
    static rt::Transaction& t() { return db_->transaction(); }

    // Turns a period number, year times 100 plus month, into its id: 202406 gives L-2024-06 and
    // 202313 gives L-2023-13. The two-digit padding must match the ids that sembrar stores.
    static QString periodo(int numero) {
        return QStringLiteral("L-%1-%2").arg(numero / 100).arg(numero % 100, 2, 10, QChar('0'));
    }

    static void ejecutar(const QString& sql, const QList<rt::Value>& p = {}) {
        // A negative result means the statement failed. The failure is recorded without stopping,
        // and clearing the flag makes SetUp reject the tests that follow. This holds for
        // statements run by cerrar too, not just for the seed.
        if (t().execute(sql, p) < 0) {
            ADD_FAILURE() << qPrintable(sql) << "\n" << qPrintable(t().sqlErrText());
            sembrado_ = false;
        }
    }

    static void documento(int numero, int dia, const QString& tipo,
                          const QList<std::tuple<QString, int, int>>& lineas) {
        // The counter gives each document a new id, and its lines add -1, -2 and so on in the
        // order they are passed. The caller must pass balanced lines, because nothing here checks
        // them.
        const QString id = QStringLiteral("L-D%1").arg(++documentos_);
        const int ano = numero / 100, mes = numero % 100;
        // Period 13 has no calendar month, so its documents are dated December 31 and `dia` is
        // ignored. A QDate with month 13 would be invalid. As a result December and period 13
        // share dates, and a range of dates cannot tell them apart by date alone.
        const QDate fecha = mes == 13 ? QDate(ano, 12, 31) : QDate(ano, mes, dia);
        ejecutar("insert into documentos_contables (id_documento_contable, idf_documento, "
                 "idf_periodo_mensual, fecha) values (?, ?, ?, ?)",
                 {id, tipo, periodo(numero), fecha});
        int n = 0;
        for (const auto& [cta, debe, haber] : lineas)
            ejecutar("insert into detalles_de_diario (id_detalle_de_diario, "
                     "idf_documento_contable, idf_cuenta_contable, debe, haber) "
                     "values (?, ?, ?, ?, ?)",
                     {QStringLiteral("%1-%2").arg(id).arg(++n), id, QStringLiteral("L-") + cta,
                      rt::Value(rt::Decimal(debe)), rt::Value(rt::Decimal(haber))});
    }

    static void sembrar() {
        // Set before the first statement, because ejecutar clears it on failure and setting it
        // last would hide that.
        sembrado_ = true;
        ejecutar("insert into empresas (id_empresa, nombre, nit, formato_cuenta, idf_moneda) "
                 "values ('L', 'Lectura', '5829417-1', '#.##', 'GTQ')");
        const QList<std::tuple<QString, QString, int, QString>> cuentas = {
            {"1", "Activo", 1, "T"},     {"101", "Caja", 2, "D"},
            {"102", "Bancos", 2, "D"},   {"103", "Inversiones", 2, "D"},
            {"2", "Pasivo", 1, "T"},     {"201", "Proveedores", 2, "D"},
            {"3", "Patrimonio", 1, "T"}, {"301", "Capital", 2, "D"},
            {"4", "Ingresos", 1, "T"},   {"401", "Ventas", 2, "D"},
            {"5", "Gastos", 1, "T"},     {"501", "Sueldos", 2, "D"}};
        // The account id is the code with the prefix L-, which leer strips again. The
        // classification is the first digit of the code, so 101 and its summary account 1 both get
        // 1.
        for (const auto& [codigo, nombre, nivel, uso] : cuentas)
            ejecutar("insert into cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, "
                     "nombre_de_la_cuenta, nivel_de_la_cuenta, uso_de_la_cuenta, "
                     "clasificacion) values (?, 'L', ?, ?, ?, ?, ?)",
                     {QStringLiteral("L-") + codigo, codigo, nombre, nivel, uso,
                      codigo.left(1).toInt()});
        for (int ano : {2023, 2024}) {
            ejecutar("insert into periodos_anuales (id_periodo_anual, idf_empresa, ano) "
                     "values (?, 'L', ?)",
                     {QStringLiteral("L-%1").arg(ano), QString::number(ano)});
            // The thirteenth period also carries December 31 as its date, in line with what
            // documento uses for it.
            for (int m = 1; m <= 13; ++m)
                ejecutar("insert into periodos_mensuales (id_periodo_mensual, "
                         "idf_periodo_anual, correlativo, mes) values (?, ?, ?, ?)",
                         {periodo(ano * 100 + m), QStringLiteral("L-%1").arg(ano), m,
                          m == 13 ? QDate(ano, 12, 31) : QDate(ano, m, 1)});
        }
        ejecutar("insert into documentos (id_documento, idf_empresa, abreviatura, nombre) "
                 "values ('L-PD', 'L', 'PD', 'Partida')");
        ejecutar("insert into documentos (id_documento, idf_empresa, abreviatura, nombre, "
                 "solo_cierre_y_apertura) values ('L-PCA', 'L', 'PCA', 'Cierre', 'S')");
        for (int ano : {2023, 2024}) {
            // The two years and the months have different amounts, so a figure taken from the
            // wrong month changes the totals. Sales in March are 103 in 2023 and 203 in 2024.
            const int base = ano == 2023 ? 100 : 200;
            int ventas = 0, sueldos = 0;
            for (int m = 1; m <= 12; ++m) {
                const int numero = ano * 100 + m;
                documento(numero, 5, "L-PD", {{"101", base + m, 0}, {"401", 0, base + m}});
                documento(numero, 20, "L-PD", {{"501", 20 + m, 0}, {"101", 0, 20 + m}});
                ventas += base + m;
                sueldos += 20 + m;
                // The single movement of 102. From then on its balance of 50 has to be carried by
                // stored rows or totals, with no later line to bring the account into a result.
                if (ano == 2023 && m == 3)
                    documento(numero, 12, "L-PD", {{"102", 50, 0}, {"301", 0, 50}});
                // These entries give 103 lines in months that no case closes in 2024, so it has no
                // stored balance to start from.
                if (ano == 2024 && m >= 8)
                    documento(numero, 25, "L-PD", {{"103", 10, 0}, {"101", 0, 10}});
                // The position in the loop matters: by now all of 2023, its period 13 included,
                // and January to June 2024 are stored, while July onward is still to come. The
                // reader must therefore combine folded totals with unfolded movements.
                if (ano == 2024 && m == 6)
                    // The first half of the books is folded, as the month closes leave them.
                    ejecutar("execute procedure sp_plegar_movimientos('L', null)");
            }
            const int numero = ano * 100 + 13;
            // An ordinary entry in the closing period. Leaving out the closing must not drop it,
            // so a filter on the period number alone would be caught.
            documento(numero, 31, "L-PD", {{"101", 7, 0}, {"401", 0, 7}});
            ventas += 7;
            // The closing entry reverses the year's sales and salaries and takes the difference to
            // 301. For 2023 sales are 1278 + 7 = 1285 and salaries 318, so 301 is credited 967.
            documento(numero, 31, "L-PCA",
                      {{"401", ventas, 0}, {"501", 0, sueldos}, {"301", 0, ventas - sueldos}});
        }
        // Changes after the fold: an amount, a deleted line pair, a document moved a month on.
        ejecutar("update detalles_de_diario set debe = debe + 3 where id_detalle_de_diario = "
                 "(select min(dd.id_detalle_de_diario) from detalles_de_diario dd "
                 " join documentos_contables dc on dc.id_documento_contable = "
                 " dd.idf_documento_contable where dc.idf_periodo_mensual = 'L-2024-07' "
                 " and dd.debe > 0)");
        // Both updates reach the first July document, the sale of 207, because its line ids sort
        // lowest. Its debit to 101 and its credit to 401 both become 210, so it stays balanced.
        ejecutar("update detalles_de_diario set haber = haber + 3 where id_detalle_de_diario = "
                 "(select min(dd.id_detalle_de_diario) from detalles_de_diario dd "
                 " join documentos_contables dc on dc.id_documento_contable = "
                 " dd.idf_documento_contable where dc.idf_periodo_mensual = 'L-2024-07' "
                 " and dd.haber > 0)");
        // The highest id in September is the entry of day 25, which moved 10 from 101 to 103.
        // Deleting the header takes its lines along through the cascade, leaving 103 without
        // movement that month.
        ejecutar("delete from documentos_contables where id_documento_contable = "
                 "(select max(id_documento_contable) from documentos_contables "
                 " where idf_periodo_mensual = 'L-2024-09')");
        // The first October document is the sale of 210. The statement changes its period and not
        // its date, so readings by period and by date can place it in different months.
        ejecutar("update documentos_contables set idf_periodo_mensual = 'L-2024-11' "
                 "where id_documento_contable = (select min(id_documento_contable) "
                 " from documentos_contables where idf_periodo_mensual = 'L-2024-10')");
        if (!t().commit())
            sembrado_ = false;
    }

    // Every month up to `hasta` closed with its running balances taken from the lines (not
    // from the movement totals); months from `reabrir` on opened again, their rows gone.
    static void cerrar(int hasta, int reabrir = 0) {
        // Starts from no stored balances and all months open, so the result does not depend on
        // which case ran before. With `hasta` at 0 no period qualifies below and everything stays
        // open.
        ejecutar("delete from saldos_mensuales");
        ejecutar("update periodos_mensuales set periodo_abierto = 'S'");
        for (const Row& p : rows(t(),
                                 "select id_periodo_mensual, numero_de_periodo "
                                 "from v_periodos_mensuales where idf_empresa = 'L' "
                                 "and numero_de_periodo <= ? order by numero_de_periodo",
                                 {hasta})) {
            // The balance accumulates all lines up to the month, while debit and credit take just
            // the lines of that month. For 102 the row of June 2024 holds balance 50, debit 0 and
            // credit 0; before March 2023 it has no row at all. The period number is bound three
            // times, after the id, in the order of the placeholders.
            ejecutar("insert into saldos_mensuales (idf_periodo_mensual, idf_cuenta_contable, "
                     "saldo, debe, haber) "
                     "select ?, dd.idf_cuenta_contable, sum(dd.debe - dd.haber), "
                     "sum(iif(v.numero_de_periodo = ?, dd.debe, 0)), "
                     "sum(iif(v.numero_de_periodo = ?, dd.haber, 0)) "
                     "from detalles_de_diario dd join documentos_contables dc "
                     "on dc.id_documento_contable = dd.idf_documento_contable "
                     "join v_periodos_mensuales v on v.id_periodo_mensual = "
                     "dc.idf_periodo_mensual where dc.idf_empresa = 'L' "
                     "and v.numero_de_periodo <= ? group by dd.idf_cuenta_contable",
                     {p[0], p[1], p[1], p[1]});
            ejecutar("update periodos_mensuales set periodo_abierto = 'N' "
                     "where id_periodo_mensual = ?",
                     {p[0]});
        }
        // Reopening runs after all months were closed, so it can only remove from the end.
        // cerrar(202406, 202404) stores January 2023 to June 2024 and then drops April to June,
        // leaving March 2024 as the last stored month.
        if (reabrir > 0) {
            ejecutar("delete from saldos_mensuales where idf_periodo_mensual in (select "
                     "id_periodo_mensual from v_periodos_mensuales where idf_empresa = 'L' "
                     "and numero_de_periodo >= ?)",
                     {reabrir});
            ejecutar("update periodos_mensuales set periodo_abierto = 'S' where "
                     "id_periodo_mensual in (select id_periodo_mensual from "
                     "v_periodos_mensuales where idf_empresa = 'L' and numero_de_periodo >= ?)",
                     {reabrir});
        }
        // Committing makes the new state survive a later rollback. The assertion returns from this
        // helper alone, not from the test that called it.
        ASSERT_TRUE(t().commit());
    }

    // Expects the columns as account id, opening, debit, credit and closing. Dropping two
    // characters turns L-101 into 101. The assignment overwrites, so if an account came twice the
    // last row would win.
    static PorCuenta leer(const QString& sql, const QList<rt::Value>& p) {
        PorCuenta m;
        for (const Row& r : rows(t(), sql, p))
            m[r[0].toString().mid(2)] = {centavos(r[1]), centavos(r[2]), centavos(r[3]),
                                         centavos(r[4])};
        return m;
    }

    // The slow path groups all accounts that have lines, even those whose four figures are zero.
    // It is applied there and not to the reader's result, so the reader itself must leave such
    // accounts out for the texts to match.
    static PorCuenta soloNoCero(const PorCuenta& m) {
        PorCuenta out;
        for (const auto& [cta, c] : m)
            if (std::get<0>(c) || std::get<1>(c) || std::get<2>(c) || std::get<3>(c))
                out[cta] = c;
        return out;
    }

    // Reads whole periods through the stored procedure under test. The range includes both ends,
    // and 'S' leaves the closing entries out of the movement.
    static PorCuenta lector(int desde, int hasta, bool excluir) {
        return leer("select idf_cuenta_contable, saldo_anterior, debe, haber, saldo "
                    "from sp_saldos_de_cuentas('L', ?, ?, ?)",
                    {periodo(desde), periodo(hasta), excluir ? "S" : "N"});
    }

    // The same reading by calendar dates, which may start or end in the middle of a month.
    static PorCuenta lectorPorFecha(const QDate& desde, const QDate& hasta, bool excluir) {
        return leer("select idf_cuenta_contable, saldo_anterior, debe, haber, saldo "
                    "from sp_saldos_de_cuentas_por_fecha('L', ?, ?, ?)",
                    {desde, hasta, excluir ? "S" : "N"});
    }

    // Every line of the company up to the end of the range, summed by its period or its date.
    static PorCuenta lento(const QString& antes, const QString& dentro, const QString& fin,
                           const QList<rt::Value>& p) {
        // All three conditions must hold: exclusion asked for, period 13, and a document of the
        // closing type. It filters the debit and credit sums but not the opening, so a closing
        // entry dated before the range still counts in what is carried forward.
        const QString cierre =
            QStringLiteral("(? = 'S' and v.correlativo = 13 and t.solo_cierre_y_apertura = 'S')");
        // The placeholders %2 and %3 appear twice, once for debit and once for credit, so the
        // bound values go in this order: start, start, flag, start, flag, end. The closing figure
        // is computed from the other three, so an excluded closing entry is missing from it as
        // well.
        return soloNoCero(
            leer(QStringLiteral(
                     "select x.cta, x.ant, x.d, x.h, x.ant + x.d - x.h from ("
                     "select dd.idf_cuenta_contable cta, "
                     "sum(iif(%1, dd.debe - dd.haber, 0)) ant, "
                     "sum(iif(%2 and not %3, dd.debe, 0)) d, "
                     "sum(iif(%2 and not %3, dd.haber, 0)) h "
                     "from detalles_de_diario dd join documentos_contables dc "
                     "on dc.id_documento_contable = dd.idf_documento_contable "
                     "join documentos t on t.id_documento = dc.idf_documento "
                     "join v_periodos_mensuales v on v.id_periodo_mensual = dc.idf_periodo_mensual "
                     "where dc.idf_empresa = 'L' and %4 group by 1) x")
                     .arg(antes, dentro, cierre, fin),
                 p));
    }

    static PorCuenta lentoPorPeriodo(int desde, int hasta, bool excluir) {
        // The flag is bound twice, once for each of the two movement sums, and has to match the
        // 'S' that the exclusion condition looks for.
        const rt::Value x(excluir ? "S" : "N");
        return lento("v.numero_de_periodo < ?", "v.numero_de_periodo >= ?",
                     "v.numero_de_periodo <= ?", {desde, desde, x, desde, x, hasta});
    }

    static PorCuenta lentoPorFecha(const QDate& desde, const QDate& hasta, bool excluir) {
        const rt::Value x(excluir ? "S" : "N");
        // The boundaries compare document dates, while the exclusion in lento still goes by period
        // number. A closing entry on December 31 is thus left out without losing December's
        // ordinary documents of that day.
        return lento("dc.fecha < ?", "dc.fecha >= ?", "dc.fecha <= ?",
                     {desde, desde, x, desde, x, hasta});
    }

    // Static because SetUpTestSuite fills it before any fixture object exists. The unique_ptr lets
    // TearDownTestSuite drop the database when the suite ends.
    static std::unique_ptr<rt::test::TempDatabase> db_;
    static bool sembrado_;
    // Not reset between suites: the second seed goes on numbering where the first stopped, which
    // does no harm since it fills a new database.
    static int documentos_;
};

std::unique_ptr<rt::test::TempDatabase> Lector::db_;
bool Lector::sembrado_ = false;
int Lector::documentos_ = 0;

// One reading of the books. `desde` selects the kind: when it is not 0, the period numbers are
// used and the dates stay null; when it is 0, the two dates are used. `nombre` becomes the test
// name, so it must be unique.
struct Caso {
    const char* nombre;
    int cerradosHasta;   // 0: nothing closed
    int reabiertosDesde; // 0: nothing reopened
    int desde, hasta;    // period numbers, or 0 for a date range
    QDate fechaInicial, fechaFinal;
    bool excluir;
    // Named when a case exists for the sake of one account, so that the case cannot pass with that
    // account missing from both sides.
    const char* debeEstar = nullptr; // an account the case is about
};

// Takes the seed and both reading paths from Lector and adds the parameter. Being its own suite,
// it gets its own database.
class LectorTabla : public Lector, public ::testing::WithParamInterface<Caso> {};

TEST_P(LectorTabla, AgreesWithTheSumOfEveryLineAccountByAccount) {
    const Caso& c = GetParam();
    // The months must be put in the case's state before reading. The slow path ignores stored
    // balances, so this affects the reader's side alone.
    cerrar(c.cerradosHasta, c.reabiertosDesde);
    const PorCuenta esperado = c.desde ? lentoPorPeriodo(c.desde, c.hasta, c.excluir)
                                       : lentoPorFecha(c.fechaInicial, c.fechaFinal, c.excluir);
    const PorCuenta leido = c.desde ? lector(c.desde, c.hasta, c.excluir)
                                    : lectorPorFecha(c.fechaInicial, c.fechaFinal, c.excluir);
    EXPECT_EQ(texto(leido), texto(esperado));
    // Two empty results would agree, so a case that selects nothing would prove nothing.
    ASSERT_FALSE(esperado.empty());
    if (c.debeEstar) {
        EXPECT_TRUE(leido.count(QString::fromLatin1(c.debeEstar))) << c.debeEstar;
    }
}

// The cases vary where the range falls against the last closed month. UnMesReabiertoSinSusFilas
// keeps rows up to March and reads from May, so April must be added from movements.
// CierreExcluidoConElPeriodo13Cerrado needs the stored month without its closing entry: 101 shows
// debit 7 and 401 credit 7, not the 1285 that closes sales. In CuentaConLineasSoloEnMesesAbiertos,
// 103 opens with the 10 of August, adds the 10 of October and closes at 20.
INSTANTIATE_TEST_SUITE_P(
    Casos, LectorTabla,
    ::testing::Values(
        Caso{"DentroDeMesesCerrados", 202406, 0, 202402, 202405, {}, {}, false},
        Caso{"QueCruzaElUltimoCierre", 202406, 0, 202404, 202409, {}, {}, false},
        Caso{"TodoAbierto", 202406, 0, 202408, 202412, {}, {}, false},
        Caso{"NadaCerrado", 0, 0, 202402, 202407, {}, {}, false},
        Caso{"FechaInicialDentroDeUnMesCerrado", 202406, 0, 0, 0, QDate(2024, 3, 10),
             QDate(2024, 8, 24), false},
        Caso{"FechasDeMesesEnteros", 202406, 0, 0, 0, QDate(2024, 2, 1), QDate(2024, 7, 31), false},
        Caso{"FechasDentroDeUnSoloMes", 202406, 0, 0, 0, QDate(2024, 8, 6), QDate(2024, 8, 22),
             false},
        Caso{"FechasConElCierreDelAnoExcluido", 202306, 0, 0, 0, QDate(2023, 6, 15),
             QDate(2023, 12, 31), true},
        Caso{"EneroTrasUnAnoSinCerrar", 0, 0, 202401, 202401, {}, {}, false},
        Caso{"Periodo13ConElCierre", 202306, 0, 202301, 202313, {}, {}, false},
        Caso{"Periodo13SinElCierre", 202306, 0, 202301, 202313, {}, {}, true},
        Caso{"CierreExcluidoConElPeriodo13Cerrado", 202313, 0, 202313, 202313, {}, {}, true},
        Caso{"AnoSiguienteAlPeriodo13Cerrado", 202313, 0, 202401, 202413, {}, {}, true},
        Caso{"DosAnosSinSusDosCierres", 202306, 0, 202301, 202413, {}, {}, true},
        Caso{"FechasDeDosAnosSinSusCierres", 202306, 0, 0, 0, QDate(2023, 2, 14),
             QDate(2024, 12, 31), true},
        Caso{"FechasQueTerminanAntesDelCierreDelAno", 202306, 0, 0, 0, QDate(2023, 7, 1),
             QDate(2023, 12, 30), true},
        Caso{"UnMesReabiertoSinSusFilas", 202406, 202404, 202405, 202407, {}, {}, false},
        Caso{"CuentaConLineasSoloEnMesesAbiertos", 202406, 0, 202409, 202410, {}, {}, false, "103"},
        Caso{"CuentaConFilasGuardadasYSinLineasDespues",
             202406,
             0,
             202410,
             202412,
             {},
             {},
             false,
             "102"}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

TEST_F(Lector, TheOpeningComesFromTheStoredBalancesNotFromTheLines) {
    cerrar(202406);
    // A stored balance that no longer matches its lines shows in the opening: the comparison
    // above can fail, and the reader reads the stored month rather than every line.
    ejecutar("update saldos_mensuales set saldo = saldo + 1 where idf_periodo_mensual = "
             "'L-2024-06' and idf_cuenta_contable = 'L-101'");
    ASSERT_TRUE(t().commit());
    // July's opening is the balance stored for June, the month just altered. The slow path never
    // looks at that table, so the extra 1.00 appears on one side alone, as 100 cents.
    const PorCuenta leido = lector(202407, 202407, false);
    const PorCuenta esperado = lentoPorPeriodo(202407, 202407, false);
    EXPECT_NE(texto(leido), texto(esperado));
    EXPECT_EQ(std::get<0>(leido.at("101")), std::get<0>(esperado.at("101")) + 100);
    // Removes the altered balance from the database that the other tests of this suite share.
    cerrar(0);
}

TEST_F(Lector, ABadRangeReadsNothing) {
    cerrar(202406);
    // The end comes before the start. The reader must return no rows here, not rows with zero
    // movement, and the same goes for a null start and for reversed dates below.
    EXPECT_TRUE(lector(202405, 202403, false).empty());
    EXPECT_TRUE(leer("select idf_cuenta_contable, saldo_anterior, debe, haber, saldo "
                     "from sp_saldos_de_cuentas('L', null, ?, 'N')",
                     {periodo(202403)})
                    .empty());
    // A period of another company is not in this company's range.
    EXPECT_TRUE(leer("select idf_cuenta_contable, saldo_anterior, debe, haber, saldo "
                     "from sp_saldos_de_cuentas('OTRA', ?, ?, 'N')",
                     {periodo(202401), periodo(202403)})
                    .empty());
    EXPECT_TRUE(lectorPorFecha(QDate(2024, 5, 1), QDate(2024, 4, 1), false).empty());
}

// The roll-up: every summary account carries the sums of its posting accounts, down to the
// level asked, with the chart's names and kinds.
TEST_F(Lector, SummaryAccountsAddUpTheirPostingAccounts) {
    cerrar(202406);
    const PorCuenta detalle = lector(202401, 202412, true);
    std::map<QString, Cifras> esperado;
    for (const auto& [cta, c] : detalle) {
        // Each posting account adds to its summary account and to itself: 101 goes to 1 and to
        // 101, so 1 ends up as 101 + 102 + 103. This relies on summary accounts not appearing in
        // `detalle`, where they would be counted twice. A code seen for the first time starts from
        // zeros.
        for (const QString& codigo : {cta.left(1), cta}) {
            auto& e = esperado[codigo];
            std::get<0>(e) += std::get<0>(c);
            std::get<1>(e) += std::get<1>(c);
            std::get<2>(e) += std::get<2>(c);
            std::get<3>(e) += std::get<3>(c);
        }
    }
    PorCuenta acumulado;
    for (const Row& r : rows(t(),
                             "select cuenta, saldo_anterior, debe, haber, saldo, tipo, "
                             "nivel_de_la_cuenta, nombre_de_la_cuenta "
                             "from sp_saldos_acumulados('L', ?, ?, 'S', 2)",
                             {periodo(202401), periodo(202412)})) {
        const QString cta = r[0].toString();
        acumulado[cta] = {centavos(r[1]), centavos(r[2]), centavos(r[3]), centavos(r[4])};
        // In the format #.## a code of one character is a summary account of level 1 and a code of
        // three is a posting account of level 2, so the length tells which kind and level to
        // expect.
        EXPECT_EQ(r[5].toString(), cta.size() == 1 ? "T" : "D") << qPrintable(cta);
        EXPECT_EQ(r[6].toInt(), cta.size() == 1 ? 1 : 2) << qPrintable(cta);
    }
    // Also fails when the procedure returns an account too many or too few, since the texts list
    // all accounts on each side.
    EXPECT_EQ(texto(acumulado), texto(esperado));
    EXPECT_EQ(scalar(t(),
                     "select nombre_de_la_cuenta from sp_saldos_acumulados('L', ?, ?, 'S', "
                     "1) where cuenta = '1'",
                     {periodo(202401), periodo(202412)})
                  .toString(),
              "Activo");
    // Asking for level 1 must hold back the posting accounts and still add their amounts into the
    // summaries, which the balance check below reads.
    EXPECT_EQ(scalar(t(),
                     "select count(*) from sp_saldos_acumulados('L', ?, ?, 'S', 1) "
                     "where nivel_de_la_cuenta > 1",
                     {periodo(202401), periodo(202412)})
                  .toInt(),
              0);
    // Debits equal credits at every level, and the closings add up to zero.
    EXPECT_EQ(scalar(t(),
                     "select sum(debe) - sum(haber) from sp_saldos_acumulados('L', ?, ?, "
                     "'S', 1)",
                     {periodo(202401), periodo(202412)})
                  .toDecimal(),
              rt::Decimal());
    // At level 2 both summary and posting accounts are returned. Their balances add up to zero at
    // each level, so the joint sum is zero as well. The closing entries are included here and,
    // being balanced, do not change that.
    EXPECT_EQ(scalar(t(), "select sum(saldo) from sp_saldos_acumulados('L', ?, ?, 'N', 2)",
                     {periodo(202401), periodo(202412)})
                  .toDecimal(),
              rt::Decimal());
}

TEST(NivelesDeFormato, EachLevelIsTheLengthOfItsCodes) {
    rt::test::TempDatabase db(schemaDir());
    ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
    // Writes each row as level:length, in the order the procedure returns them, so a wrong order
    // fails as well as a wrong length.
    auto niveles = [&](const QString& formato) {
        QStringList s;
        for (const Row& r : rows(db.transaction(),
                                 "select nivel, longitud from sp_niveles_de_formato(?)", {formato}))
            s << QStringLiteral("%1:%2").arg(r[0].toInt()).arg(r[1].toInt());
        return s.join(' ');
    };
    // Lengths accumulate and do not count the dots: groups of 1, 1, 2, 2 and 3 characters end at
    // 1, 2, 4, 6 and 9. That is the length of a full code at each level.
    EXPECT_EQ(niveles("#.#.##.##.###"), "1:1 2:2 3:4 4:6 5:9");
    EXPECT_EQ(niveles("##-###"), "1:2 2:5");
    // Without a dot there is a single level as long as the whole format.
    EXPECT_EQ(niveles("####"), "1:4");
    EXPECT_EQ(niveles(""), "");
}

} // namespace
