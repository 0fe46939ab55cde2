/*
 * Times start-up in two parts with one stopwatch, restarted the moment the login window appears.
 * The benchmark prepares a demo database and a profile once, before its loop. Each iteration then
 * installs a modal driver that answers the login and the company chooser, fires the application's
 * open event, runs what was posted, and closes windows and application again. The class
 * registrations in main have to come first, since windows are created by name.
 */
#include <benchmark/benchmark.h>

#include <QtWidgets>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "companion/core/demo_database.h"
#include "companion/core/globals.h"
#include "companion/core/inicio.h"
#include "libs/companion_core/register_classes.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/torvenpcv2/register_classes.h"
#include "runtime/db/embedded_root.h"
#include "runtime/sys/registry.h"
#include "runtime/db/transaction.h"
#include "runtime/test/drivers.h"
#include "runtime/test/scripted_dialogs.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"
#include "shell/a_torvenalpc.h"

namespace {
class w_login_banco : public rt::Window {
public:
    w_login_banco() : rt::Window(rt::WindowType::Response) {
        // The modal driver tells the login from the chooser by this name alone.
        setClassName(QStringLiteral("w_login"));
    }
};
} // namespace

// Start-up on an existing embedded database: from the application's open to the login window
// shown, and from the login accepted to the frame ready with the company selected.
static void BM_Arranque(benchmark::State& state) {
    QTemporaryDir dir;
    rt::Registry::setStorePath(dir.filePath("registro.ini"));
    const QString base = dir.filePath("libros.fdb");
    QString error;
    if (!ensureDemoDatabase(base, &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    gs_archivo_perfiles = dir.filePath("perfiles.ini");
    f_crear_perfil_predeterminado(gs_archivo_perfiles, base);
    rt::Transaction t;
    t.connect(rt::ConnectParams{base, QStringLiteral("SYSDBA"), {}, {}});
    rt::Value id;
    t.selectInto(QStringLiteral("select first 1 id_empresa from empresas"), {}, {&id});
    t.disconnect();
    const QString empresa = id.toString();
    rt::test::ScriptedDialogs cajas; // any box the start-up shows is answered, never waited on
    cajas.allow(QString());
    double hastaLogin = 0, hastaFrame = 0;
    for (auto _ : state) {
        QElapsedTimer reloj;
        qint64 login = 0;
        // Restarting the clock here puts the chooser's time in the second part. A login seen after
        // 400 ms and a frame ready 250 ms later give login = 400e6 ns and a final reading of 250
        // ms.
        rt::ModalDriver previo = rt::setModalDriver([&](rt::Window* w) {
            if (w->className() == QLatin1String("w_login")) {
                login = reloj.nsecsElapsed();
                reloj.restart();
                rt::closeWithReturn(w, rt::Value(QStringLiteral("admin")));
            } else {
                // The chooser: the demo company.
                rt::closeWithReturn(w, rt::Value(empresa));
            }
        });
        reloj.start();
        a_torvenalpc app;
        app.triggerEvent("open");
        rt::test::processPosted();
        hastaFrame += reloj.nsecsElapsed() / 1e6;
        hastaLogin += login / 1e6;
        // The driver holds this iteration's reloj and login by reference, so it must be gone
        // before they leave scope.
        rt::setModalDriver(previo);
        rt::test::closeAllWindows();
        app.triggerEvent("close");
        f_limpiar_globales_de_empresa();
    }
    // Averages over the 5 iterations; unlike the benchmark's own time, they leave out the closing
    // steps at the end of the loop.
    state.counters["ms_hasta_login"] = hastaLogin / state.iterations();
    state.counters["ms_login_a_frame"] = hastaFrame / state.iterations();
}
BENCHMARK(BM_Arranque)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    rt::prepareEmbeddedRoot();
    companion_core::register_classes();
    torvenpcv2::register_classes();
    companion_ui::register_classes();
    // The login stand-in opens by name; the bench answers it.
    rt::ClassRegistry::registerClass("w_login",
                                     [] { return static_cast<rt::Object*>(new w_login_banco); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
