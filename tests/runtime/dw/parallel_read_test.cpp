#include <gtest/gtest.h>

#include "runtime/db/frozen_readers.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/test/temp_database.h"

namespace rt {
namespace {

// Accounts 1..5 with 90·k lines each (more than a handed-over block for the larger ones) and a
// procedure that gives one part of them: the accounts whose number falls to the part, in account
// and line order, each row carrying its account as its order. Part 2 of a read in four parts
// fails when asked to, to see a part's error reach the store; asked so, every text but one of the
// last account is a number.
constexpr int kCuentas = 5;

const char* kDefinicion = R"yaml(
style: tabular
sql: "select cuenta, linea, monto, texto, orden from sp_tramos(:falla, :dw_part, :dw_parts)"
arguments:
  - {name: falla, type: number}
parallel: {order: orden}
columns:
  - {name: cuenta, type: long}
  - {name: linea, type: long}
  - {name: monto, type: decimal(2)}
  - {name: texto, type: char(40)}
)yaml";

class ParallelRead : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
        ASSERT_EQ(t().execute(QStringLiteral("CREATE TABLE tramos_lineas (cuenta INTEGER, linea "
                                             "INTEGER, monto NUMERIC(18,2), texto VARCHAR(40))")),
                  0)
            << qPrintable(t().sqlErrText());
        ASSERT_EQ(t().executeImmediate(QStringLiteral(R"sql(
CREATE PROCEDURE sp_tramos (falla INTEGER, parte INTEGER, partes INTEGER)
RETURNS (cuenta INTEGER, linea INTEGER, monto NUMERIC(18,2), texto VARCHAR(40), orden INTEGER)
AS
BEGIN
    FOR SELECT cuenta, linea, monto, texto FROM tramos_lineas
         WHERE MOD(cuenta - 1, :partes) = :parte - 1
         ORDER BY cuenta, linea
          INTO cuenta, linea, monto, texto
    DO
    BEGIN
        IF (falla = 1 AND parte = 2 AND partes = 4 AND linea = 100) THEN
            orden = 1 / (parte - 2);
        IF (falla = 2 AND NOT (cuenta = 5 AND linea = 400)) THEN
            texto = linea;
        orden = cuenta;
        SUSPEND;
    END
END)sql")),
                  0)
            << qPrintable(t().sqlErrText());
        ASSERT_TRUE(t().commit());
        Statement ins(t(), QStringLiteral("INSERT INTO tramos_lineas VALUES (?, ?, ?, ?)"));
        for (int c = 1; c <= kCuentas; ++c)
            for (int l = 1; l <= 90 * c; ++l)
                ASSERT_EQ(
                    ins.execute({Value(c), Value(l),
                                 Value(*Decimal::parse(QStringLiteral("%1.%2").arg(l).arg(
                                     c, 2, 10, QLatin1Char('0')))),
                                 Value(QStringLiteral("línea %1 de la cuenta %2").arg(l).arg(c))}),
                    0)
                    << qPrintable(t().sqlErrText());
        ASSERT_TRUE(t().commit());
    }
    void TearDown() override { DataStore::setParallelParts(0); }

    Transaction& t() { return db.transaction(); }

    void open(DataStore& ds) {
        QString err;
        ASSERT_EQ(ds.create(QString::fromUtf8(kDefinicion), &err), 1) << err.toStdString();
        ds.setTransObject(&t());
    }
    // Every row as text, in the store's order.
    static QStringList rows(DataStore& ds) {
        QStringList out;
        for (long r = 1; r <= ds.rowCount(); ++r)
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(ds.getItem(r, "cuenta").toString(), ds.getItem(r, "linea").toString(),
                            ds.getItem(r, "monto").toString(), ds.getItem(r, "texto").toString());
        return out;
    }
    QStringList readIn(int parts, bool sliced) {
        DataStore::setParallelParts(parts);
        DataStore ds;
        open(ds);
        const long n = sliced ? ds.retrieveInSlices({Value(0)}) : ds.retrieve({Value(0)});
        EXPECT_GE(n, 0) << ds.lastError().toStdString();
        return rows(ds);
    }

    test::TempDatabase db;
};

TEST_F(ParallelRead, PartsGiveTheRowsOfOneStatementInItsOrder) {
    const QStringList one = readIn(1, false);
    ASSERT_EQ(one.size(), 90 * 15);
    EXPECT_EQ(one.first(), QStringLiteral("1|1|1.01|línea 1 de la cuenta 1"));
    EXPECT_EQ(one.last(), QStringLiteral("5|450|450.05|línea 450 de la cuenta 5"));
    for (int parts : {2, 3, 4, 7}) {
        SCOPED_TRACE(parts);
        EXPECT_EQ(readIn(parts, false), one);
        EXPECT_EQ(readIn(parts, true), one);
    }
}

TEST_F(ParallelRead, APartThatFailsFailsTheRead) {
    DataStore::setParallelParts(4);
    DataStore ds;
    open(ds);
    EXPECT_EQ(ds.retrieve({Value(1)}), -1);
    EXPECT_NE(ds.lastError(), QString());
    // The same store reads again once the cause is gone.
    EXPECT_EQ(ds.retrieve({Value(0)}), 90 * 15) << ds.lastError().toStdString();

    // Met in a later slice, the failure ends the read there; the rows before it stay.
    ds.setSliceRows(10);
    EXPECT_GE(ds.retrieveInSlices({Value(1)}), 0) << ds.lastError().toStdString();
    ds.finishFetch();
    EXPECT_FALSE(ds.isFetching());
    EXPECT_NE(ds.lastError(), QString());
    EXPECT_GT(ds.rowsRead(), 10);
    EXPECT_LT(ds.rowsRead(), 90 * 15);
}

// A value its column cannot hold leaves nothing of the read, in parts as in one statement.
TEST_F(ParallelRead, AValueThatDoesNotFitLeavesNoRow) {
    QString corta = QString::fromUtf8(kDefinicion);
    corta.replace(QStringLiteral("{name: texto, type: char(40)}"),
                  QStringLiteral("{name: texto, type: long}"));
    for (int parts : {1, 3}) {
        SCOPED_TRACE(parts);
        DataStore::setParallelParts(parts);
        DataStore ds;
        QString err;
        ASSERT_EQ(ds.create(corta, &err), 1) << err.toStdString();
        ds.setTransObject(&t());
        EXPECT_EQ(ds.retrieve({Value(2)}), -1);
        EXPECT_TRUE(ds.lastError().contains(QStringLiteral("texto")))
            << ds.lastError().toStdString();
        EXPECT_EQ(ds.rowCount(), 0);
    }
}

TEST_F(ParallelRead, ReadersWaitForNoWriterAndSeeTheSameBooks) {
    FrozenReaders* pool = t().frozenReaders();
    ASSERT_NE(pool, nullptr);
    const QString sql = QStringLiteral("select cuenta from sp_tramos(0, 1, 1)");
    // The procedure's table is found through it.
    EXPECT_EQ(pool->tablesRead(sql), QStringList{QStringLiteral("TRAMOS_LINEAS")});

    // Another station's unsaved line holds the books: no frozen readers (the store then reads
    // in one statement), and the read still gives the committed rows.
    Transaction other;
    ASSERT_TRUE(other.connect(db.params()));
    ASSERT_EQ(other.execute(QStringLiteral("INSERT INTO tramos_lineas VALUES (9, 1, 1, 'x')")), 0)
        << qPrintable(other.sqlErrText());
    EXPECT_TRUE(pool->start(3, sql).empty());
    EXPECT_EQ(readIn(3, false).size(), 90 * 15);

    // The store's own unsaved line holds them too, and its read sees that line.
    ASSERT_TRUE(other.rollback());
    ASSERT_EQ(t().execute(QStringLiteral("INSERT INTO tramos_lineas VALUES (4, 999, 1, 'z')")), 0);
    const QStringList conLaPropia = readIn(3, true);
    EXPECT_EQ(conLaPropia.size(), 90 * 15 + 1);
    EXPECT_TRUE(conLaPropia.contains(QStringLiteral("4|999|1.00|z")));
    ASSERT_TRUE(t().rollback());
    ASSERT_EQ(other.execute(QStringLiteral("INSERT INTO tramos_lineas VALUES (9, 1, 1, 'x')")), 0);

    // Saved: three readers, all of one snapshot taken after the save; a later save is seen by
    // none of them.
    ASSERT_TRUE(other.commit());
    const auto readers = pool->start(3, sql);
    ASSERT_EQ(readers.size(), 3u);
    ASSERT_EQ(other.execute(QStringLiteral("INSERT INTO tramos_lineas VALUES (9, 2, 1, 'y')")), 0);
    ASSERT_TRUE(other.commit());
    for (Transaction* r : readers) {
        Value n;
        ASSERT_EQ(r->selectInto(QStringLiteral("select count(*) from tramos_lineas"), {}, {&n}), 0)
            << qPrintable(r->sqlErrText());
        EXPECT_EQ(n.toLongLong(), 90 * 15 + 1);
        r->commit();
        pool->release(r);
    }
    other.disconnect();
}

TEST_F(ParallelRead, ADefinitionReadInPartsNamesItsMarkersAndOrder) {
    DataStore ds;
    QString err;
    QString sinMarcas = QString::fromUtf8(kDefinicion);
    sinMarcas.replace(QStringLiteral(":dw_parts"), QStringLiteral("3"));
    EXPECT_NE(ds.create(sinMarcas, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral(":dw_parts"))) << err.toStdString();

    QString sinOrden = QString::fromUtf8(kDefinicion);
    sinOrden.replace(QStringLiteral(", orden from"), QStringLiteral(" from"));
    DataStore::setParallelParts(3);
    ASSERT_EQ(ds.create(sinOrden, &err), 1) << err.toStdString();
    ds.setTransObject(&t());
    EXPECT_EQ(ds.retrieve({Value(0)}), -1);
    EXPECT_TRUE(ds.lastError().contains(QStringLiteral("«orden»"))) << ds.lastError().toStdString();
}

// Each account's name from a second statement, by the account the rows give: read once on the
// transaction that reads the rows (bound with the rows' arguments), in parts as in one
// statement; an account named after that reading is found by reading it again.
TEST_F(ParallelRead, LookupsFillTheirColumnsByTheRowsKey) {
    ASSERT_EQ(t().execute(QStringLiteral("CREATE TABLE tramos_nombres (cuenta INTEGER, nombre "
                                         "VARCHAR(30))")),
              0);
    ASSERT_TRUE(t().commit());
    for (int c = 1; c <= 4; ++c)
        ASSERT_EQ(t().execute(QStringLiteral("INSERT INTO tramos_nombres VALUES (?, ?)"),
                              {Value(c), Value(QStringLiteral("cuenta número %1").arg(c))}),
                  0);
    ASSERT_TRUE(t().commit());
    QString conNombre = QString::fromUtf8(kDefinicion);
    conNombre.replace(QStringLiteral("columns:\n"),
                      QStringLiteral("lookups:\n  - key: cuenta\n    sql: \"select cuenta, nombre "
                                     "from tramos_nombres where cuenta > :falla\"\n    columns: "
                                     "[nombre]\ncolumns:\n  - {name: nombre, type: char(30)}\n"));
    auto read = [&](int parts, bool sliced) {
        DataStore::setParallelParts(parts);
        DataStore ds;
        QString err;
        EXPECT_EQ(ds.create(conNombre, &err), 1) << err.toStdString();
        ds.setTransObject(&t());
        EXPECT_GE(sliced ? ds.retrieveInSlices({Value(0)}) : ds.retrieve({Value(0)}), 0)
            << ds.lastError().toStdString();
        ds.finishFetch();
        QStringList out;
        for (long r = 1; r <= ds.rowCount(); ++r)
            out << ds.getItem(r, "cuenta").toString() + QLatin1Char('|') +
                       ds.getItem(r, "nombre").toString() + QLatin1Char('|') +
                       ds.getItem(r, "texto").toString();
        return out;
    };
    const QStringList one = read(1, false);
    ASSERT_EQ(one.size(), 90 * 15);
    EXPECT_EQ(one.first(), QStringLiteral("1|cuenta número 1|línea 1 de la cuenta 1"));
    // Account 5 has no name: its rows keep what their statement gave.
    EXPECT_EQ(one.last(), QStringLiteral("5||línea 450 de la cuenta 5"));
    for (int parts : {3, 4}) {
        SCOPED_TRACE(parts);
        EXPECT_EQ(read(parts, false), one);
        EXPECT_EQ(read(parts, true), one);
    }

    // Named by another station while the first rows are on the page: the later rows find it.
    DataStore::setParallelParts(1);
    DataStore ds;
    QString err;
    ASSERT_EQ(ds.create(conNombre, &err), 1) << err.toStdString();
    ds.setTransObject(&t());
    ds.setSliceRows(10);
    ASSERT_GE(ds.retrieveInSlices({Value(0)}), 0) << ds.lastError().toStdString();
    ASSERT_TRUE(ds.isFetching());
    Transaction other;
    ASSERT_TRUE(other.connect(db.params()));
    ASSERT_EQ(other.execute(QStringLiteral("INSERT INTO tramos_nombres VALUES (5, 'cinco')")), 0);
    ASSERT_TRUE(other.commit());
    ds.finishFetch();
    EXPECT_EQ(ds.getItem(ds.rowCount(), "nombre").toString(), QStringLiteral("cinco"));
    EXPECT_EQ(ds.getItem(1, "nombre").toString(), QStringLiteral("cuenta número 1"));
    other.disconnect();
}

TEST_F(ParallelRead, ALookupNamesItsColumnsAndAKeyTheRowsGive) {
    const QString base = QString::fromUtf8(kDefinicion);
    struct Caso {
        const char* lookup;
        const char* alCrear; // the fault create reports, or "" when retrieve reports it
        const char* alLeer;
    };
    for (const Caso& c : {
             Caso{"  - {key: cuenta, sql: \"select 1, 2 from rdb$database\", columns: [falta]}\n",
                  "«falta»", ""},
             Caso{"  - {key: cuenta, sql: \"select 1 from rdb$database\"}\n", "key, sql y columns",
                  ""},
             Caso{"  - {key: otra, sql: \"select 1, 2 from rdb$database\", columns: [texto]}\n",
                  "", "«otra»"},
             Caso{"  - {key: cuenta, sql: \"select 1, 2 from no_hay\", columns: [texto]}\n", "",
                  "NO_HAY"},
         }) {
        SCOPED_TRACE(c.lookup);
        QString def = base;
        def.replace(QStringLiteral("columns:\n"),
                    QStringLiteral("lookups:\n%1columns:\n").arg(QString::fromUtf8(c.lookup)));
        for (int parts : {1, 3}) {
            DataStore::setParallelParts(parts);
            DataStore ds;
            QString err;
            if (*c.alCrear) {
                EXPECT_NE(ds.create(def, &err), 1);
                EXPECT_TRUE(err.contains(QString::fromUtf8(c.alCrear))) << err.toStdString();
                continue;
            }
            ASSERT_EQ(ds.create(def, &err), 1) << err.toStdString();
            ds.setTransObject(&t());
            EXPECT_EQ(ds.retrieve({Value(0)}), -1);
            EXPECT_TRUE(ds.lastError().contains(QString::fromUtf8(c.alLeer), Qt::CaseInsensitive))
                << ds.lastError().toStdString();
            EXPECT_EQ(ds.rowCount(), 0);
        }
    }
}

} // namespace
} // namespace rt
