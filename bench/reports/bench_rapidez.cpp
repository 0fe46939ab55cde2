// Where a trial balance's time goes: its statement alone (the reader, the roll-up to the
// summary accounts and the chart's names), fetched whole by a bare statement, beside the
// report's figure from Accept to the first page (bench_reportes.cpp).

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/reports/comun.h"
#include "companion/core/globals.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"

namespace {

void alone(const std::string& nombre, int anoDesde, int desde, int anoHasta, int hasta) {
    const QString inicio = periodo(anoDesde, desde);
    const QString fin = periodo(anoHasta, hasta);
    rt::Statement st(*g_t, QStringLiteral("select * from sp_saldos_acumulados(?, ?, ?, 'S', 5) "
                                          "order by cuenta"));
    std::vector<rt::Value> fila;
    const auto t0 = std::chrono::steady_clock::now();
    st.open({rt::Value(gs_id_empresa), rt::Value(inicio), rt::Value(fin)});
    while (st.fetch(fila) == 0) {
    }
    st.close();
    g_figuras[nombre] = segundos(t0);
    g_t->commit();
}

void BM_BalanceSoloSentencia(benchmark::State& state) {
    for (auto _ : state) {
        alone("trial balance 2023, statement alone", 2023, 1, 2023, 13);
        alone("trial balance 2024, statement alone", 2024, 1, 2024, 12);
        alone("trial balance month, statement alone", 2024, 7, 2024, 7);
    }
}

BENCHMARK(BM_BalanceSoloSentencia)->Iterations(3)->Unit(benchmark::kMillisecond);

const int metas = registrarMetas({{"trial balance 2023, statement alone", 0.05, false},
                                  {"trial balance 2024, statement alone", 0.17, false},
                                  {"trial balance month, statement alone", 0.1, false}});

} // namespace
