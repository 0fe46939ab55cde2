#pragma once

#include <optional>

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "runtime/ui/object.h"

// Starts an external program, blocks until it ends or the time-out expires, and answers its
// exit code. Programs start from a program path and an argument list, never through a shell.
// Result codes: -1 could not start, 258 terminated after the time-out, 259 still running after
// the time-out (left running), anything else the program's own exit code.
class n_runandwait : public rt::Object {
public:
    static constexpr long kNoInicio = -1;
    static constexpr long kTerminado = 258;
    static constexpr long kAunActivo = 259;
    // The hide marker of of_run_hidden (the runtime's event identifier "hide").
    static constexpr int kMarcaOcultar = 30;
    // Show codes handed to of_run.
    enum : long { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3 };

    n_runandwait();

    // Seconds below the millisecond are rounded to the nearest one; 0 or less: no limit.
    void of_set_timeout(bool terminar, std::optional<double> segundos);

    // program first, then its arguments, each one whole.
    long of_run(const QStringList& comando, long mostrar);
    // A command line split as the platform's command lines are (quotes group words).
    long of_run(const QString& linea, long mostrar);
    std::optional<long> of_run_hidden(const QStringList& comando, std::optional<int> marca);
    long of_run_state(const QStringList& comando, std::optional<int> estado);

    // The shell family: "open" (or no verb) on a file; an executable runs, any other file goes
    // to the desktop's opener. Other verbs do not start.
    long of_shell_run(const QString& archivo, const QString& verbo, long mostrar);
    std::optional<long> of_shell_run_hidden(const QString& archivo, const QString& verbo,
                                            std::optional<int> marca);
    long of_shell_run_state(const QString& archivo, const QString& verbo,
                            std::optional<int> estado);

    // The environment of the next runs (the program's own when never set): how gbak gets its
    // user and password without them appearing among its arguments.
    void of_set_entorno(const QProcessEnvironment& entorno) { entorno_ = entorno; }
    void of_restablecer_entorno() { entorno_.reset(); }

    // What the last run printed (standard output and error together).
    QString of_salida() const { return salida_; }
    // The show code of the last start (our desktop runs console programs without a window).
    long of_ultimo_modo() const { return ultimoModo_; }

    bool ib_terminate_on_timeout = false;
    std::optional<long> il_timeout; // milliseconds; null or below 1: no limit

private:
    std::optional<QProcessEnvironment> entorno_;
    QString salida_;
    long ultimoModo_ = -1;
};
