// Speed of the data window engine where users wait: retrieving a year of journal lines
// (1M rows x 8 columns), then sorting, filtering, finding and updating them.
// Goals: retrieve within 1.5x of a raw fbclient fetch of the same query, <= 64 bytes per cell;
// sort by two columns <= 1 s; filter <= 0.5 s; find over every row <= 0.3 s; update of 10k
// modified rows <= 1 s.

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
#include "runtime/dw/datastore.h"

namespace {

// Row count that fill() writes, and that BM_RawFetch and BM_Retrieve check against. It must stay
// at or above kUpdateRows * 97, the highest row BM_Update10k edits (970,000).
constexpr int kRows = 1000000;
constexpr int kUpdateRows = 10000;

// Points at main's local transaction, set before fill() runs. The data store is bound to the same
// object, so a commit or rollback through it also ends the store's work.
rt::Transaction* g_t = nullptr;
rt::DataStore* g_ds = nullptr; // retrieved once, shared by the sort/filter/find benchmarks
// Best time in seconds over the iterations of each benchmark. 0 means not measured yet, which is
// why each update tests for it before taking the minimum.
double g_raw = 0, g_retrieve = 0, g_sort = 0, g_filter = 0, g_find = 0, g_findEval = 0,
       g_update = 0;
double g_bytesPerCell = 0;

// BM_RawFetch reads the fields by position with fixed C types, so the column order here must match
// its offsets. The query must also stay the same as the one in kDefinition, or the ratio to raw
// compares different work.
const char* kSelect = "SELECT id_linea, id_documento, cuenta, descripcion, debe, haber, fecha, "
                      "correlativo FROM lineas";

const char* kDefinition = R"(
sql: "SELECT id_linea, id_documento, cuenta, descripcion, debe, haber, fecha, correlativo FROM lineas"
columns:
  - {name: id_linea, type: long}
  - {name: id_documento, type: long}
  - {name: cuenta, type: char(20)}
  - {name: descripcion, type: char(60)}
  - {name: debe, type: decimal(2)}
  - {name: haber, type: decimal(2)}
  - {name: fecha, type: date}
  - {name: correlativo, type: int}
update:
  table: lineas
  key: [id_linea]
  columns: [id_documento, cuenta, descripcion, debe, haber, fecha, correlativo]
  where: key_and_modified
)";

double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

bool fill() {
    // Filled inside the engine (one EXECUTE BLOCK), the key built afterwards: the bench measures
    // the data store, not the loading.
    if (g_t->execute(QStringLiteral(
            "CREATE TABLE lineas (id_linea INTEGER NOT NULL, id_documento INTEGER, "
            "cuenta VARCHAR(20), descripcion VARCHAR(60), debe NUMERIC(18,2), haber NUMERIC(18,2), "
            "fecha DATE, correlativo SMALLINT)")) != 0)
        return false;
    // Firebird makes a new table usable by other statements once its DDL is committed, so the
    // INSERTs below depend on this.
    g_t->commit();
    // Values derive from i alone, so each run gets the same data. For i = 9: id_linea 10,
    // id_documento 9 / 8 + 1 = 2, cuenta 1101 + 71271 mod 1000 = 1372, debe (63 + 5) / 100 = 0.68,
    // haber 0, fecha 2024-01-10, correlativo 2. Odd i fills debe, even i fills haber.
    const QString block =
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE i BIGINT = 0; BEGIN WHILE (i < %1) DO BEGIN "
            "INSERT INTO lineas VALUES (:i + 1, :i / 8 + 1, CAST(1101 + MOD(:i * 7919, 1000) AS "
            "VARCHAR(20)), 'Venta según factura ' || MOD(:i, 5000), "
            "IIF(MOD(:i, 2) = 1, (MOD(:i, 100000) * 7 + 5) / 100.00, 0), "
            "IIF(MOD(:i, 2) = 0, (MOD(:i, 100000) * 7 + 5) / 100.00, 0), "
            "DATEADD(MOD(:i, 366) DAY TO DATE '2024-01-01'), MOD(:i, 8) + 1); i = i + 1; END END")
            .arg(kRows);
    if (g_t->execute(block) != 0)
        return false;
    g_t->commit();
    if (g_t->execute(QStringLiteral(
            "ALTER TABLE lineas ADD CONSTRAINT pk_lineas PRIMARY KEY (id_linea)")) != 0)
        return false;
    // Firebird completes DDL work at commit, so a failure to build the key can surface here;
    // returning the result lets main stop.
    return g_t->commit();
}

// The physical limit: fbclient's own loop reading each field of the message in place.
void BM_RawFetch(benchmark::State& state) {
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    CheckStatusWrapper st(master->getStatus());
    // Borrowed from the shared connection, so it is not released here; only the transaction below
    // is this function's own.
    IAttachment* att = g_t->connection()->attachment();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ITransaction* tra = att->startTransaction(&st, 0, nullptr);
        // Length 0 tells Firebird that the text is null-terminated. Prefetching the metadata
        // brings the output layout along with the prepare.
        IStatement* stmt =
            att->prepare(&st, tra, 0, kSelect, 3, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* meta = stmt->getOutputMetadata(&st);
        // One buffer serves all rows: each fetch overwrites it, and the layout is fixed per
        // statement, so the offsets are looked up once.
        std::vector<unsigned char> buf(meta->getMessageLength(&st));
        unsigned off[8], nul[8];
        for (unsigned i = 0; i < 8; ++i) {
            off[i] = meta->getOffset(&st, i);
            nul[i] = meta->getNullOffset(&st, i);
        }
        IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
        long long rows = 0, sum = 0;
        while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
            ++rows;
            const unsigned char* b = buf.data();
            int32_t a, c;
            int64_t d, e;
            ISC_DATE f;
            int16_t g;
            uint16_t l1, l2;
            // memcpy reads each field without relying on its alignment in the message.
            std::memcpy(&a, b + off[0], 4);
            std::memcpy(&c, b + off[1], 4);
            // A VARCHAR starts with a two-byte length. Only that is read; the text stays in the
            // buffer.
            std::memcpy(&l1, b + off[2], 2);
            std::memcpy(&l2, b + off[3], 2);
            // NUMERIC(18,2) arrives as a scaled 64-bit integer, so 0.68 is read as 68.
            std::memcpy(&d, b + off[4], 8);
            std::memcpy(&e, b + off[5], 8);
            std::memcpy(&f, b + off[6], 4);
            std::memcpy(&g, b + off[7], 2);
            sum += a + c + d + e + f + g + l1 + l2 + *reinterpret_cast<const int16_t*>(b + nul[4]);
        }
        // Close, free and commit also release their objects on success; the metadata is only
        // reference-counted and needs its own release().
        rs->close(&st);
        meta->release();
        stmt->free(&st);
        tra->commit(&st);
        // Keeps the compiler from dropping the field reads, whose sum is otherwise unused.
        benchmark::DoNotOptimize(sum);
        if (st.getState() & IStatus::STATE_ERRORS) {
            state.SkipWithError("fbclient error");
            return;
        }
        const double s = seconds(t0);
        g_raw = g_raw == 0 ? s : std::min(g_raw, s);
        // The loop ends the same way at end of data and on a failed fetch, so a short read shows
        // up here.
        if (rows != kRows)
            state.SkipWithError("row count");
    }
    st.dispose();
}

void BM_Retrieve(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Fills the store that the later benchmarks work on. The commit falls outside the time
        // kept in g_retrieve.
        const long n = g_ds->retrieve();
        const double s = seconds(t0);
        g_t->commit();
        if (n != kRows) {
            state.SkipWithError(qPrintable(g_ds->lastError()));
            return;
        }
        g_retrieve = g_retrieve == 0 ? s : std::min(g_retrieve, s);
    }
    g_bytesPerCell = double(g_ds->dataBytes()) / (double(kRows) * 8);
    state.counters["bytes/cell"] = g_bytesPerCell;
}

void BM_SortTwoColumns(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Back to id order first, or later iterations would sort rows that are already in the
        // target order.
        g_ds->setSort("id_linea A");
        g_ds->sort();
        g_ds->setSort("cuenta A, fecha D");
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        g_ds->sort();
        const double s = seconds(t0);
        g_sort = g_sort == 0 ? s : std::min(g_sort, s);
    }
}

void BM_Filter(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        g_ds->setFilter("");
        g_ds->filter();
        // Amounts repeat every 100,000 rows. Odd positions from 42857 (3000.04) pass, 28,572 per
        // block, so 285,720 rows are kept. Account 1101 falls only on even i, where debe is 0.
        g_ds->setFilter("debe > 3000 and cuenta <> '1101'");
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        g_ds->filter();
        const double s = seconds(t0);
        g_filter = g_filter == 0 ? s : std::min(g_filter, s);
    }
    state.counters["kept"] = double(g_ds->rowCount());
    // Restores all rows, since the searches and the row numbers in BM_Update10k count on the full
    // set.
    g_ds->setFilter("");
    g_ds->filter();
}

void BM_FindEveryRow(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // No filled description equals this text, so the search has to go through to the last row.
        // Anything but 0 is treated as an error.
        const long r = g_ds->find("descripcion = 'no existe' and debe > 0", 1, g_ds->rowCount());
        const double s = seconds(t0);
        if (r != 0)
            state.SkipWithError("found a row");
        g_find = g_find == 0 ? s : std::min(g_find, s);
    }
}

// The same search through the expression evaluator (any expression that is not a plain
// comparison takes this path).
void BM_FindEvaluator(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // The shortest filled description has 21 characters, so this never matches either and the
        // whole range is evaluated.
        const long r = g_ds->find("len(descripcion) = 3 and debe > 0", 1, g_ds->rowCount());
        const double s = seconds(t0);
        if (r != 0)
            state.SkipWithError("found a row");
        g_findEval = g_findEval == 0 ? s : std::min(g_findEval, s);
    }
}

void BM_Update10k(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // In id order, row r * 97 is the line with that id_linea, so the same lines, spread from
        // 97 to 970,000, are edited each time.
        g_ds->setSort("id_linea A");
        g_ds->sort();
        for (long r = 1; r <= kUpdateRows; ++r)
            g_ds->setItem(r * 97, "descripcion", rt::Value(QStringLiteral("cambiada %1").arg(r)));
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = g_ds->update(false, true);
        const double s = seconds(t0);
        state.PauseTiming();
        // Rollback must come before retrieve: the reload then brings back the original
        // descriptions, and the next iteration again starts from unmodified rows.
        g_t->rollback();
        g_ds->retrieve();
        g_t->commit();
        state.ResumeTiming();
        if (rc != 1) {
            state.SkipWithError(qPrintable(g_ds->lastError()));
            return;
        }
        g_update = g_update == 0 ? s : std::min(g_update, s);
    }
}

// Benchmarks run in registration order and share one store, so BM_Retrieve must come before those
// below it, and a run narrowed with --benchmark_filter must keep it in.
BENCHMARK(BM_RawFetch)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Retrieve)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SortTwoColumns)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Filter)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindEveryRow)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindEvaluator)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Update10k)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString error;
    if (!rt::prepareEmbeddedRoot(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Removes the directory and database when main ends. Declared before the transaction, so it is
    // destroyed after it.
    QTemporaryDir dir;
    rt::ConnectParams p;
    p.database = dir.filePath(QStringLiteral("bench_dw.fdb"));
    {
        // The scope ends the creating connection before the transaction connects to the same file.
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
    std::fprintf(stderr, "Filling %d journal lines...\n", kRows);
    const auto f0 = std::chrono::steady_clock::now();
    if (!fill()) {
        std::fprintf(stderr, "%s\n", qPrintable(t.sqlErrText()));
        return 1;
    }
    std::fprintf(stderr, "filled in %.1f s\n", seconds(f0));
    // Declared after t, so it is destroyed while the transaction it uses still exists.
    rt::DataStore ds;
    g_ds = &ds;
    QString err;
    if (ds.create(QString::fromLatin1(kDefinition), &err) != 1) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return 1;
    }
    ds.setTransObject(&t);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // These figures are the best iteration from the g_ variables, not the averages the library
    // prints. A benchmark that did not run shows 0.
    std::printf("\nraw fbclient fetch of 1M x 8:   %.3f s\n", g_raw);
    std::printf("retrieve into the data store:   %.3f s  = %.2fx raw (goal <= 1.50)\n", g_retrieve,
                g_raw > 0 ? g_retrieve / g_raw : 0);
    std::printf("memory per cell:                %.1f bytes (goal <= 64)\n", g_bytesPerCell);
    std::printf("sort by two columns:            %.3f s (goal <= 1.0)\n", g_sort);
    std::printf("filter expression:              %.3f s (goal <= 0.5)\n", g_filter);
    std::printf("find over every row:            %.3f s (goal <= 0.3)\n", g_find);
    std::printf("find through the evaluator:     %.3f s\n", g_findEval);
    std::printf("update of 10k modified rows:    %.3f s (goal <= 1.0)\n", g_update);
    t.disconnect();
    return 0;
}
