// Speed of the database layer where users wait: saving many journal lines in one transaction
// and retrieving large books. Targets: insert >= 50k rows/s embedded; the runtime cursor
// within 1.3x of a raw fbclient loop over the same rows.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <firebird/Interface.h>

#include "runtime/core/decimal.h"
#include "runtime/core/value.h"
#include "runtime/db/connection.h"
#include "runtime/db/embedded_root.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"

namespace {

// Builds a throwaway Firebird database, fills the table diario, then times bulk inserts and two
// ways of reading diario back. main connects one transaction object, publishes it in g_t and
// commits the filled table before the benchmarks run, because the fetches read that table. Each
// benchmark leaves its best rate in a global, and main compares and prints those rates after the
// run.
constexpr int kInsertRows = 100000;
// The fetch counters report this number rather than the rows they read, so it must stay the size
// of the fill in main.
constexpr int kFetchRows = 1000000;

QTemporaryDir* g_dir = nullptr;
rt::Transaction* g_t = nullptr;
// Best round of each benchmark in rows per second, so one slow round does not count. A rate still
// at 0 means that no round of that benchmark finished.
double g_insertRate = 0, g_runtimeRate = 0, g_rawRate = 0;

// The column order is shared with lineValues and with the raw loop, which copies fixed sizes: 4
// bytes for INTEGER and DATE, 8 for NUMERIC(18,2). Changing a type here means changing both.
const char* kCreate = "CREATE TABLE %1 (id_linea INTEGER NOT NULL, idf_cuenta INTEGER NOT NULL, "
                      "cargo NUMERIC(18,2), abono NUMERIC(18,2), fecha DATE, "
                      "documento VARCHAR(20), concepto VARCHAR(40))";

// One journal-like row, values varying the way real lines do.
QList<rt::Value> lineValues(int i) {
    // Odd rows carry a cargo and even rows an abono. Row 3 gets mantissa 3 * 7 + 5 = 26 with two
    // decimals, 0.26, in cargo and 0 in abono; row 4 gets 0.33 in abono. The date steps through
    // the 366 days of 2024 and then starts again.
    return {rt::Value(i),
            rt::Value(1000 + i % 1000),
            rt::Value(rt::Decimal::fromMantissa(i % 2 ? (i % 100000) * 7 + 5 : 0, 2)),
            rt::Value(rt::Decimal::fromMantissa(i % 2 ? 0 : (i % 100000) * 7 + 5, 2)),
            rt::Value(QDate(2024, 1, 1).addDays(i % 366)),
            rt::Value(QStringLiteral("FAC-%1").arg(i / 10)),
            rt::Value(QStringLiteral("Venta según factura %1").arg(i % 5000))};
}

bool insertRows(const QString& table, int n) {
    // A parameter cannot stand for a table name, so the name goes into the text; the values are
    // bound, which lets one statement serve all n rows.
    rt::Statement ins(*g_t,
                      QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?, ?, ?)").arg(table));
    for (int i = 0; i < n; ++i) {
        if (ins.execute(lineValues(i)) != 0)
            return false;
    }
    return g_t->commit();
}

void BM_InsertJournal(benchmark::State& state) {
    int round = 0;
    for (auto _ : state) {
        // Each round inserts into an empty table of its own, ins_0, ins_1 and so on. Its creation
        // is committed first, since Firebird lets later statements use a new table only after the
        // commit.
        state.PauseTiming();
        const QString table = QStringLiteral("ins_%1").arg(round++);
        g_t->execute(QString::fromLatin1(kCreate).arg(table));
        g_t->commit();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (!insertRows(table, kInsertRows)) {
            state.SkipWithError(qPrintable(g_t->sqlErrText()));
            return;
        }
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        g_insertRate = std::max(g_insertRate, kInsertRows / s);
    }
    // The framework averages this rate over the rounds, while g_insertRate keeps the best one.
    state.counters["rows/s"] =
        benchmark::Counter(double(kInsertRows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FetchRuntimeCursor(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rt::Cursor c(*g_t, QStringLiteral("SELECT * FROM diario"));
        if (c.open() != 0) {
            state.SkipWithError(qPrintable(g_t->sqlErrText()));
            return;
        }
        std::vector<rt::Value> row;
        long long rows = 0;
        qsizetype chars = 0;
        while (c.fetch(row) == 0) {
            ++rows;
            // Turning one text column into a string makes the loop use what it fetched;
            // DoNotOptimize then keeps the sum from being dropped.
            chars += row[5].toString().size();
        }
        c.close();
        g_t->commit();
        benchmark::DoNotOptimize(chars);
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        g_runtimeRate = std::max(g_runtimeRate, rows / s);
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kFetchRows), benchmark::Counter::kIsIterationInvariantRate);
}

// The physical limit: fbclient's own loop reading each field of the message in place.
void BM_FetchRawFbclient(benchmark::State& state) {
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    // This wrapper records errors instead of throwing them, which is why the state is tested after
    // the calls below.
    CheckStatusWrapper st(master->getStatus());
    IAttachment* att = g_t->connection()->attachment();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ITransaction* tra = att->startTransaction(&st, 0, nullptr);
        IStatement* stmt = att->prepare(&st, tra, 0, "SELECT * FROM diario", 3,
                                        IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* meta = stmt->getOutputMetadata(&st);
        std::vector<unsigned char> buf(meta->getMessageLength(&st));
        unsigned off[7], nul[7];
        for (unsigned i = 0; i < 7; ++i) {
            off[i] = meta->getOffset(&st, i);
            nul[i] = meta->getNullOffset(&st, i);
        }
        IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
        long long rows = 0, sum = 0;
        // The end of the rows and an error both leave this loop; the state test further down tells
        // them apart.
        while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
            ++rows;
            const unsigned char* b = buf.data();
            int32_t a, c;
            int64_t d, e;
            ISC_DATE f;
            uint16_t l1, l2;
            // memcpy reads the fields without alignment or aliasing trouble. A VARCHAR starts with
            // its 2-byte length, and only that part is read.
            std::memcpy(&a, b + off[0], 4);
            std::memcpy(&c, b + off[1], 4);
            std::memcpy(&d, b + off[2], 8);
            std::memcpy(&e, b + off[3], 8);
            std::memcpy(&f, b + off[4], 4);
            std::memcpy(&l1, b + off[5], 2);
            std::memcpy(&l2, b + off[6], 2);
            sum += a + c + d + e + f + l1 + l2 + *reinterpret_cast<const int16_t*>(b + nul[2]);
        }
        rs->close(&st);
        meta->release();
        stmt->free(&st);
        tra->commit(&st);
        benchmark::DoNotOptimize(sum);
        if (st.getState() & IStatus::STATE_ERRORS) {
            state.SkipWithError("fbclient error");
            return;
        }
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        g_rawRate = std::max(g_rawRate, rows / s);
    }
    st.dispose();
    state.counters["rows/s"] =
        benchmark::Counter(double(kFetchRows), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_InsertJournal)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FetchRuntimeCursor)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FetchRawFbclient)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString error;
    if (!rt::prepareEmbeddedRoot(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir dir;
    g_dir = &dir;
    rt::ConnectParams p;
    p.database = dir.filePath(QStringLiteral("bench.fdb"));
    {
        // The creating connection lives only in this block, so the object is gone before t
        // connects to the same file.
        rt::Connection c;
        if (!c.create(p, 16384)) {
            std::fprintf(stderr, "%s\n", qPrintable(c.status().sqlErrText));
            return 1;
        }
    }
    rt::Transaction t;
    g_t = &t;
    if (!t.connect(p)) {
        std::fprintf(stderr, "%s\n", qPrintable(t.sqlErrText()));
        return 1;
    }
    std::fprintf(stderr, "Filling %d journal rows for the fetch benchmarks...\n", kFetchRows);
    t.execute(QString::fromLatin1(kCreate).arg(QStringLiteral("diario")));
    t.commit();
    if (!insertRows(QStringLiteral("diario"), kFetchRows)) {
        std::fprintf(stderr, "%s\n", qPrintable(t.sqlErrText()));
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf(
        "\ninsert (one transaction, one prepared statement): %.0f rows/s (target >= 50000)\n",
        g_insertRate);
    std::printf("fetch through the runtime cursor into Values:     %.0f rows/s\n", g_runtimeRate);
    std::printf("fetch as a raw fbclient loop:                     %.0f rows/s\n", g_rawRate);
    // A time ratio is the inverse of the rate ratio: 2,000,000 raw rows/s against 1,600,000
    // through the cursor gives 1.25x.
    if (g_runtimeRate > 0)
        std::printf("runtime cursor takes %.2fx the raw loop's time (target <= 1.30)\n",
                    g_rawRate / g_runtimeRate);
    t.disconnect();
    return 0;
}
