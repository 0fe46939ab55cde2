#include "shell/f_terminar_por_senal.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include "companion/core/globals.h"
#include "runtime/ui/dialog_service.h"
#include "runtime/ui/window.h"
#include "shell/w_torvenalpc_frame.h"

namespace {

int g_tubo[2] = {-1, -1};
volatile sig_atomic_t g_recibidas = 0;
bool g_atendiendo = false;
bool g_terminando = false;

void manejador(int senal) {
    const sig_atomic_t antes = g_recibidas;
    g_recibidas = antes + 1;
    if (antes > 0) {
        // The user insists: end now, the way the signal ends a program that does not listen.
        std::signal(senal, SIG_DFL);
        std::raise(senal);
        return;
    }
    const char c = char(senal);
    [[maybe_unused]] const ssize_t escrito = ::write(g_tubo[1], &c, 1);
}

void instalar() {
    struct sigaction sa = {};
    sa.sa_handler = manejador;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (const int senal : {SIGTERM, SIGINT}) {
        struct sigaction actual = {};
        sigaction(senal, nullptr, &actual);
        if ((actual.sa_flags & SA_SIGINFO) || actual.sa_handler != manejador)
            sigaction(senal, &sa, nullptr);
    }
}

// Nobody is at the screen to answer: every box takes its do-nothing answer, every file, folder
// and printer dialog is cancelled.
class SinPreguntas : public rt::DialogService {
public:
    int messageBox(const rt::MessageBoxRequest& r) override {
        switch (r.buttons) {
        case rt::Buttons::OKCancel:
        case rt::Buttons::RetryCancel:
        case rt::Buttons::YesNo:
            return 2;
        case rt::Buttons::YesNoCancel:
            return 3;
        default:
            return 1; // OK, or Abort
        }
    }
    rt::FileDialogAnswer fileDialog(const rt::FileDialogRequest&) override { return {}; }
    int folderDialog(const QString&, QString&) override { return 0; }
    int printSetup(QPrinter*) override { return 0; }
    int printDialog(QPrinter*) override { return 0; }
};

void cerrarElFrame() {
    QPointer<w_torvenalpc_frame> frame = f_frame();
    if (frame && frame->isOpen()) {
        frame->ib_sin_confirmar_salida = true;
        rt::close(frame.data());
    }
    // No frame yet, a sheet refused to go or a window still waits: the program ends all the
    // same (every event loop returns), and the application object disconnects after them.
    if (!frame || frame->isOpen() || !rt::openWindows().isEmpty())
        QCoreApplication::exit(0);
}

} // namespace

void f_atender_senales_de_terminacion() {
    if (!g_atendiendo) {
        if (::pipe2(g_tubo, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        g_atendiendo = true;
        auto* notificador =
            new QSocketNotifier(g_tubo[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notificador, &QSocketNotifier::activated, notificador, [] {
            char c;
            while (::read(g_tubo[0], &c, 1) > 0) {
            }
            f_terminar_por_senal();
        });
        // Any later attach may load the engine again and with it its handlers.
        auto* vigia = new QTimer(QCoreApplication::instance());
        QObject::connect(vigia, &QTimer::timeout, vigia, [] { instalar(); });
        vigia->start(1000);
    }
    instalar();
}

void f_reinstalar_senales_de_terminacion() {
    if (g_atendiendo)
        instalar();
}

bool f_terminando_por_senal() {
    return g_terminando;
}

void f_terminar_por_senal() {
    if (g_terminando)
        return;
    g_terminando = true;
    static SinPreguntas sinPreguntas;
    rt::setDialogService(&sinPreguntas);
    // A window opened from now on closes at once, unanswered.
    rt::setModalDriver([](rt::Window*) {});
    if (auto* frame = f_frame())
        frame->ib_sin_confirmar_salida = true;
    // The windows waiting for an answer end unanswered, the innermost first; the scripts that
    // opened them go on with the empty answer.
    const QList<rt::Window*> abiertas = rt::openWindows();
    for (auto it = abiertas.rbegin(); it != abiertas.rend(); ++it) {
        QPointer<rt::Window> w(*it);
        if (w && w->isOpen() && w->windowType() == rt::WindowType::Response)
            rt::close(w.data());
    }
    // The frame closes once those scripts have returned.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { cerrarElFrame(); });
}
