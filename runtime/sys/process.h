#pragma once

#include <memory>

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QProcess;

namespace rt {

// An external program started from a program path and an argument list, never through a shell.
// The answers of run() are those the process runner expects.
class Process {
public:
    enum Result : int {
        CannotStart = -1,
        Crashed = -2,       // it ended by a signal (a crash), not with an exit code of its own
        TimedOut = 258,     // the time-out expired and the process was terminated
        StillRunning = 259, // the time-out expired and the process was left running
    };

    Process();
    ~Process(); // a process still running is left to run
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    void setEnvironment(const QProcessEnvironment& environment);
    void setWorkingDirectory(const QString& folder);
    // False when the program cannot be found or started.
    bool start(const QString& program, const QStringList& arguments);
    // Blocks the calling script (no event loop, no posted calls); ms < 1 waits to the end.
    // True when the process ended within the time.
    bool waitForFinished(int ms);
    bool isRunning() const;
    // The exit code; Crashed for a process that died by a signal, -1 for one we terminated.
    int exitCode() const;
    void terminate();
    QByteArray readOutput();

    // Starts, waits and answers the exit code, CannotStart, TimedOut or StillRunning.
    static int
    run(const QString& program, const QStringList& arguments, int timeoutMs = 0,
        bool terminateOnTimeout = true,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    // The same for a command line split by the platform's quoting rules.
    static int runCommandLine(const QString& commandLine, int timeoutMs = 0,
                              bool terminateOnTimeout = true);
    // Fire and forget; false when it could not start.
    static bool startDetached(const QString& program, const QStringList& arguments = {});
    // A command line as program and arguments: blanks separate, double quotes group,
    // backslashes escape only before a quote, "" inside quotes is one quote.
    static QStringList splitCommandLine(const QString& commandLine);

private:
    std::unique_ptr<QProcess> process_;
    bool killed_ = false;
};

} // namespace rt
