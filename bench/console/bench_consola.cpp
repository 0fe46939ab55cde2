// The SQL console on the large books (about 1M journal lines). Goals: SELECT * FROM
// detalles_de_diario shown and counted within 1.1x of the data window engine's own retrieve of
// the same rows from a written definition, in time and in memory; OUTPUT TO of that result
// <= 4 s; a 1 MB text of 10,000 comments cut and run <= 0.1 s; 10,000 one-row UPDATEs <= 5 s.

#include <cstdio>
#include <memory>

#include <malloc.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include "bench/gen/libros_grandes.h"
#include "companion/core/globals.h"
#include "connection/n_administrador_de_conexiones.h"
#include "console/w_sql_commander.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "runtime/db/embedded_root.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"
#include "runtime/dw/syntax_from_sql.h"
#include "runtime/db/statement.h"
#include "runtime/test/drivers.h"
#include "runtime/test/scripted_dialogs.h"

namespace {

struct Estado {
    QString libros;
    QTemporaryDir carpeta;
    std::unique_ptr<rt::Transaction> t;
    std::unique_ptr<n_administrador_de_conexiones> conexion;
    std::unique_ptr<rt::test::ScriptedDialogs> dialogos;
    QPointer<w_sql_commander> consola;
} g;

// Resident memory of the process, bytes.
double residente() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campos = f.readAll().split(' ');
    return campos.value(1).toDouble() * 4096.0;
}

const QString kTodas = QStringLiteral("SELECT * FROM detalles_de_diario");

// What the previous case freed goes back to the system, so each case's memory is its own and
// neither reuses pages the other already touched.
void empezarLimpio() {
    g.consola->wf_limpiar_resultado();
    malloc_trim(0);
}

// The same rows through a definition as a file would hold it, read the engine's usual way
// (columns matched by name).
QString definicionEscrita() {
    QString err;
    QString yaml = rt::syntaxFromSql(*g.t, kTodas, QStringLiteral("Style(Type=Grid)"), &err);
    return yaml.remove(QStringLiteral("verbatim: true\n"));
}

void BM_SelectEnLaConsola(benchmark::State& state) {
    for (auto _ : state) {
        empezarLimpio();
        const double antes = residente();
        QElapsedTimer reloj;
        reloj.start();
        g.consola->wf_ejecutar_select(kTodas);
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
        state.counters["filas"] = double(g.consola->dw_1->rowCount());
        state.counters["MB"] = (residente() - antes) / 1e6;
    }
}

void BM_RetrieveDelMotor(benchmark::State& state) {
    for (auto _ : state) {
        empezarLimpio();
        rt::DataStore ds;
        QString err;
        ds.create(definicionEscrita(), &err);
        ds.setTransObject(g.t.get());
        const double antes = residente();
        QElapsedTimer reloj;
        reloj.start();
        ds.retrieve();
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
        state.counters["filas"] = double(ds.rowCount());
        state.counters["MB"] = (residente() - antes) / 1e6;
    }
}

void BM_OutputTo(benchmark::State& state) {
    g.consola->wf_ejecutar_select(kTodas);
    const QString archivo = g.carpeta.filePath(QStringLiteral("detalles.csv"));
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        g.consola->wf_output(QStringLiteral("OUTPUT TO ") + archivo);
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
        state.counters["MB"] = double(QFile(archivo).size()) / 1e6;
    }
    g.consola->wf_limpiar_resultado();
}

void BM_DiezMilComentarios(benchmark::State& state) {
    QString texto;
    for (int i = 0; i < 10000; ++i)
        texto += QStringLiteral("// comentario %1 ").arg(i) + QString(70, QLatin1Char('x')) +
                 QStringLiteral(";\r\n");
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        g.consola->wf_ejecutar_todo(texto);
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
        state.counters["KB"] = double(texto.size()) / 1024.0;
    }
}

void BM_DiezMilUpdates(benchmark::State& state) {
    // Lines of open months, so the closed-month guard lets them through.
    QString texto = QStringLiteral("ENABLE UPDATE;\r\n");
    rt::Cursor c(*g.t, QStringLiteral(
                           "SELECT FIRST 10000 dd.id_detalle_de_diario FROM detalles_de_diario dd "
                           "JOIN documentos_contables dc ON dc.id_documento_contable = "
                           "dd.idf_documento_contable JOIN periodos_mensuales pm ON "
                           "pm.id_periodo_mensual = dc.idf_periodo_mensual "
                           "WHERE pm.periodo_abierto = 'S'"));
    rt::Value id;
    c.open();
    int n = 0;
    while (c.fetch({&id}) == 0) {
        texto += QStringLiteral("UPDATE detalles_de_diario SET descripcion = descripcion "
                                "WHERE id_detalle_de_diario = '%1';\r\n")
                     .arg(id.toString());
        ++n;
    }
    c.close();
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        g.consola->wf_ejecutar_todo(texto);
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
        state.counters["updates"] = n;
        g.t->rollback();
    }
}

} // namespace

BENCHMARK(BM_SelectEnLaConsola)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetrieveDelMotor)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutputTo)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiezMilComentarios)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiezMilUpdates)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A fixed threshold for the allocator's own blocks: left to adjust itself, it would serve the
    // second case's large vectors differently from the first's, and their memory would differ
    // by the order they ran in.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    QApplication app(argc, argv);
    QString error;
    if (!rt::prepareEmbeddedRoot(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    g.libros = copiaDeLibrosGrandes(g.carpeta.path(), QStringLiteral("consola.fdb"), &error);
    if (g.libros.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    companion_ui::register_classes();
    tvqwin01::register_classes();
    g.t = std::make_unique<rt::Transaction>();
    if (!g.t->connect(parametrosDeLibros(g.libros))) {
        std::fprintf(stderr, "%s\n", qPrintable(g.t->sqlErrText()));
        return 1;
    }
    g.conexion = std::make_unique<n_administrador_de_conexiones>();
    g.conexion->itr_transaccion = g.t.get();
    g.conexion->ib_conectado = true;
    gnv_conexion = g.conexion.get();
    gs_usuario = QStringLiteral("admin");
    g.dialogos = std::make_unique<rt::test::ScriptedDialogs>();
    rt::open(g.consola, QStringLiteral("w_sql_commander"));
    rt::test::processPosted();
    if (!g.consola) {
        std::fprintf(stderr, "La consola no abrió\n");
        return 1;
    }
    // The two reads are compared from the same start: the first read of the lines in a process
    // also brings the file's pages into the engine's cache, and would be timed on whichever
    // case ran first.
    {
        rt::Cursor c(*g.t, QStringLiteral("SELECT COUNT(*) FROM detalles_de_diario"));
        rt::Value n;
        c.open();
        c.fetch({&n});
        c.close();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rt::close(g.consola.data());
    gnv_conexion = nullptr;
    return 0;
}
