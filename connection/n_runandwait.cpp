/*
 * Starts a program from a path and an argument list, waits for it, and hands back a result code
 * while keeping what it printed. The overloads and the hidden, state and shell variants check or
 * translate their arguments and then go through the list form of of_run, which does the start and
 * the wait. The time-out, the terminate flag and the environment stay in the object between calls,
 * so they must be set before the run they concern.
 */
#include "connection/n_runandwait.h"

#include <cmath>

#include <QFileInfo>
#include <QStandardPaths>

#include "runtime/sys/process.h"

n_runandwait::n_runandwait() {
    setClassName(QStringLiteral("n_runandwait"));
}

void n_runandwait::of_set_timeout(bool terminar, std::optional<double> segundos) {
    ib_terminate_on_timeout = terminar;
    // 1.5 seconds become 1500; 0.0004 rounds to 0, which of_run takes as no limit.
    if (!segundos)
        il_timeout.reset();
    else
        il_timeout = long(std::llround(*segundos * 1000.0));
}

long n_runandwait::of_run(const QStringList& comando, long mostrar) {
    // Cleared before the first early return, so a program that fails to start does not appear with
    // the output of the previous run.
    salida_.clear();
    ultimoModo_ = mostrar;
    if (comando.isEmpty() || comando.first().isEmpty())
        return kNoInicio;
    rt::Process p;
    p.setEnvironment(entorno_ ? *entorno_ : QProcessEnvironment::systemEnvironment());
    if (!p.start(comando.first(), comando.mid(1)))
        return kNoInicio;
    // One blocking wait, as the callers expect: nothing posted runs meanwhile.
    rt::PostQueue::Hold hold;
    long result;
    if (!il_timeout || *il_timeout < 1) {
        p.waitForFinished(0);
        result = p.exitCode();
    } else {
        const bool ended = p.waitForFinished(int(*il_timeout));
        // Without the terminate flag a program that outlasts the limit is left running, and the
        // output read below is what it has printed so far.
        if (!ended && ib_terminate_on_timeout) {
            p.terminate();
            result = kTerminado;
        } else {
            result = ended ? p.exitCode() : kAunActivo;
        }
    }
    salida_ = QString::fromLocal8Bit(p.readOutput());
    return result;
}

long n_runandwait::of_run(const QString& linea, long mostrar) {
    return of_run(rt::Process::splitCommandLine(linea), mostrar);
}

std::optional<long> n_runandwait::of_run_hidden(const QStringList& comando,
                                                std::optional<int> marca) {
    if (!marca || *marca != kMarcaOcultar)
        return std::nullopt;
    return of_run(comando, SW_HIDE);
}

long n_runandwait::of_run_state(const QStringList& comando, std::optional<int> estado) {
    if (!estado || *estado < 0 || *estado > 2)
        return 0;
    // The window states count from 0 and the show codes for visible windows from 1: state 2,
    // maximized, becomes SW_SHOWMAXIMIZED, 3.
    return of_run(comando, *estado + 1);
}

long n_runandwait::of_shell_run(const QString& archivo, const QString& verbo, long mostrar) {
    if (!verbo.isEmpty() && verbo.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0) {
        salida_.clear();
        return kNoInicio;
    }
    const QFileInfo info(archivo);
    if (info.isFile() && info.isExecutable())
        return of_run(QStringList{info.absoluteFilePath()}, mostrar);
    // Tested after the executable case and before looking for the opener, so a missing file
    // answers -1 and the desktop is not asked to open it.
    if (!info.exists()) {
        salida_.clear();
        return kNoInicio;
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        salida_.clear();
        return kNoInicio;
    }
    return of_run(QStringList{opener, info.absoluteFilePath()}, mostrar);
}

std::optional<long> n_runandwait::of_shell_run_hidden(const QString& archivo, const QString& verbo,
                                                      std::optional<int> marca) {
    if (!marca || *marca != kMarcaOcultar)
        return std::nullopt;
    return of_shell_run(archivo, verbo, SW_HIDE);
}

long n_runandwait::of_shell_run_state(const QString& archivo, const QString& verbo,
                                      std::optional<int> estado) {
    if (!estado || *estado < 0 || *estado > 2)
        return 0;
    return of_shell_run(archivo, verbo, *estado + 1);
}
