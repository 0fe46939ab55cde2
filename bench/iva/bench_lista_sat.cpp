// Speed of the import of the tax authority's list into a reconciliation: a month of 20,000
// documents and a list of 20,000 rows (18,000 of them in the books, their numbers written with
// leading zeros; 2,000 only in the list), from the open of the file to the last row merged.
// Goal: <= 0.4 s. The match is one hash of the retrieved rows, never a search per list row.

#include <benchmark/benchmark.h>

#include <cstdio>

#include <QApplication>
#include <QTemporaryDir>

#include "companion/core/globals.h"
#include "companion/core/n_lector_xls.h"
#include "reports/iva/importar_lista_sat.h"
#include "runtime/dw/datastore.h"
#include "tests/support/xls_escritura.h"
#include "tests/support/reporte_lista_sat.h"

namespace {

constexpr long kDocumentos = 20000;
constexpr long kEnLibros = 18000;

QString g_lista;

QString escribirLista(const QString& carpeta) {
    std::vector<tv::test::CeldaXls> c = {tv::test::texto(1, 1, "Fecha de emisión")};
    // The month's invoices 2..20,001 of serie A; the list has 18,000 of them and 2,000 of its own.
    for (long i = 0; i < kDocumentos; ++i) {
        const long f = i + 2;
        const long numero = i < kEnLibros ? i + 2 : kDocumentos + i;
        c.push_back(tv::test::texto(f, 1, "2024-07-15T10:00:00"));
        c.push_back(tv::test::texto(f, 3, "FACT"));
        c.push_back(tv::test::texto(f, 4, "A"));
        c.push_back(tv::test::texto(f, 5, QStringLiteral("000%1").arg(numero)));
        c.push_back(tv::test::texto(f, 6, "5829417-1"));
        c.push_back(tv::test::texto(f, 7, "Comercial Demostración, S.A."));
        c.push_back(tv::test::texto(f, 10, QStringLiteral("%1").arg(1000000 + i)));
        c.push_back(tv::test::texto(f, 11, "Cliente de la lista"));
        c.push_back(tv::test::numero(f, 15, 112.5));
        c.push_back(tv::test::texto(f, 17, "NO"));
    }
    const QString ruta = carpeta + QStringLiteral("/lista.xls");
    const QString error = tv::test::escribirXls(ruta, c);
    if (!error.isEmpty())
        std::fprintf(stderr, "no se escribió la lista: %s\n", qPrintable(error));
    return ruta;
}

void llenar(rt::DataStore& ds) {
    ds.reset();
    for (long i = 0; i < kDocumentos; ++i) {
        const long r = ds.insertRow(0);
        ds.setItem(r, 1, rt::Value(QStringLiteral("A")));
        ds.setItem(r, 2, rt::Value(QString::number(i + 2)));
        ds.setItem(r, 3, rt::Value(rt::Decimal(112)));
        ds.setItem(r, 5, rt::Value(QStringLiteral("torvenal")));
    }
    ds.resetUpdate();
}

void BM_ImportarLista(benchmark::State& state) {
    rt::DataStore ds;
    ds.create(QString::fromUtf8(kReporteDeListaSat));
    for (auto _ : state) {
        state.PauseTiming();
        llenar(ds);
        state.ResumeTiming();
        n_lector_xls lector;
        const int r = f_importar_lista_sat(ds, kColumnasDeListaSat, lector, g_lista,
                                           {QStringLiteral("torvenal y SAT")});
        benchmark::DoNotOptimize(r);
    }
    long ambos = 0;
    for (long r = 1; r <= ds.rowCount(); ++r)
        ambos += ds.getItem(r, 5).toString() == QLatin1String("torvenal y SAT");
    std::printf("filas %ld, en ambos %ld\n", ds.rowCount(), ambos);
}
BENCHMARK(BM_ImportarLista)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    gs_nit_empresa = QStringLiteral("5829417-1");
    g_lista = escribirLista(dir.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
