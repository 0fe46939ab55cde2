// The legal books by pages on the large books' first company: the journal with account names
// of July 2024 (first page <= 0.5 s, PDF <= 3 s) and of all 2024 (first page <= 2 s, last page
// <= 0.3 s after it, PDF <= 12 s), and the summarised ledger of 2024 at level 5 (<= 0.5 s,
// January-June read from stored balances only). Each journal's debits and credits are added up
// beside the figure: Σdebe - Σhaber of the rows shown must be 0.00.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

#include <QString>

#include "bench/reports/comun.h"
#include "companion/core/globals.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/core/decimal.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/window.h"

namespace {

// Builds the arguments a book is run with, both ends in 2024. Period numbers go past the calendar:
// rango(7, 7) is July alone, while rango(1, 13) also takes in period 13, after December. The map
// is returned by value, so a caller can add its own keys, as the ledger cases do.
std::map<QString, rt::Value> rango(int desde, int hasta) {
    return {{QStringLiteral("periodo_inicio"), rt::Value(periodo(2024, desde))},
            {QStringLiteral("periodo_final"), rt::Value(periodo(2024, hasta))},
            {QStringLiteral("folio"), rt::Value(1)},
            {QStringLiteral("palabra_folio"), rt::Value(QStringLiteral("Folio"))}};
}

// Reads the rows still held by the open window's store, so it must run before rt::close(w). Rows
// count from 1 to rowCount() inclusive.
void sumarDiario(const char* nombre, wr_reporte_definido* w) {
    rt::DataStore& ds = w->dw_1->store();
    rt::Decimal debe, haber;
    for (long i = 1; i <= ds.rowCount(); ++i) {
        debe = *debe.add(ds.getItemDecimal(i, QStringLiteral("debe")).toDecimal());
        haber = *haber.add(ds.getItemDecimal(i, QStringLiteral("haber")).toDecimal());
    }
    // Appended with a leading newline, so each journal gets its own line in the sums main prints
    // last.
    g_sumas += QStringLiteral("\n%1: Σdebe - Σhaber = %2 over %3 rows")
                   .arg(QString::fromLatin1(nombre), dinero(*debe.sub(haber)))
                   .arg(ds.rowCount());
}

// The columns of a statement's result as a data object lists them.
QString columnasDe(const rt::Statement& st) {
    QString out;
    for (const rt::ColumnInfo& c : st.columns()) {
        QString tipo;
        // Decimals keep their scale and strings their length; a type without its own case is
        // declared long.
        switch (c.type) {
        case rt::Value::Type::Decimal:
            tipo = QStringLiteral("decimal(%1)").arg(c.scale);
            break;
        case rt::Value::Type::Date:
            tipo = QStringLiteral("date");
            break;
        case rt::Value::Type::String:
            tipo = QStringLiteral("char(%1)").arg(c.charLength);
            break;
        default:
            tipo = QStringLiteral("long");
        }
        // One entry of the list under "columns:". A decimal of scale 2 with the alias DEBE becomes
        // {name: debe, type: "decimal(2)"}.
        out += QStringLiteral("  - {name: %1, type: \"%2\"}\n").arg(c.alias.toLower(), tipo);
    }
    return out;
}

// Times only the saving. The name is the key under which main looks the figure up, so it must
// equal one given to registrarMetas below, or the time is never printed.
void pdf(const char* nombre, wr_reporte_definido* w, const char* archivo) {
    const auto t0 = std::chrono::steady_clock::now();
    w->dw_1->saveAs(g_dir->filePath(QString::fromLatin1(archivo)), rt::SaveAsType::PDF, false);
    g_figuras[nombre] = segundos(t0);
}

void BM_DiarioConNombresJulio(benchmark::State& state) {
    for (auto _ : state) {
        wr_reporte_definido* w = medir("journal with names July 2024 first page",
                                       QStringLiteral("wr_libro_diario_V190124"), rango(7, 7));
        sumarDiario("journal with names July 2024", w);
        pdf("journal with names July 2024 pdf", w, "diario_julio.pdf");
        rt::close(w);
    }
}

void BM_DiarioConNombresAno(benchmark::State& state) {
    for (auto _ : state) {
        // The fourth argument names a second figure, for the last page, taken in the same run.
        wr_reporte_definido* w =
            medir("journal with names 2024 first page", QStringLiteral("wr_libro_diario_V190124"),
                  rango(1, 13), "journal with names 2024 last page");
        sumarDiario("journal with names 2024", w);
        pdf("journal with names 2024 pdf", w, "diario_ano.pdf");
        rt::close(w);
        // Where the rest of the rows' time goes: the engine alone, then the data store's read.
        const QList<rt::Value> args{rt::Value(gs_id_empresa), rt::Value(periodo(2024, 1)),
                                    rt::Value(periodo(2024, 13))};
        const QString sql = QStringLiteral("select * from sp_libro_diario(?, ?, ?, 'N')");
        // Declared outside the timed part and kept in scope after its close, because
        // columnasDe(st) still reads its columns further down.
        rt::Statement st(*g_t, sql);
        std::vector<rt::Value> fila;
        auto t0 = std::chrono::steady_clock::now();
        st.open(args);
        long filas = 0;
        // A fetch that returns anything but 0 ends the loop; the rows are only counted, so the
        // time is that of the engine and the fetch.
        while (st.fetch(fila) == 0)
            ++filas;
        st.close();
        g_figuras["journal with names 2024 statement alone"] = segundos(t0);
        g_t->commit();
        rt::DataStore ds;
        ds.create(QStringLiteral("sql: \"select * from sp_libro_diario(:e, :i, :f, 'N')\"\n"
                                 "arguments:\n  - {name: e, type: string}\n  - {name: i, type: "
                                 "string}\n  - {name: f, type: string}\ncolumns:\n") +
                  columnasDe(st));
        ds.setTransObject(g_t);
        // The clock restarts after the store is created and given its transaction, so the figure
        // covers the retrieve alone.
        t0 = std::chrono::steady_clock::now();
        // The same list serves both reads: its order, company, first period and last period,
        // matches the three markers above and the arguments e, i and f.
        ds.retrieve(args);
        g_figuras["journal with names 2024 data store read"] = segundos(t0);
        g_sumas += QStringLiteral("\njournal with names 2024 statement: %1 rows").arg(filas);
        g_t->commit();
    }
}

void BM_MayorResumido(benchmark::State& state) {
    for (auto _ : state) {
        // Stops at period 12, unlike the journal of the year, which goes on to 13.
        std::map<QString, rt::Value> v = rango(1, 12);
        v[QStringLiteral("nivel")] = rt::Value(5);
        rt::close(
            medir("summarised ledger 2024 level 5", QStringLiteral("wr_libro_mayor_resumido"), v));
    }
}

// The detailed ledger's PDF alone, July-December, every account.
void BM_MayorPdf(benchmark::State& state) {
    for (auto _ : state) {
        std::chrono::steady_clock::time_point t;
        std::map<QString, rt::Value> v = rango(7, 12);
        v[QStringLiteral("cuenta_inicial")] = rt::Value(QString());
        v[QStringLiteral("cuenta_final")] = rt::Value(QString());
        // correr hands back the starting instant through t, and the next line turns it into a
        // figure before the PDF is begun.
        wr_reporte_definido* w = correr(QStringLiteral("wr_libro_mayor_con_acumulado"), v, &t);
        g_figuras["ledger first page (pdf case)"] = segundos(t);
        pdf("ledger pdf alone", w, "mayor_solo.pdf");
        rt::close(w);
    }
}

// Runs while the program's globals are set up, before main, which adds these goals to its own
// table. The variable exists only to make the call happen. With false as third value the goal is
// in seconds.
const int r = registrarMetas({{"journal with names July 2024 first page", 0.5, false},
                              {"journal with names July 2024 pdf", 3, false},
                              {"journal with names 2024 first page", 2, false},
                              {"journal with names 2024 last page", 0.3, false},
                              {"journal with names 2024 pdf", 12, false},
                              {"journal with names 2024 statement alone", 2, false},
                              {"journal with names 2024 data store read", 2, false},
                              {"summarised ledger 2024 level 5", 0.5, false},
                              {"ledger first page (pdf case)", 0.3, false},
                              {"ledger pdf alone", 6, false}});

} // namespace

// The fixed count keeps the library from repeating the body until its timing settles. Its own time
// also covers the sums and the PDF, so the goals are compared with g_figuras instead.
BENCHMARK(BM_DiarioConNombresJulio)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiarioConNombresAno)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MayorResumido)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MayorPdf)->Iterations(1)->Unit(benchmark::kMillisecond);
