// Movement totals kept by the database: every write of journal lines leaves them equal to the
// lines in the same transaction, two stations never meet on one row, and the fold keeps sums.

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "companion/core/mantenimiento_de_libros.h"
#include "runtime/core/decimal.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"
#include "schema_test_support.h"

using namespace schema_test;

namespace {

// Company E1 of seedSmallBooks (accounts E1-C1 and E1-C2, January and February) with one
// document in January of two lines.
class Movimientos : public ::testing::Test {
protected:
    // The final commit matters to tests that open a second connection: they add lines to D1, which
    // must already be visible there.
    void SetUp() override {
        ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
        seedSmallBooks(t());
        ASSERT_TRUE(exec(t(), "insert into documentos_contables (id_documento_contable, "
                              "idf_documento, idf_periodo_mensual, fecha) "
                              "values ('D1', 'E1-FV', 'E1-P1', date '2024-01-10')"));
        linea("L1", "D1", "E1-C1", 100, 0);
        linea("L2", "D1", "E1-C2", 0, 100);
        ASSERT_TRUE(t().commit());
    }
    rt::Transaction& t() { return db.transaction(); }
    // Without tr the line goes through the fixture's own transaction; passing one writes it from a
    // second station. A failed ASSERT in here leaves this helper only, so the calling test records
    // the failure and goes on.
    void linea(const QString& id, const QString& doc, const QString& cta, int debe, int haber,
               rt::Transaction* tr = nullptr) {
        rt::Transaction& x = tr ? *tr : t();
        ASSERT_TRUE(
            exec(x,
                 "insert into detalles_de_diario (id_detalle_de_diario, "
                 "idf_documento_contable, idf_cuenta_contable, debe, haber) "
                 "values (?, ?, ?, ?, ?)",
                 {id, doc, cta, rt::Value(rt::Decimal(debe)), rt::Value(rt::Decimal(haber))}))
            << qPrintable(x.sqlErrText());
    }
    // (month, account) rows where the totals differ from the lines.
    int diferencias() {
        // Zero means totals and lines agree. The check covers company E1, the one these tests
        // write to.
        return scalar(t(), "select count(*) from sp_verificar_movimientos('E1')").toInt();
    }
    // Counts rows, not amounts. One month and account may have several rows, because saves insert
    // new ones, so this number tells whether a write or a fold happened even when the sums stay
    // the same.
    int filas() { return scalar(t(), "select count(*) from movimientos_de_cuentas").toInt(); }
    // debe - haber of the account in the month, from the totals.
    rt::Decimal neto(const QString& mes, const QString& cta) {
        const rt::Value v = scalar(t(),
                                   "select sum(debe - haber) from movimientos_de_cuentas "
                                   "where idf_periodo_mensual = ? and idf_cuenta_contable = ?",
                                   {mes, cta});
        // A sum over no rows is null, which is read as zero so that a month without movements can
        // be compared with an expected 0.
        return v.isNull() ? rt::Decimal() : v.toDecimal();
    }

    // GoogleTest builds a new fixture object for each test, so each one starts from its own
    // database with the full schema.
    rt::test::TempDatabase db{schemaDir()};
};

// One way of changing lines. The sql runs through a single exec, so a case with several steps
// wraps them in an execute block.
struct Escritura {
    const char* nombre;
    const char* sql;
    // What the totals say afterwards: E1-C1's net in January and in February.
    int eneroC1, febreroC1;
};

class MovimientosTabla : public Movimientos, public ::testing::WithParamInterface<Escritura> {};

TEST_P(MovimientosTabla, EveryWritePathLeavesTheTotalsEqualToTheLines) {
    const Escritura& e = GetParam();
    // Agreement before the write is checked first; otherwise a difference found afterwards could
    // come from the setup.
    ASSERT_EQ(diferencias(), 0);
    ASSERT_TRUE(exec(t(), QString::fromLatin1(e.sql))) << qPrintable(t().sqlErrText());
    ASSERT_TRUE(t().commit());
    EXPECT_EQ(diferencias(), 0);
    // Both months are compared because the agreement check alone does not say where an amount
    // ended up: moving D1 to February must give 0 here and 100 in the next line.
    EXPECT_EQ(neto("E1-P1", "E1-C1"), rt::Decimal(e.eneroC1));
    EXPECT_EQ(neto("E1-P2", "E1-C1"), rt::Decimal(e.febreroC1));
}

// Expected values start from L1, a debit of 100 on E1-C1. A new credit of 30 gives 100 - 30 = 70,
// and a credit of 40 entered on E1-C2 and then moved to E1-C1 gives 60. L2 belongs to E1-C2, so it
// does not count in either column. The last argument turns nombre into the test's name, which must
// be unique and made of characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Caminos, MovimientosTabla,
    ::testing::Values(
        Escritura{"NuevaLinea",
                  "insert into detalles_de_diario (id_detalle_de_diario, idf_documento_contable, "
                  "idf_cuenta_contable, debe, haber) values ('L3', 'D1', 'E1-C1', 0, 30)",
                  70, 0},
        Escritura{"CambioDeMonto",
                  "update detalles_de_diario set debe = 250 where "
                  "id_detalle_de_diario = 'L1'",
                  250, 0},
        Escritura{"CambioDeCuenta",
                  "update detalles_de_diario set idf_cuenta_contable = "
                  "'E1-C2' where id_detalle_de_diario = 'L1'",
                  0, 0},
        Escritura{"LineaQueCambiaDeCuentaEnSuTransaccion",
                  "execute block as begin "
                  "insert into detalles_de_diario (id_detalle_de_diario, idf_documento_contable, "
                  "idf_cuenta_contable, debe, haber) values ('L3', 'D1', 'E1-C2', 0, 40); "
                  "update detalles_de_diario set idf_cuenta_contable = 'E1-C1' "
                  "where id_detalle_de_diario = 'L3'; end",
                  60, 0},
        Escritura{"LineaBorrada",
                  "delete from detalles_de_diario where id_detalle_de_diario = "
                  "'L1'",
                  0, 0},
        Escritura{"DocumentoBorrado",
                  "delete from documentos_contables where "
                  "id_documento_contable = 'D1'",
                  0, 0},
        // The totals are written before the row: a line that then fails to store (its key
        // is taken) takes its total back with it, even where a handler goes on.
        Escritura{"LineaQueNoSeGuarda",
                  "execute block as begin "
                  "insert into detalles_de_diario (id_detalle_de_diario, idf_documento_contable, "
                  "idf_cuenta_contable, debe, haber) values ('L1', 'D1', 'E1-C1', 55, 0); "
                  "when any do begin end end",
                  100, 0},
        Escritura{"DocumentoMovidoDeMes",
                  "update documentos_contables set idf_periodo_mensual "
                  "= 'E1-P2' where id_documento_contable = 'D1'",
                  0, 100}),
    [](const ::testing::TestParamInfo<Escritura>& i) { return std::string(i.param.nombre); });

// Totals are removed directly, without touching the lines, to prove that sp_verificar_movimientos
// can report a difference; the zero the other tests expect from it depends on that.
TEST_F(Movimientos, TheCheckFindsTotalsThatDifferFromTheLines) {
    ASSERT_TRUE(exec(t(), "delete from movimientos_de_cuentas where idf_cuenta_contable = "
                          "'E1-C2'"));
    ASSERT_TRUE(t().commit());
    const QList<Row> r = rows(t(), "select idf_periodo_mensual, idf_cuenta_contable, "
                                   "debe_lineas, haber_lineas, debe_totales, haber_totales "
                                   "from sp_verificar_movimientos('E1')");
    // Only E1-C2 may be listed. Columns 3 and 5 are the credit in the lines and in the totals: L2
    // still says 100 while the totals have nothing left and read as zero.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][1].toString(), "E1-C2");
    EXPECT_EQ(r[0][3].toDecimal(), rt::Decimal(100));
    EXPECT_EQ(r[0][5].toDecimal(), rt::Decimal());
    // The rebuild puts back what the lines say, by inserting.
    ASSERT_TRUE(exec(t(), "execute procedure sp_reconstruir_movimientos('E1')"));
    ASSERT_TRUE(t().commit());
    EXPECT_EQ(diferencias(), 0);
}

// A pair of rows that cancel out would leave the sums right and pass the agreement check, so the
// test compares the number of rows before and after. Neither update changes an amount, an account
// or a month.
TEST_F(Movimientos, AnUpdateThatMovesNoAmountWritesNoRow) {
    const int antes = filas();
    ASSERT_TRUE(exec(t(), "update detalles_de_diario set descripcion = 'otra' "
                          "where id_detalle_de_diario = 'L1'"));
    ASSERT_TRUE(exec(t(), "update documentos_contables set descripcion = 'otra' "
                          "where id_documento_contable = 'D1'"));
    ASSERT_TRUE(t().commit());
    EXPECT_EQ(filas(), antes);
}

// The database works out cantidad itself and ignores what the writer sends: L3 arrives with 5 and
// is stored as 100 - 30 = 70, and L1 is set to 999 but keeps 100 - 0 = 100.
TEST_F(Movimientos, EveryStoredLineIsDebitMinusCredit) {
    ASSERT_TRUE(exec(t(), "insert into detalles_de_diario (id_detalle_de_diario, "
                          "idf_documento_contable, idf_cuenta_contable, debe, haber, cantidad) "
                          "values ('L3', 'D1', 'E1-C1', 100, 30, 5)"));
    ASSERT_TRUE(exec(t(), "update detalles_de_diario set cantidad = 999 "
                          "where id_detalle_de_diario = 'L1'"));
    ASSERT_TRUE(t().commit());
    EXPECT_EQ(scalar(t(), "select cantidad from detalles_de_diario where id_detalle_de_diario "
                          "= 'L3'")
                  .toDecimal(),
              rt::Decimal(70));
    EXPECT_EQ(scalar(t(), "select cantidad from detalles_de_diario where id_detalle_de_diario "
                          "= 'L1'")
                  .toDecimal(),
              rt::Decimal(100));
}

// A negative side, whatever wrote it, is stored on the other side as positive; cantidad and
// the month's totals keep the same net.
struct LadoNegativo {
    const char* nombre;
    int debe, haber;
    // The two sides as they must be read back. With both negative, -10 and -4, the net is -10 + 4
    // = -6, so the line is stored as debit 0 and credit 6.
    int debeGuardado, haberGuardado;
};

class LadosNoNegativos : public Movimientos, public ::testing::WithParamInterface<LadoNegativo> {};

TEST_P(LadosNoNegativos, UnLadoNegativoPasaAlOtro) {
    const LadoNegativo& c = GetParam();
    linea("L3", "D1", "E1-C1", c.debe, c.haber);
    ASSERT_TRUE(t().commit());
    rt::Value debe, haber, cantidad;
    // The three targets are filled in the order of the selected columns.
    ASSERT_EQ(t().selectInto("select debe, haber, cantidad from detalles_de_diario "
                             "where id_detalle_de_diario = 'L3'",
                             {}, {&debe, &haber, &cantidad}),
              0);
    EXPECT_EQ(debe.toDecimal(), rt::Decimal(c.debeGuardado));
    EXPECT_EQ(haber.toDecimal(), rt::Decimal(c.haberGuardado));
    // Moving a side must not change the net: -10 on the debit side is -10 here, just as the credit
    // of 10 it is stored as.
    EXPECT_EQ(cantidad.toDecimal(), rt::Decimal(c.debe - c.haber));
    // An update that writes a negative side moves it the same way.
    ASSERT_TRUE(exec(t(), "update detalles_de_diario set debe = -debe, haber = -haber "
                          "where id_detalle_de_diario = 'L3'"));
    ASSERT_TRUE(t().commit());
    // L1 and L2 each have a zero side, so the smallest side over all lines can't be above zero; a
    // sign of 0 therefore means that no line holds a negative one.
    EXPECT_EQ(scalar(t(), "select min(minvalue(debe, haber)) from detalles_de_diario").toDecimal()
                  .sign(),
              0);
    EXPECT_EQ(diferencias(), 0);
}

// The cases cover a negative on each side alone and on both at once, where the two amounts have to
// be netted as well as moved.
INSTANTIATE_TEST_SUITE_P(Lados, LadosNoNegativos,
                         ::testing::Values(LadoNegativo{"debe_negativo", -10, 0, 0, 10},
                                           LadoNegativo{"haber_negativo", 0, -10, 10, 0},
                                           LadoNegativo{"ambos_negativos", -10, -4, 0, 6}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Repeated changes to the same lines pile up movement rows for the fold to join. The agreement
// check and the net afterwards show that joining them lost no amount.
TEST_F(Movimientos, TheFoldLeavesOneRowPerAccountWithTheSameSums) {
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(exec(t(), "update detalles_de_diario set debe = debe + 1, haber = haber "
                              "where id_detalle_de_diario = 'L1'"));
    ASSERT_TRUE(exec(t(), "update detalles_de_diario set haber = haber + 5 "
                          "where id_detalle_de_diario = 'L2'"));
    ASSERT_TRUE(t().commit());
    // Proves there is something to fold; with just two rows the later count of 2 would say
    // nothing.
    ASSERT_GT(filas(), 2);
    rt::Value leidas, escritas;
    // This call selects by month and leaves the company null; the later one names the company and
    // leaves the month null. The two results are the rows read and the rows written.
    ASSERT_EQ(t().selectInto("execute procedure sp_plegar_movimientos(null, 'E1-P1')", {},
                             {&leidas, &escritas}),
              0)
        << qPrintable(t().sqlErrText());
    // Setup left one row for each of its two lines, and each of the six updates added two: 2 + 10
    // + 2 = 14 rows read.
    EXPECT_EQ(leidas.toInt(), 2 + 2 * 5 + 2);
    EXPECT_EQ(escritas.toInt(), 2);
    ASSERT_TRUE(t().commit());
    EXPECT_EQ(filas(), 2);
    EXPECT_EQ(diferencias(), 0);
    // L1 went from 100 to 105 in five steps of 1.
    EXPECT_EQ(neto("E1-P1", "E1-C1"), rt::Decimal(105));
    // A month whose rows cancel out keeps none.
    ASSERT_TRUE(exec(t(), "delete from documentos_contables where id_documento_contable = 'D1'"));
    ASSERT_TRUE(exec(t(), "execute procedure sp_plegar_movimientos('E1', null)"));
    ASSERT_TRUE(t().commit());
    // Deleting D1 brought both accounts to a net of zero, and the fold then leaves no row for
    // them.
    EXPECT_EQ(filas(), 0);
}

// Firebird refuses the second of two updates of one row from open transactions; the saves
// only insert, so two stations posting to one account at once both commit.
TEST_F(Movimientos, TwoStationsSavingOnOneAccountAtOnceBothCommit) {
    // A second connection to the same database stands in for the other station.
    rt::Transaction otra;
    ASSERT_TRUE(otra.connect(db.params())) << qPrintable(otra.sqlErrText());
    linea("L3", "D1", "E1-C1", 10, 0);
    // Both lines are written while neither transaction has committed, which is where an update of
    // a shared total row would conflict. The commits then run in the reverse order of the writes.
    linea("L4", "D1", "E1-C1", 20, 0, &otra);
    EXPECT_TRUE(otra.commit()) << qPrintable(otra.sqlErrText());
    EXPECT_TRUE(t().commit()) << qPrintable(t().sqlErrText());
    EXPECT_EQ(diferencias(), 0);
    // Reads after both commits, so all three lines count: 100 + 10 + 20 = 130.
    EXPECT_EQ(neto("E1-P1", "E1-C1"), rt::Decimal(130));
}

TEST_F(Movimientos, AFoldLeavesAnotherStationsUncommittedRowsAlone) {
    rt::Transaction otra;
    ASSERT_TRUE(otra.connect(db.params())) << qPrintable(otra.sqlErrText());
    linea("L3", "D1", "E1-C1", 10, 0, &otra);
    linea("L4", "D1", "E1-C2", 0, 10, &otra);
    // Gives the fold committed and own rows to join for E1-C1 while the other station's rows for
    // the same account are still pending.
    ASSERT_TRUE(exec(t(), "update detalles_de_diario set debe = 150 where "
                          "id_detalle_de_diario = 'L1'"));
    ASSERT_TRUE(exec(t(), "execute procedure sp_plegar_movimientos(null, 'E1-P1')"))
        << qPrintable(t().sqlErrText());
    ASSERT_TRUE(t().commit());
    // This commit must not fail because of the fold that ran and committed before it.
    ASSERT_TRUE(otra.commit()) << qPrintable(otra.sqlErrText());
    EXPECT_EQ(diferencias(), 0);
    // 150 from the changed L1 plus 10 from the other station's L3. Had the fold dropped the
    // pending row, this would be 150.
    EXPECT_EQ(neto("E1-P1", "E1-C1"), rt::Decimal(160));
}

// Indexes made on empty tables say every key is the same until their statistics are computed;
// the connect mends books that have rows, and folds a month crowded with movement rows.
TEST_F(Movimientos, OnConnectStatisticsAreComputedAndCrowdedMonthsFolded) {
    // Five debits of 7 on E1-C1 and five credits of 7 on E1-C2, so D1 stays balanced and January
    // gets well more movement rows than the 5 passed to the call below.
    for (int i = 0; i < 10; ++i)
        linea(QStringLiteral("M%1").arg(i), "D1", i % 2 ? "E1-C1" : "E1-C2", i % 2 ? 7 : 0,
              i % 2 ? 0 : 7);
    ASSERT_TRUE(t().commit());
    // Null and 0 both count as not computed. The table name is in capitals because Firebird stores
    // unquoted names that way.
    const QString sinEstadistica =
        "select count(*) from rdb$indices where rdb$relation_name = 'DETALLES_DE_DIARIO' "
        "and coalesce(rdb$statistics, 0) = 0";
    // Some index must lack statistics beforehand, or finding none afterwards would prove nothing.
    ASSERT_GT(scalar(t(), sinEstadistica).toInt(), 0);
    QString error;
    // At least 2, since both the statistics and the crowded month need work.
    EXPECT_GE(f_mantener_libros_al_conectar(t(), 5, &error), 2) << qPrintable(error);
    EXPECT_EQ(scalar(t(), sinEstadistica).toInt(), 0);
    EXPECT_EQ(filas(), 2);
    EXPECT_EQ(diferencias(), 0);
    // Nothing left to mend: nothing done.
    EXPECT_EQ(f_mantener_libros_al_conectar(t(), 5, &error), 0) << qPrintable(error);
    // The queries above used this same object, so the call must also end with no transaction left
    // open on it, even when it found nothing to do.
    EXPECT_FALSE(t().inTransaction());
}

} // namespace
