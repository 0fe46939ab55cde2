// Where a trial balance's time goes: its statement alone (the reader joined to the chart's
// codes and names; the report adds the summary accounts up after it), fetched whole by a bare
// statement, beside the report's figure from Accept to the first page (bench_reportes.cpp).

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
    rt::Statement st(*g_t, QStringLiteral("select c.cuenta, c.nombre_de_la_cuenta, "
                                          "c.nivel_de_la_cuenta, c.clasificacion, "
                                          "c.uso_de_la_cuenta, r.saldo_anterior, r.debe, "
                                          "r.haber, r.saldo "
                                          "from sp_saldos_de_cuentas(?, ?, ?, 'S') r "
                                          "join cuentas_contables c "
                                          "on c.id_cuenta_contable = r.idf_cuenta_contable"));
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
