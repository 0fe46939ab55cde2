// The bank reconciliation on the large books, through the window as a user runs it: the bank
// account of one company (receipts and journal entries, about 28,000 documents) reconciled in
// December 2024, so every document of both years is listed. Goals: from the period choice to
// the list shown <= 1 s; a radio filter with its re-sort <= 0.1 s; marking 1,000 documents
// (keypad "*" on the mark) and saving <= 0.5 s. The marks saved are counted by one SQL of its
// own afterwards.
//
// The books are generated once into <build>/bench_cache and copied, so the cache stays as made.

#include <cstdio>
#include <functional>
#include <memory>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>

#include "bench/gen/libros_grandes.h"
#include "companion/core/globals.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "masters/w_reconciliacion.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "runtime/test/scripted_dialogs.h"
#include "runtime/ui/keys.h"

namespace {

// The generator's bank account: the third detail account of class 1, on every receipt and
// journal entry.
const QString kCuentaBanco = QStringLiteral("110101003");

struct Estado {
    std::unique_ptr<rt::Transaction> t;
    std::unique_ptr<rt::test::ScriptedDialogs> dialogos;
    std::unique_ptr<rt::test::ResponseHandlers> respuestas;
    QString diciembre;
    rt::WindowPtr var;
    QPointer<w_reconciliacion> w;
    long filas = 0;
    double lista = -1, sinConciliar = -1, conciliados = -1, todos = -1, marcar = -1;
    int salvado = 0;
} g;

rt::Value escalar(const QString& sql, const QList<rt::Value>& params = {}) {
    rt::Value v;
    if (g.t->selectInto(sql, params, {&v}) != 0)
        v = rt::Value();
    g.t->commit();
    return v;
}

double cronometrar(const std::function<void()>& accion) {
    QElapsedTimer reloj;
    reloj.start();
    accion();
    return reloj.nsecsElapsed() / 1e9;
}

// Opens the window, the account and the period chosen by the pickers; the time runs from the
// period picker's answer to the list painted.
double abrir() {
    QElapsedTimer reloj;
    g.respuestas->on(QStringLiteral("w_seleccion_cuenta"),
                     [](rt::Window* v) { rt::closeWithReturn(v, rt::Value(kCuentaBanco)); });
    g.respuestas->on(QStringLiteral("w_seleccion_periodo_mensual"), [&reloj](rt::Window* v) {
        reloj.start();
        rt::closeWithReturn(v, rt::Value(g.diciembre));
    });
    rt::open(g.var, QStringLiteral("w_reconciliacion"));
    rt::test::processPosted();
    g.w = static_cast<w_reconciliacion*>(g.var.data());
    if (g.w)
        g.w->dw_1->widget()->repaint();
    return reloj.isValid() ? reloj.nsecsElapsed() / 1e9 : -1;
}

void BM_ListaMostrada(benchmark::State& state) {
    for (auto _ : state) {
        if (g.w)
            rt::close(g.w.data());
        g.lista = abrir();
        state.SetIterationTime(g.lista);
        g.filas = g.w ? g.w->dw_1->rowCount() : 0;
        state.counters["documentos"] = double(g.filas);
    }
}

double filtrar(QRadioButton* rb) {
    return cronometrar([rb] {
        rb->click();
        rt::test::processPosted();
        g.w->dw_1->widget()->repaint();
    });
}

// A case run alone opens the list first.
void listaAbierta() {
    if (!g.w)
        g.lista = abrir();
}

void BM_MarcarMilYSalvar(benchmark::State& state) {
    listaAbierta();
    for (auto _ : state) {
        auto* dw = g.w->dw_1;
        g.marcar = cronometrar([dw] {
            for (long f = 1; f <= 1000 && f <= dw->rowCount(); ++f) {
                dw->setRow(f);
                dw->setColumn(QStringLiteral("mes_nombre"));
                rt::test::keyClick(dw->widget(), rt::vk::Multiply);
            }
            rt::test::processPosted();
            g.salvado = g.w->wf_salvar();
        });
        state.SetIterationTime(g.marcar);
    }
}

// With the 1,000 marks saved, one radio filter measured from the other list: the
// unreconciled (0) and the reconciled (1) from all, all (2) from the unreconciled.
void BM_Filtro(benchmark::State& state) {
    listaAbierta();
    const int caso = int(state.range(0));
    QRadioButton* rb[] = {g.w->rb_sinmarcar, g.w->rb_marcados, g.w->rb_todos};
    double* figura[] = {&g.sinConciliar, &g.conciliados, &g.todos};
    QRadioButton* desde = caso == 2 ? g.w->rb_sinmarcar : g.w->rb_todos;
    for (auto _ : state) {
        filtrar(desde);
        *figura[caso] = filtrar(rb[caso]);
        state.SetIterationTime(*figura[caso]);
        state.counters["filas"] = double(g.w->dw_1->rowCount());
    }
    filtrar(g.w->rb_todos);
}

} // namespace

BENCHMARK(BM_ListaMostrada)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarcarMilYSalvar)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filtro)->DenseRange(0, 2)->Iterations(5)->UseManualTime()->Unit(
    benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString error;
    QTemporaryDir dir;
    g.t = librosComoConexionPrincipal(dir.path(), QStringLiteral("reconciliacion.fdb"), &error);
    if (!g.t) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    companion_ui::register_classes();
    tvqwin01::register_classes();
    g.diciembre = escalar(QStringLiteral("select pm.id_periodo_mensual from periodos_mensuales pm "
                                         "join periodos_anuales pa "
                                         "on pa.id_periodo_anual = pm.idf_periodo_anual "
                                         "where pa.idf_empresa = ? and pa.ano = '2024' "
                                         "and pm.correlativo = 12"),
                          {rt::Value(gs_id_empresa)})
                      .toString();
    const long long documentos =
        escalar(QStringLiteral("select count(distinct dd.idf_documento_contable) "
                               "from detalles_de_diario dd join cuentas_contables c "
                               "on c.id_cuenta_contable = dd.idf_cuenta_contable "
                               "where c.idf_empresa = ? and c.cuenta = ?"),
                {rt::Value(gs_id_empresa), rt::Value(kCuentaBanco)})
            .toLongLong();
    std::printf("bank account %s of the company: %lld documents\n", qPrintable(kCuentaBanco),
                documentos);
    g.dialogos = std::make_unique<rt::test::ScriptedDialogs>();
    g.respuestas = std::make_unique<rt::test::ResponseHandlers>();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const long listadas = g.filas;
    if (g.w)
        rt::close(g.w.data());
    const long long marcados =
        escalar(QStringLiteral("select count(*) from documentos_contables "
                               "where idf_periodo_conciliacion = ?"),
                {rt::Value(g.diciembre)})
            .toLongLong();
    g.t->disconnect();
    std::printf("documents listed: %ld\n", listadas);
    std::printf("period choice to list shown: %.3f s   (goal <= 1)\n", g.lista);
    std::printf("filter unreconciled: %.3f s       (goal <= 0.1)\n", g.sinConciliar);
    std::printf("filter reconciled: %.3f s         (goal <= 0.1)\n", g.conciliados);
    std::printf("filter all: %.3f s                (goal <= 0.1)\n", g.todos);
    std::printf("mark 1,000 and save: %.3f s       (goal <= 0.5), save answered %d\n", g.marcar,
                g.salvado);
    std::printf("documents stored as reconciled in the period: %lld\n", marcados);
    return 0;
}
