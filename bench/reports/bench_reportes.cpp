// Speed of the big statements where users wait, on the first company of the shared large
// books (about 250k journal lines over 2023 and 2024, 2023 and January-June 2024 closed with
// their month-end balances). Goals: trial balance of the year <= 0.17 s from Accept to the first
// page shown, closing balances <= 42 ms, trial balance of one month <= 0.1 s, ledger
// July-December first page <= 2 s and last page <= 0.2 s, its PDF <= 6 s and XLSX <= 2 s, the
// report form shown <= 100 ms. The trial balance computed from every line is printed for
// comparison only.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench/gen/libros_grandes.h"
#include "companion/core/demo_database.h"
#include "companion/core/globals.h"
#include "reports/definidos/definicion_de_reporte.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "dialogs/wp_basica.h"
#include "libs/companion_core/register_classes.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/torvenpcv2/register_classes.h"
#include "libs/tvqwr02/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "runtime/db/connection.h"
#include "runtime/db/embedded_root.h"
#include "runtime/db/migrations.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/registry.h"
#include "runtime/test/drivers.h"
#include "runtime/test/scripted_dialogs.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/message.h"

namespace {

rt::Transaction* g_t = nullptr;
QTemporaryDir* g_dir = nullptr;
bool g_fallo = false;
std::map<std::string, double> g_figuras;

double segundos(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

QString periodo(int ano, int mes) {
    rt::Value v;
    g_t->selectInto(
        QStringLiteral("select pm.id_periodo_mensual from periodos_mensuales pm join "
                       "periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
                       "where pa.idf_empresa = ? and pa.ano = ? and pm.correlativo = ?"),
        {rt::Value(gs_id_empresa), rt::Value(QString::number(ano)), rt::Value(mes)}, {&v});
    return v.toString();
}

// Opens the report and answers its form with the values; `alAceptar` is called when Accept
// is pressed and `alMostrar` when the first page has been laid out.
wr_reporte_definido* correr(const QString& clase, const std::map<QString, rt::Value>& valores,
                            std::chrono::steady_clock::time_point* aceptado,
                            double* formaMostrada = nullptr) {
    const auto t0 = std::chrono::steady_clock::now();
    rt::ModalDriver previo = rt::setModalDriver([&](rt::Window* w) {
        auto* f = dynamic_cast<wp_basica*>(w);
        if (!f) {
            rt::close(w);
            return;
        }
        if (formaMostrada)
            *formaMostrada = segundos(t0);
        for (const auto& [col, v] : valores)
            f->dw_1->setItem(1, col, v);
        *aceptado = std::chrono::steady_clock::now();
        f->pb_aceptar_clicked();
    });
    auto* w = dynamic_cast<wr_reporte_definido*>(rt::ClassRegistry::create(clase));
    rt::open(w);
    rt::test::processPosted();
    rt::setModalDriver(previo);
    w->dw_1->pageCount(); // the first page laid out, as the preview shows it
    return w;
}

std::map<QString, rt::Value> balance(int desde, int hasta) {
    return {{QStringLiteral("periodo_inicio"), rt::Value(periodo(2024, desde))},
            {QStringLiteral("periodo_final"), rt::Value(periodo(2024, hasta))},
            {QStringLiteral("nivel"), rt::Value(5)},
            {QStringLiteral("excluir_cierres"), rt::Value(QStringLiteral("S"))}};
}

void BM_BalanceAno(benchmark::State& state) {
    for (auto _ : state) {
        std::chrono::steady_clock::time_point t;
        wr_reporte_definido* w = correr(QStringLiteral("wr_balance_de_saldos"), balance(1, 12), &t);
        g_figuras["trial balance year"] = segundos(t);
        state.counters["filas"] = double(w->dw_1->rowCount());
        rt::close(w);
    }
}

void BM_BalanceMes(benchmark::State& state) {
    for (auto _ : state) {
        std::chrono::steady_clock::time_point t;
        wr_reporte_definido* w = correr(QStringLiteral("wr_balance_de_saldos"), balance(7, 7), &t);
        g_figuras["trial balance month"] = segundos(t);
        rt::close(w);
    }
}

// The stored month-end rows of the last closed month (June 2024), rolled up by level: what
// the balances at that month read, with no movements.
void BM_SaldosDeCierre(benchmark::State& state) {
    rt::DataStore ds;
    const QString sql = QStringLiteral(
        "select a.cuenta, a.nombre_de_la_cuenta, a.nivel_de_la_cuenta, sum(s.saldo) saldo "
        "from saldos_mensuales s join cuentas_contables d on d.id_cuenta_contable = "
        "s.idf_cuenta_contable join cuentas_contables a on a.idf_empresa = d.idf_empresa and "
        "d.cuenta starting with a.cuenta where s.idf_periodo_mensual = :as_periodo group by "
        "a.cuenta, a.nombre_de_la_cuenta, a.nivel_de_la_cuenta order by a.cuenta");
    QString yaml = QStringLiteral("sql: \"%1\"\narguments:\n  - {name: as_periodo, type: string}\n"
                                  "columns:\n  - {name: cuenta, type: char(30)}\n"
                                  "  - {name: nombre_de_la_cuenta, type: char(100)}\n"
                                  "  - {name: nivel_de_la_cuenta, type: long}\n"
                                  "  - {name: saldo, type: decimal(2)}\n")
                       .arg(sql);
    ds.create(yaml);
    ds.setTransObject(g_t);
    const QString junio = periodo(2024, 6);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ds.retrieve({rt::Value(junio)});
        g_figuras["closing balances"] = segundos(t0) * 1000;
        state.counters["filas"] = double(ds.rowCount());
    }
}

// The same year computed from every line since the first month, the stored balances ignored.
void BM_BalanceDesdeLineas(benchmark::State& state) {
    std::shared_ptr<const DefinicionDeReporte> def;
    for (const auto& d : f_definiciones_de_reportes())
        if (d->clase == QLatin1String("wr_balance_de_saldos"))
            def = d;
    if (!def) {
        g_fallo = true;
        state.SkipWithError("no está la definición wr_balance_de_saldos");
        return;
    }
    auto sinSaldos = std::make_shared<DefinicionDeReporte>(*def);
    sinSaldos->sql.replace(QStringLiteral("where p.abierto = 'N'"), QStringLiteral("where 1 = 0"));
    // A reworded statement would otherwise time the stored balances under this name.
    if (sinSaldos->sql == def->sql) {
        g_fallo = true;
        std::fprintf(stderr, "bench_reportes: el SQL del balance ya no tiene el texto que se "
                             "reemplaza; el balance desde las líneas no se midió\n");
        state.SkipWithError("el reemplazo del SQL no cambió nada");
        return;
    }
    const auto valores = balance(1, 12);
    for (auto _ : state) {
        rt::DataStore ds;
        ds.create(QString::fromUtf8(sinSaldos->dataObjectYaml({})));
        ds.setTransObject(g_t);
        const auto t0 = std::chrono::steady_clock::now();
        ds.retrieve({rt::Value(gs_id_empresa), valores.at("periodo_inicio"),
                     valores.at("periodo_final"), rt::Value(5), rt::Value(QStringLiteral("S"))});
        g_figuras["trial balance from lines"] = segundos(t0);
    }
}

void BM_Mayor(benchmark::State& state) {
    for (auto _ : state) {
        std::chrono::steady_clock::time_point t;
        wr_reporte_definido* w = correr(
            QStringLiteral("wr_libro_mayor_con_acumulado"),
            {{QStringLiteral("periodo_inicio"), rt::Value(periodo(2024, 7))},
             {QStringLiteral("periodo_final"), rt::Value(periodo(2024, 12))},
             {QStringLiteral("folio"), rt::Value(1)},
             {QStringLiteral("palabra_folio"), rt::Value(QStringLiteral("Folio"))}},
            &t);
        g_figuras["ledger first page"] = segundos(t);
        state.counters["filas"] = double(w->dw_1->rowCount());
        auto t0 = std::chrono::steady_clock::now();
        w->triggerEvent(QStringLiteral("ue_golast"));
        w->dw_1->widget()->repaint();
        g_figuras["ledger last page"] = segundos(t0);
        t0 = std::chrono::steady_clock::now();
        w->dw_1->saveAs(g_dir->filePath(QStringLiteral("mayor.pdf")), rt::SaveAsType::PDF, false);
        g_figuras["ledger pdf"] = segundos(t0);
        t0 = std::chrono::steady_clock::now();
        w->dw_1->saveAs(g_dir->filePath(QStringLiteral("mayor.xlsx")), rt::SaveAsType::XLSX, true);
        g_figuras["ledger xlsx"] = segundos(t0);
        rt::close(w);
    }
}

void BM_FormaMostrada(benchmark::State& state) {
    for (auto _ : state) {
        std::chrono::steady_clock::time_point t;
        double forma = 0;
        wr_reporte_definido* w =
            correr(QStringLiteral("wr_balance_de_saldos"), balance(7, 7), &t, &forma);
        g_figuras["report form shown"] = forma * 1000;
        rt::close(w);
    }
}

} // namespace

BENCHMARK(BM_FormaMostrada)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalanceAno)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaldosDeCierre)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalanceMes)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalanceDesdeLineas)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mayor)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString error;
    if (!rt::prepareEmbeddedRoot(&error)) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    companion_core::register_classes();
    torvenpcv2::register_classes();
    companion_ui::register_classes();
    tvqwr02::register_classes();
    tvqwin01::register_classes();
    const QString cache = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                          QStringLiteral("/../bench_cache/libros_1m.fdb"));
    if (!librosGrandesEnCache(cache, &error)) {
        fprintf(stderr, "no se generaron los libros: %s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir dir;
    g_dir = &dir;
    rt::Registry::setStorePath(dir.filePath(QStringLiteral("registro.ini")));
    const QString copia = dir.filePath(QStringLiteral("libros.fdb"));
    if (!QFile::copy(cache, copia)) {
        fprintf(stderr, "no se pudo copiar %s\n", qPrintable(cache));
        return 1;
    }
    QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
    rt::Transaction t;
    if (!t.connect(parametrosDeLibros(copia))) {
        fprintf(stderr, "%s\n", qPrintable(t.sqlErrText()));
        return 1;
    }
    g_t = &t;
    rt::Value id;
    t.selectInto(QStringLiteral("select first 1 id_empresa from empresas order by id_empresa"), {},
                 {&id});
    gs_id_empresa = id.toString().trimmed();
    rt::Value lineas;
    t.selectInto(QStringLiteral("select count(*) from detalles_de_diario dd join "
                                "documentos_contables dc on dc.id_documento_contable = "
                                "dd.idf_documento_contable where dc.idf_empresa = ?"),
                 {rt::Value(gs_id_empresa)}, {&lineas});
    fprintf(stderr, "libros: %lld líneas de la empresa\n", lineas.toLongLong());
    gi_niveles_cuenta = 5;
    ConexionPrincipal c;
    c.transaccion = [] { return g_t; };
    f_asignar_conexion_principal(c);
    rt::test::ScriptedDialogs cajas;
    cajas.allow(QString());
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    for (const char* k : {"trial balance year", "closing balances", "trial balance month",
                          "trial balance from lines", "ledger first page", "ledger last page",
                          "ledger pdf", "ledger xlsx", "report form shown"}) {
        const bool ms = std::string(k) == "closing balances" || std::string(k) == "report form shown";
        printf("%s: %.3f %s\n", k, g_figuras[k], ms ? "ms" : "s");
    }
    f_asignar_conexion_principal(ConexionPrincipal{});
    return g_fallo ? 1 : 0;
}
