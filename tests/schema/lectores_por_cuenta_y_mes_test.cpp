// The readers of an account's lines over a range, now walking the lines by account and month,
// give row for row what their bodies before gave (taken from the released scripts), on the
// demo books with documents the plain cases miss: dated outside their month, undated, voided
// with lines, in the closing period, a zero line on an account with nothing else.

#include <algorithm>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "runtime/db/migrations.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"
#include "schema_test_support.h"
#include "tests/support/bases_preparadas.h"

using namespace schema_test;

namespace {

// The names the earlier bodies take beside the current ones.
const QStringList kAnteriores = {QStringLiteral("sp_lineas_de_pocas_cuentas"),
                                 QStringLiteral("sp_libro_mayor_por_fechas"),
                                 QStringLiteral("sp_libro_mayor"),
                                 QStringLiteral("sp_movimiento_de_cuentas"),
                                 QStringLiteral("f_saldo_cuenta_bancaria"),
                                 QStringLiteral("sp_estado_cuenta_bancaria")};

// One demo database serves the whole suite, so building it and loading the earlier bodies is paid
// for once and not per test. The tests query it and write no rows of their own; a test that
// changed the books would alter what the ones after it compare. Setup reports failure through
// error_ and listo_, which SetUp turns into a test failure.
class LectoresPorCuentaYMes : public ::testing::Test {
protected:
    // Runs once before the first test of a suite. PlanesInternos inherits it and counts as a suite
    // of its own, so the database is built again for it. The order matters: the books first, then
    // the earlier bodies beside the current ones, then the extra documents, which both generations
    // of readers must see alike.
    static void SetUpTestSuite() {
        db_ = std::make_unique<rt::test::TempDatabase>(test_support::librosDeDemostracion());
        if (!db_->isValid()) {
            // The reason is kept instead of asserted here, and listo_ stays false, so the tests
            // fail with this text and do not go on to use a database that did not open.
            error_ = db_->error();
            return;
        }
        rt::Transaction& t = db_->transaction();
        empresa_ = scalar(t, "select id_empresa from empresas").toString();
        // The balance and statement readers take the bank account's key, while the ledger readers
        // take the code of its ledger account, 110102001. Both name the same money in these tests,
        // and the extra documents post to that ledger account.
        banco_ = scalar(t, "select first 1 id_cuentabancaria from cuentas_bancarias "
                           "where cuentabancaria = '012-0045873-6'")
                     .toString();
        // One row per body to load: the script it is taken from, the object in it and the suffix
        // its name gets. The default suffix spares six rows from naming it; the last row overrides
        // it, so sp_libro_mayor exists three times at once: the current one, sp_libro_mayor_ant
        // and sp_libro_mayor_por_documento.
        const struct {
            const char* script;
            const char* objeto;
            const char* sufijo = "_ant";
        } anteriores[] = {
            {"0059_mayor_de_pocas_cuentas.sql", "sp_lineas_de_pocas_cuentas"},
            {"0059_mayor_de_pocas_cuentas.sql", "sp_libro_mayor"},
            {"0040_libro_mayor_por_fechas.sql", "sp_libro_mayor_por_fechas"},
            {"0057_movimiento_y_exportacion_contable.sql", "sp_movimiento_de_cuentas"},
            {"0037_cuentas_por_cobrar_y_pagar.sql", "f_saldo_cuenta_bancaria"},
            {"0052_estado_bancario_por_lineas.sql", "sp_estado_cuenta_bancaria"},
            // The ledger that looked up each line's document, every column of it.
            {"0069_mayor_por_cuenta_y_mes.sql", "sp_libro_mayor", "_por_documento"}};
        // The bodies go in one at a time, each with its own commit, because Firebird completes the
        // creation of a procedure or function at commit. The transaction object is used again
        // after it.
        for (const auto& a : anteriores) {
            const QString sql =
                releasedBody(QString::fromLatin1(a.script), QString::fromLatin1(a.objeto),
                             kAnteriores, QString::fromLatin1(a.sufijo));
            // The checks run left to right: a body that was not found comes back empty and is
            // never executed, and the commit is tried only after the execution succeeded. Any of
            // the three ends the setup with the object's name in the message, which for an empty
            // body is the useful part.
            if (sql.isEmpty() || t.execute(sql) != 0 || !t.commit()) {
                error_ = QStringLiteral("%1: %2").arg(QLatin1String(a.objeto), t.sqlErrText());
                return;
            }
        }
        // Documents the demo does not have, in open months, on the bank's ledger account and
        // an expense account: dated before and after their month, undated, voided with its
        // lines, in the closing period; and one zero line on an account that never moves.
        const char* extras =
            "execute block as "
            "declare e varchar(20); declare banco varchar(20); declare gasto varchar(20); "
            "declare quieta varchar(20); declare pd varchar(20); declare d varchar(20); "
            "declare procedure mes (e varchar(20), c smallint) returns (id varchar(20)) as "
            "begin select pm.id_periodo_mensual from periodos_mensuales pm join "
            "periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
            "where pa.idf_empresa = :e and pm.correlativo = :c into id; suspend; end "
            "declare procedure doc (tipo varchar(20), pm varchar(20), f date, est char(1), "
            "n integer) returns (id varchar(20)) as begin "
            "id = lpad(gen_id(gen_llaves, 1), 12, '0'); "
            "insert into documentos_contables (id_documento_contable, idf_documento, "
            "idf_periodo_mensual, fecha, estado_del_documento, secuencia, serie, numero, "
            "descripcion) values (:id, :tipo, :pm, :f, :est, 900 + :n, 'X', :n, 'Extra ' || :n); "
            "end "
            "declare procedure lin (d varchar(20), c varchar(20), debe numeric(18,2), "
            "haber numeric(18,2)) as begin "
            "insert into detalles_de_diario (id_detalle_de_diario, idf_documento_contable, "
            "idf_cuenta_contable, debe, haber) values (lpad(gen_id(gen_llaves, 1), 12, '0'), "
            ":d, :c, :debe, :haber); end "
            "begin "
            "e = (select id_empresa from empresas); "
            "banco = (select id_cuenta_contable from cuentas_contables where idf_empresa = :e "
            "and cuenta = '110102001'); "
            "gasto = (select first 1 id_cuenta_contable from cuentas_contables where "
            "idf_empresa = :e and uso_de_la_cuenta = 'D' and cuenta starting with '6' "
            "order by cuenta); "
            "quieta = (select first 1 c.id_cuenta_contable from cuentas_contables c where "
            "c.idf_empresa = :e and c.uso_de_la_cuenta = 'D' and not exists (select 1 from "
            "detalles_de_diario x where x.idf_cuenta_contable = c.id_cuenta_contable) "
            "order by c.cuenta); "
            "pd = (select id_documento from documentos where idf_empresa = :e and "
            "abreviatura = 'PD'); "
            "execute procedure doc(:pd, (select id from mes(:e, 8)), date '2024-07-28', '1', 1) "
            "returning_values d; "
            "execute procedure lin(:d, :banco, 111.11, 0); "
            "execute procedure lin(:d, :gasto, 0, 111.11); "
            "execute procedure doc(:pd, (select id from mes(:e, 9)), date '2024-10-02', '1', 2) "
            "returning_values d; "
            "execute procedure lin(:d, :banco, 0, 22.22); "
            "execute procedure lin(:d, :gasto, 22.22, 0); "
            "execute procedure doc(:pd, (select id from mes(:e, 7)), date '2024-07-15', '2', 3) "
            "returning_values d; "
            "execute procedure lin(:d, :banco, 333.33, 0); "
            "execute procedure lin(:d, :gasto, 0, 333.33); "
            "execute procedure doc(:pd, (select id from mes(:e, 7)), null, '1', 4) "
            "returning_values d; "
            "execute procedure lin(:d, :banco, 44.44, 0); "
            "execute procedure lin(:d, :gasto, 0, 44.44); "
            "execute procedure doc(:pd, (select id from mes(:e, 13)), date '2024-12-31', '1', 5) "
            "returning_values d; "
            "execute procedure lin(:d, :banco, 0, 5.55); "
            "execute procedure lin(:d, :gasto, 5.55, 0); "
            "execute procedure doc(:pd, (select id from mes(:e, 11)), date '2024-11-05', '1', 6) "
            "returning_values d; "
            "execute procedure lin(:d, :quieta, 0, 0); "
            // Two entries of one day on the bank, the second given an earlier number and no
            // series after its lines were written.
            "execute procedure doc(:pd, (select id from mes(:e, 8)), date '2024-08-20', '1', 7) "
            "returning_values d; "
            "execute procedure lin(:d, :banco, 7.77, 0); "
            "execute procedure lin(:d, :gasto, 0, 7.77); "
            "execute procedure doc(:pd, (select id from mes(:e, 8)), date '2024-08-20', '1', 8) "
            "returning_values d; "
            "execute procedure lin(:d, :banco, 8.88, 0); "
            "execute procedure lin(:d, :gasto, 0, 8.88); "
            "update documentos_contables set secuencia = 800, serie = null "
            "where id_documento_contable = :d; "
            "end";
        // The block is one statement, so an error in any insert undoes all of it and nothing is
        // committed. Documents 1 to 8 get entry numbers 901 to 908, series X and keys padded to
        // twelve digits. Except for document 6, with its single zero line, each has a bank line
        // and an expense line that balance, such as 111.11 against 111.11. The last update moves
        // document 8 from entry 908 to 800 once its lines exist, which tests that the readers
        // follow a later change of the header.
        if (t.execute(QString::fromLatin1(extras)) != 0 || !t.commit()) {
            error_ = QStringLiteral("extras: ") + t.sqlErrText();
            return;
        }
        // Set last, so it is true only once the books, the earlier bodies and the extra documents
        // are all committed.
        listo_ = true;
    }
    // Drops the database when the suite ends instead of leaving it to static destruction. After
    // this t() has nothing to refer to, so it may be called only from within a test or the setup.
    static void TearDownTestSuite() { db_.reset(); }
    // A fatal failure in SetUp makes the framework skip the test's body. That keeps a test from
    // reaching t() when the setup stopped early, and prints the stored reason for each test.
    void SetUp() override { ASSERT_TRUE(listo_) << qPrintable(error_); }
    static rt::Transaction& t() { return db_->transaction(); }
    // Turns a month of 2024 into its key through the number the periods carry, year times 100 plus
    // month: 8 gives 202408, and 13 gives 202413, the closing period. The year is fixed, so these
    // tests cannot ask for periods of another one.
    static QString periodo(int correlativo) {
        return scalar(t(),
                      "select id_periodo_mensual from sp_periodos_de_empresa(?) "
                      "where numero_de_periodo = ?",
                      {empresa_, 202400 + correlativo})
            .toString();
    }
    // The rows compared.
    qsizetype iguales(const QString& actual, const QString& anterior, const QList<rt::Value>& p,
                      const QList<rt::Value>& pAnterior = {}) {
        // Both results are read whole, in the order the server gives them, and compared as lists,
        // so a row out of place fails as much as a wrong amount. A statement whose order is not
        // settled must therefore carry its own order by.
        const QStringList a = rowTexts(t(), actual, p);
        // An empty second list means that both statements bind the same values. It is given apart
        // when the earlier statement repeats a value and so has more placeholders.
        const QStringList b = rowTexts(t(), anterior, pAnterior.isEmpty() ? p : pAnterior);
        EXPECT_EQ(a.size(), b.size());
        // These are expectations and not assertions, so the commit below is still reached after a
        // difference and the caller's remaining ranges are still compared. The message shows the
        // first row that differs, since the full lists can be long.
        EXPECT_EQ(a, b) << qPrintable(firstDifference(a, b));
        t().commit();
        // Two empty results are equal too, so the count lets a caller require that something was
        // really compared.
        return a.size();
    }

    // Static because SetUpTestSuite and TearDownTestSuite are static, and because the framework
    // makes a new fixture object for each test while the database has to outlive them.
    static std::unique_ptr<rt::test::TempDatabase> db_;
    static QString empresa_, banco_, error_;
    static bool listo_;
};

std::unique_ptr<rt::test::TempDatabase> LectoresPorCuentaYMes::db_;
QString LectoresPorCuentaYMes::empresa_, LectoresPorCuentaYMes::banco_,
    LectoresPorCuentaYMes::error_;
bool LectoresPorCuentaYMes::listo_ = false;

// Ten columns, named one by one because the current sp_libro_mayor returns more than these, such
// as idf_periodo_mensual. A select * on both sides would compare rows of different width.
const char* kColumnasDelMayor = "cuenta, nombre_de_la_cuenta, saldo_anterior, "
                                "id_documento_contable, fecha, documento, descripcion, debe, "
                                "haber, saldo";
// Every column the ledger gave before it could be read in parts.
const char* kTodasLasColumnasDelMayor =
    "cuenta, nombre_de_la_cuenta, saldo_anterior, id_documento_contable, fecha, documento, "
    "descripcion, debe, haber, saldo, idf_periodo_mensual, numero_de_periodo, "
    "nombre_del_periodo, idf_documento";

// The months are turned into keys by periodo() when a test runs, since the keys are known only
// once the database exists. Nothing requires desde to come before hasta.
struct Rango {
    int desde, hasta; // periods of 2024 (13 the closing period)
    const char* ci;   // account codes, empty for the whole chart
    const char* cf;
};

// The ranges set the odd documents on either side of a limit. 8 to 8 holds the one dated 28 July,
// and 6 to 7 must leave it out although its date is in July. 1 to 12 stops before the closing
// entry, 13 to 13 is that period alone and 1 to 13 has both. The code 1 is the head of longer ones
// such as 110102001, and 9 to 7 is a range turned round.
const Rango kRangos[] = {{1, 12, "", ""},
                         {7, 9, "", ""},
                         {8, 8, "", ""},
                         {13, 13, "", ""},
                         {1, 13, "", ""},
                         {6, 7, "", ""},
                         {1, 13, "110102001", "110102001"},
                         {7, 12, "1", "1"},
                         {1, 12, "11", "3"},
                         {9, 7, "", ""}};

// Runs the current ledger and the _ant one with the same company, months and codes for each range.
// As the rows hold the opening and running balances, a line lost or moved also shows in the
// balances after it.
TEST_F(LectoresPorCuentaYMes, TheLedgerByPeriodsGivesTheRowsItGaveBefore) {
    const QString actual = QStringLiteral("select %1 from sp_libro_mayor(?, ?, ?, ?, ?)")
                               .arg(QLatin1String(kColumnasDelMayor));
    const QString anterior = QStringLiteral("select %1 from sp_libro_mayor_ant(?, ?, ?, ?, ?)")
                                 .arg(QLatin1String(kColumnasDelMayor));
    qsizetype comparadas = 0;
    for (const Rango& r : kRangos) {
        SCOPED_TRACE(
            QStringLiteral("%1-%2 %3-%4").arg(r.desde).arg(r.hasta).arg(r.ci, r.cf).toStdString());
        comparadas +=
            iguales(actual, anterior, {empresa_, periodo(r.desde), periodo(r.hasta), r.ci, r.cf});
    }
    // A floor for all the ranges together: without it, two ledgers that both gave nothing would
    // pass.
    EXPECT_GT(comparadas, 1000);
    // The comparison sees two ledgers a month apart.
    EXPECT_NE(rowTexts(t(), actual, {empresa_, periodo(7), periodo(9), "", ""}),
              rowTexts(t(), actual, {empresa_, periodo(7), periodo(8), "", ""}));
    // The two reads just above did not go through iguales, so their transaction is ended here.
    t().commit();
}

// Compares every column with select *, so the two bodies must also return the same columns in the
// same order. Here the account codes come before the periods, the reverse of the ledger's
// arguments.
TEST_F(LectoresPorCuentaYMes, TheMovementsOfAccountsGiveTheRowsTheyGaveBefore) {
    for (const Rango& r : kRangos) {
        if (r.desde > r.hasta)
            continue; // the form refuses it; the earlier body gave its openings alone
        SCOPED_TRACE(
            QStringLiteral("%1-%2 %3-%4").arg(r.desde).arg(r.hasta).arg(r.ci, r.cf).toStdString());
        iguales("select * from sp_movimiento_de_cuentas(?, ?, ?, ?, ?)",
                "select * from sp_movimiento_de_cuentas_ant(?, ?, ?, ?, ?)",
                {empresa_, r.ci, r.cf, periodo(r.desde), periodo(r.hasta)});
    }
}

// Dates as ISO text, which keeps the table constant and readable in the trace. They are parsed
// with Qt::ISODate, so they must be written year, month, day with two digits each.
struct Fechas {
    const char* desde;
    const char* hasta;
};

// Quarter, year and month ranges meet whole months; 15 July to 10 August and 5 March to 20
// November cut the months at both ends. 15 July is also the day of the voided document. October
// holds the entry dated the 2nd but posted to September, and the single days 28 July and 31
// December hold the August and the closing entries.
const Fechas kFechas[] = {{"2024-07-01", "2024-09-30"}, {"2024-07-15", "2024-08-10"},
                          {"2024-01-01", "2024-12-31"}, {"2024-08-01", "2024-08-31"},
                          {"2024-07-28", "2024-07-28"}, {"2024-10-01", "2024-10-31"},
                          {"2024-03-05", "2024-11-20"}, {"2024-12-31", "2024-12-31"}};

TEST_F(LectoresPorCuentaYMes, TheLedgerByDatesGivesTheRowsItGaveBefore) {
    const QString actual = QStringLiteral("select %1 from sp_libro_mayor_por_fechas(?, ?, ?, ?, ?)")
                               .arg(QLatin1String(kColumnasDelMayor));
    const QString anterior =
        QStringLiteral("select %1 from sp_libro_mayor_por_fechas_ant(?, ?, ?, ?, ?)")
            .arg(QLatin1String(kColumnasDelMayor));
    // Each range is read for the whole chart, for the bank's account and for 6, the head of the
    // expense account's code, so both sides of the extra entries are looked at. The same text goes
    // in as first and last code.
    for (const Fechas& f : kFechas)
        for (const char* cuenta : {"", "110102001", "6"}) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(f.desde, f.hasta, cuenta).toStdString());
            const qsizetype n = iguales(actual, anterior,
                                        {empresa_, QDate::fromString(f.desde, Qt::ISODate),
                                         QDate::fromString(f.hasta, Qt::ISODate), cuenta, cuenta});
            // The bank's single day holds the document of August dated in July.
            if (qstrcmp(f.desde, f.hasta) == 0 && qstrcmp(cuenta, "110102001") == 0) {
                EXPECT_GT(n, 0);
            }
        }
}

// Every column, the months' and the documents' included, as the body that looked up each line's
// document gave them, by periods and by dates.
TEST_F(LectoresPorCuentaYMes, TheLedgerGivesEveryColumnItGaveWithTheDocumentsLookedUp) {
    const QString todas = QLatin1String(kTodasLasColumnasDelMayor);
    // By periods the procedure is called with its first five arguments and the rest are left to
    // their defaults.
    for (const Rango& r : kRangos) {
        SCOPED_TRACE(
            QStringLiteral("%1-%2 %3-%4").arg(r.desde).arg(r.hasta).arg(r.ci, r.cf).toStdString());
        iguales(
            QStringLiteral("select %1 from sp_libro_mayor(?, ?, ?, ?, ?)").arg(todas),
            QStringLiteral("select %1 from sp_libro_mayor_por_documento(?, ?, ?, ?, ?)").arg(todas),
            {empresa_, periodo(r.desde), periodo(r.hasta), r.ci, r.cf});
    }
    // By dates the same procedure gets null for both periods and the dates as sixth and seventh
    // arguments, with empty codes for the whole chart.
    for (const Fechas& f : kFechas) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(f.desde, f.hasta).toStdString());
        iguales(
            QStringLiteral("select %1 from sp_libro_mayor(?, null, null, '', '', ?, ?)").arg(todas),
            QStringLiteral(
                "select %1 from sp_libro_mayor_por_documento(?, null, null, '', '', ?, ?)")
                .arg(todas),
            {empresa_, QDate::fromString(f.desde, Qt::ISODate),
             QDate::fromString(f.hasta, Qt::ISODate)});
    }
    // The two entries of one day come in their numbers' order, not their keys'.
    const QList<Row> dia = rows(t(),
                                "select documento from sp_libro_mayor(?, ?, ?, "
                                "'110102001', '110102001') where fecha = date '2024-08-20' "
                                "and descripcion starting with 'Extra'",
                                {empresa_, periodo(8), periodo(8)});
    // Asserted, because the lines below index both rows. The query has no order by on purpose: the
    // order under test is the one the procedure itself gives.
    ASSERT_EQ(dia.size(), 2);
    // Document 8 was written second and has the higher key, but its entry number is 800 against
    // 907 for document 7, so it comes first. Its series is null, so its text is the bare number,
    // while the other shows X 7.
    EXPECT_EQ(dia[0][0].toString(), QStringLiteral("8"));
    EXPECT_EQ(dia[1][0].toString(), QStringLiteral("X 7"));
    t().commit();
}

// Read in two and in three parts, by periods and by dates, the ledger gives each part every
// n-th account from the part's own on, in the accounts' order, and the parts merged by the
// accounts' numbers are the whole ledger, row for row and column for column. July to December
// has accounts with an opening and no lines and accounts with lines in only some months.
TEST_F(LectoresPorCuentaYMes, TheLedgerReadInPartsMergesBackIntoTheWhole) {
    // The six months from July to December for the whole chart, shared by the two checks on the
    // data and by the first case.
    const QList<rt::Value> julioADiciembre = {empresa_, periodo(7), periodo(12), "", ""};
    // Makes sure the demo has what the merge is meant to prove: rows with no document but an
    // opening that is not zero, from accounts that did not move in the range.
    EXPECT_GT(scalar(t(),
                     "select count(*) from sp_libro_mayor(?, ?, ?, ?, ?) "
                     "where id_documento_contable is null and saldo_anterior <> 0",
                     julioADiciembre)
                  .toInt(),
              0);
    // The other kind needed: accounts with lines in two to five of the six months. If the demo
    // books changed so that none were left, this fails instead of letting the merge pass on easier
    // data.
    EXPECT_GT(scalar(t(),
                     "select count(*) from (select cuenta from sp_libro_mayor(?, ?, ?, ?, ?) "
                     "where numero_de_periodo is not null group by cuenta "
                     "having count(distinct numero_de_periodo) between 2 and 5)",
                     julioADiciembre)
                  .toInt(),
              0);
    // The two last placeholders are the part and the number of parts; the nulls before them hold
    // the place of the dates.
    const QString porPeriodos =
        QStringLiteral("select * from sp_libro_mayor(?, ?, ?, ?, ?, null, null, ?, ?)");
    const QString porFechas =
        QStringLiteral("select * from sp_libro_mayor(?, null, null, '', '', ?, ?, ?, ?)");
    // The sql member is a reference to one of the two strings above, which outlive the array. The
    // values in p leave out the part arguments, because those change with each reading.
    const struct {
        const char* nombre;
        const QString& sql;
        QList<rt::Value> p;
    } casos[] = {
        {"july-december", porPeriodos, julioADiciembre},
        {"year with its closing, accounts under 1",
         porPeriodos,
         {empresa_, periodo(1), periodo(13), "1", "1"}},
        {"dates cutting months", porFechas, {empresa_, QDate(2024, 7, 15), QDate(2024, 11, 20)}}};
    for (const auto& c : casos) {
        // The whole ledger is part 1 of 1. The two values are added to a copy, so c.p is still
        // free of them for the readings in parts.
        const QStringList entero = rowTexts(t(), c.sql, QList<rt::Value>(c.p) << 1 << 1);
        for (int n : {2, 3}) {
            SCOPED_TRACE(std::string(c.nombre) + " in " + std::to_string(n));
            const RowsInParts partes = rowsInParts(t(), c.sql, c.p, n);
            EXPECT_EQ(partes.rows, entero) << qPrintable(firstDifference(partes.rows, entero));
            // No part may be empty. Otherwise a reader that put all the accounts in one part would
            // still merge back into the whole.
            EXPECT_FALSE(partes.perPart.contains(0));
        }
    }
    t().commit();
}

TEST_F(LectoresPorCuentaYMes, TheLedgerPartsOutsideGiveNothingAndNullsCountAsOne) {
    // The helper gets the statement with %1 where more arguments can go. The second text fills the
    // two date arguments with null, since the part and the number of parts come after them.
    expectPartsOutsideGiveNothingAndNullsOne(
        t(), QStringLiteral("select * from sp_libro_mayor(?, ?, ?, '', ''%1)"),
        QStringLiteral(", null, null"), {empresa_, periodo(7), periodo(12)});
    t().commit();
}

// The bank's balance from the month totals, less what they count and the balance does not,
// equals the sum of its active lines dated up to the day, on every side of the odd documents.
TEST_F(LectoresPorCuentaYMes, TheBankBalanceAndStatementGiveWhatTheyGaveBefore) {
    // The days come in pairs around the extra entries: 14 and 15 July for the voided one, 27 and
    // 28 July for the one posted to August, 1 and 2 October for the one posted to September, 30
    // and 31 December for the closing. On 28 July the 111.11 line must count although its month is
    // August. The month ends test whole months, and the first and last days lie outside 2024.
    for (const char* dia : {"2023-12-31", "2024-01-01", "2024-03-31", "2024-06-30", "2024-07-14",
                            "2024-07-15", "2024-07-27", "2024-07-28", "2024-07-31", "2024-08-31",
                            "2024-10-01", "2024-10-02", "2024-12-30", "2024-12-31", "2025-01-31"}) {
        SCOPED_TRACE(dia);
        const QDate d = QDate::fromString(dia, Qt::ISODate);
        // Both functions are called in one statement on Firebird's one-row table, so they are
        // evaluated over the same data. The key and the day are bound twice, once for each.
        const QList<Row> r = rows(t(),
                                  "select f_saldo_cuenta_bancaria(?, ?), "
                                  "f_saldo_cuenta_bancaria_ant(?, ?) from rdb$database",
                                  {banco_, d, banco_, d});
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0][0].toDecimal(), r[0][1].toDecimal());
    }
    for (const Fechas& f : kFechas) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(f.desde, f.hasta).toStdString());
        iguales("select * from sp_estado_cuenta_bancaria(?, ?, ?, ?)",
                "select * from sp_estado_cuenta_bancaria_ant(?, ?, ?, ?)",
                {empresa_, banco_, QDate::fromString(f.desde, Qt::ISODate),
                 QDate::fromString(f.hasta, Qt::ISODate)});
    }
    t().commit();
}

// The listing of one account and the journal-line query against the statements they ran
// before (the documents by their date, the lines through the account's code).
TEST_F(LectoresPorCuentaYMes, TheAccountsListingAndTheLineQueryReadTheSameLines) {
    // The line query is read with both dates, with the last one alone and with none. Without dates
    // the undated document comes in; with a limit its null date fails the comparison and it stays
    // out. The earlier statement tests each date for null and then compares it, and uses the last
    // code twice, so it binds eight values where the procedure takes five.
    for (const Fechas& f : kFechas)
        for (const char* cuenta : {"110102001", "410101001"}) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(f.desde, f.hasta, cuenta).toStdString());
            const QDate a = QDate::fromString(f.desde, Qt::ISODate);
            const QDate b = QDate::fromString(f.hasta, Qt::ISODate);
            // Both sides are sorted by the line's key, so this compares which lines are read and
            // not the order the procedure finds them in. The earlier side builds the period number
            // itself: 2024 times 100 plus 8 is 202408.
            iguales("select l.id_detalle_de_diario, l.idf_documento_contable, l.debe, l.haber, "
                    "l.numero_de_periodo, l.nombre_del_periodo "
                    "from sp_lineas_de_cuenta_por_fechas(?, ?, ?, ?) l "
                    "order by l.id_detalle_de_diario",
                    "select d.id_detalle_de_diario, d.idf_documento_contable, d.debe, d.haber, "
                    "cast(pa.ano as integer) * 100 + pm.correlativo, pm.nombre "
                    "from cuentas_contables c join detalles_de_diario d "
                    "on d.idf_cuenta_contable = c.id_cuenta_contable "
                    "join documentos_contables dc on dc.id_documento_contable = "
                    "d.idf_documento_contable join periodos_mensuales pm "
                    "on pm.id_periodo_mensual = dc.idf_periodo_mensual "
                    "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
                    "where c.idf_empresa = ? and c.cuenta = ? and dc.idf_empresa = c.idf_empresa "
                    "and dc.fecha between ? and ? order by d.id_detalle_de_diario",
                    {empresa_, cuenta, a, b});
            // Both in the query's order: date, month, entry, time mark, line.
            for (const auto& [desde, hasta] :
                 {std::pair<rt::Value, rt::Value>(a, b),
                  std::pair<rt::Value, rt::Value>(rt::Value::null(rt::Value::Type::Date), b),
                  std::pair<rt::Value, rt::Value>(rt::Value::null(rt::Value::Type::Date),
                                                  rt::Value::null(rt::Value::Type::Date))})
                iguales("select * from sp_consulta_de_detalles(?, ?, ?, null, ?, ?, null, null, "
                        "null) order by 2, 14, 7, 15, 16",
                        "select dc.id_documento_contable, dc.fecha, t.abreviatura, dc.serie, "
                        "dc.numero, dc.nit, dc.secuencia, lpad(pm.correlativo, 2, '0') || '/' || "
                        "trim(pa.ano), c.cuenta, c.nombre_de_la_cuenta, "
                        "coalesce(dd.descripcion, ''), coalesce(dd.debe, 0), "
                        "coalesce(dd.haber, 0), pm.correlativo, dd.marca_de_tiempo, "
                        "dd.id_detalle_de_diario "
                        "from detalles_de_diario dd join documentos_contables dc on "
                        "dc.id_documento_contable = dd.idf_documento_contable join "
                        "cuentas_contables c on c.id_cuenta_contable = dd.idf_cuenta_contable "
                        "join documentos t on t.id_documento = dc.idf_documento "
                        "join periodos_mensuales pm on pm.id_periodo_mensual = "
                        "dc.idf_periodo_mensual join periodos_anuales pa on "
                        "pa.id_periodo_anual = pm.idf_periodo_anual "
                        "where dc.idf_empresa = ? and c.cuenta >= ? and (c.cuenta <= ? or "
                        "c.cuenta starting with ?) and (cast(? as date) is null or "
                        "dc.fecha >= ?) and (cast(? as date) is null or dc.fecha <= ?) "
                        "order by 2, 14, 7, 15, 16",
                        {empresa_, cuenta, cuenta, desde, hasta},
                        {empresa_, cuenta, cuenta, cuenta, desde, desde, hasta, hasta});
        }
}

// The account's listing a calendar month at a time gives the rows, in their order, of its one
// statement over the whole range, which it now runs for each month (its plan pinned here).
TEST_F(LectoresPorCuentaYMes, TheAccountsListingByMonthsGivesTheRowsOfOneSort) {
    // The sort ends in the line's key, so no two rows tie and the order is fully settled, which a
    // row for row comparison needs. A voided document keeps its rows but shows ANULADO and zeros,
    // so the 333.33 on the bank appears as 0. The left join keeps documents whose nit is not in
    // nits.
    const QString entero =
        "select dc.id_documento_contable, dc.fecha, t.nombre, "
        "trim(coalesce(dc.serie || '-', '') || coalesce(dc.numero, '')), dc.nit, "
        "coalesce(n.razon_social, n.nombre, dc.nombre), "
        "iif(dc.estado_del_documento = '2', 'ANULADO', dc.descripcion), "
        "iif(dc.estado_del_documento = '2', 0, coalesce(l.debe, 0)), "
        "iif(dc.estado_del_documento = '2', 0, coalesce(l.haber, 0)), "
        "iif(dc.estado_del_documento = '2', 0, coalesce(l.debe, 0) - coalesce(l.haber, 0)), "
        "l.numero_de_periodo, l.nombre_del_periodo "
        "from sp_lineas_de_cuenta_por_fechas(?, ?, ?, ?) l "
        "join documentos_contables dc on dc.id_documento_contable = l.idf_documento_contable "
        "join documentos t on t.id_documento = dc.idf_documento "
        "left join nits n on n.nit = dc.nit "
        "order by dc.fecha, dc.secuencia, dc.id_documento_contable, l.id_detalle_de_diario";
    rt::Statement st(t(), entero);
    // The plan must start from the account's lines and reach the other three tables by primary
    // key. Firebird numbers the RDB$PRIMARY indexes itself, so the pattern accepts any digits
    // there.
    EXPECT_TRUE(st.plan().contains(QRegularExpression(
        "^PLAN SORT \\(JOIN \\(JOIN \\(JOIN \\(L NATURAL, DC INDEX \\(RDB\\$PRIMARY\\d+\\)\\), "
        "T INDEX \\(RDB\\$PRIMARY\\d+\\)\\), N INDEX \\(RDB\\$PRIMARY\\d+\\)\\)\\)$")))
        << qPrintable(st.plan());
    // The same choice the extra documents made for their expense account, first code under 6 that
    // takes entries, so their expense lines are in the listing compared.
    const QString gasto = scalar(t(),
                                 "select first 1 cuenta from cuentas_contables where "
                                 "idf_empresa = ? and uso_de_la_cuenta = 'D' and cuenta "
                                 "starting with '6' order by cuenta",
                                 {empresa_})
                              .toString();
    // Copied into a vector because two ranges are added for this test alone, and the other tests
    // keep the shared table as it is.
    std::vector<Fechas> fechas(std::begin(kFechas), std::end(kFechas));
    // Starts in one year and ends in the next, so going month by month has to pass from December
    // to January.
    fechas.push_back({"2023-12-15", "2024-02-10"});
    // Ends before it starts: the reading by months must then agree with the single statement,
    // whose between finds no date.
    fechas.push_back({"2024-09-30", "2024-07-01"});
    qsizetype filas = 0;
    for (const Fechas& f : fechas)
        for (const QString& cuenta : {QString("110102001"), QString("410101001"), gasto}) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(f.desde, f.hasta, cuenta).toStdString());
            filas += iguales("select * from sp_listado_de_cuenta_por_fechas(?, ?, ?, ?)", entero,
                             {empresa_, cuenta, QDate::fromString(f.desde, Qt::ISODate),
                              QDate::fromString(f.hasta, Qt::ISODate)});
        }
    // Some ranges and accounts may well be empty on both sides, so rows are required of the sum
    // and not of each comparison.
    EXPECT_GT(filas, 0);
}

} // namespace

namespace {

// Takes the database and the helpers from the fixture above and adds one PlanInterno per test: the
// reader's name, the statement and the plan expected.
class PlanesInternos : public LectoresPorCuentaYMes,
                       public ::testing::WithParamInterface<PlanInterno> {};

// The statements inside the readers, prepared alone with the arguments they bind: a
// procedure's own plan says only NATURAL.
TEST_P(PlanesInternos, EachReachesTheLinesThroughTheIndexByAccountAndMonth) {
    // Prepares the statement and asks for its plan, so the question marks need no values. The
    // expected texts name a primary key by its table and column, as in documentos(id_documento),
    // and not by an engine number that can differ between databases.
    const QString plan = readablePlan(t(), QString::fromLatin1(GetParam().sql));
    // The whole text is compared, so a change in the join order or an added sort fails as well as
    // the loss of IX_DD_CUENTA_MES.
    EXPECT_EQ(plan, QString::fromLatin1(GetParam().plan)) << qPrintable(plan);
}

} // namespace

// The statements are written out here and not read from the procedures, so a change to a query
// inside a reader has to be repeated in its entry. The first two expect a SORT because they order
// or group by columns the index does not deliver in order. The function at the end names each test
// after its reader; the framework wants those names unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Lectores, PlanesInternos,
    ::testing::Values(
        PlanInterno{"mayor",
                    "select dc.id_documento_contable, dc.fecha, dd.debe from detalles_de_diario dd "
                    "join documentos_contables dc on dc.id_documento_contable = "
                    "dd.idf_documento_contable where dd.idf_cuenta_contable = ? and "
                    "dd.idf_periodo_mensual = ? and (? = 1 or dd.fecha between ? and ?) "
                    "order by dc.fecha, dc.secuencia, dd.id_detalle_de_diario",
                    "PLAN SORT (JOIN (DD INDEX (IX_DD_CUENTA_MES), DC INDEX "
                    "(documentos_contables(id_documento_contable))))"},
        PlanInterno{"estado_bancario",
                    "select d.fecha, d.idf_documento_contable, sum(d.cantidad) "
                    "from sp_periodos_de_empresa(?) p join detalles_de_diario d "
                    "on d.idf_cuenta_contable = ? and d.idf_periodo_mensual = "
                    "p.id_periodo_mensual and d.estado_del_documento = '1' and d.fecha between "
                    "? and ? group by d.fecha, d.idf_documento_contable "
                    "order by d.fecha, d.idf_documento_contable",
                    "PLAN SORT (JOIN (P NATURAL, D INDEX (IX_DD_CUENTA_MES)))"},
        PlanInterno{"saldo_bancario_anuladas",
                    "select sum(d.cantidad) from detalles_de_diario d where "
                    "d.idf_cuenta_contable = ? and d.idf_periodo_mensual = ? and "
                    "d.estado_del_documento = '2'",
                    "PLAN (D INDEX (IX_DD_CUENTA_MES))"},
        PlanInterno{"saldo_bancario_fechas",
                    "select sum(d.cantidad) from detalles_de_diario d where "
                    "d.idf_cuenta_contable = ? and d.idf_periodo_mensual = ? and "
                    "d.estado_del_documento = '1' and d.fecha between ? and ?",
                    "PLAN (D INDEX (IX_DD_CUENTA_MES))"},
        PlanInterno{"listado_de_una_cuenta",
                    "select d.id_detalle_de_diario from detalles_de_diario d where "
                    "d.idf_cuenta_contable = ? and d.idf_periodo_mensual = ? and "
                    "d.estado_del_documento in ('1', '2') and d.fecha between ? and ?",
                    "PLAN (D INDEX (IX_DD_CUENTA_MES))"},
        PlanInterno{
            "consulta_de_lineas",
            "select dc.id_documento_contable, t.abreviatura from detalles_de_diario dd "
            "join documentos_contables dc on dc.id_documento_contable = "
            "dd.idf_documento_contable join documentos t on t.id_documento = "
            "dc.idf_documento where dd.idf_cuenta_contable = ? and "
            "dd.idf_periodo_mensual = ? and dd.estado_del_documento in ('1', '2') and "
            "dd.fecha between ? and ?",
            "PLAN JOIN (DD INDEX (IX_DD_CUENTA_MES), DC INDEX "
            "(documentos_contables(id_documento_contable)), T INDEX (documentos(id_documento)))"}),
    [](const ::testing::TestParamInfo<PlanInterno>& i) { return std::string(i.param.lector); });
