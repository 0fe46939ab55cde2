/*
 * Runs an external program through a QProcess and reduces the way it ended to one integer, its own
 * exit code or a Result value. The name is resolved to an executable file, started with its
 * arguments as a list, waited for and, on request, killed; a command line is first cut into such a
 * list. Environment and working folder take effect only when set before start(). killed_ tells a
 * process ended by terminate() from one that crashed.
 */
#include "runtime/sys/process.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "runtime/ui/pointer.h"

namespace rt {

namespace {

// Processes left running outlive their Process object; they are reaped when they end.
void keepRunning(std::unique_ptr<QProcess> p) {
    // Ownership leaves the unique_ptr because destroying a QProcess kills its running child. From
    // here the finished signal deletes the object, with the application as its parent.
    QProcess* raw = p.release();
    if (QCoreApplication::instance()) {
        QObject::connect(raw, &QProcess::finished, raw, &QObject::deleteLater);
        raw->setParent(QCoreApplication::instance());
    }
}

QString findProgram(const QString& program) {
    if (program.isEmpty())
        return {};
    // A name with a slash is taken as a path, relative ones against our own current folder; a bare
    // name is looked up in PATH.
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

} // namespace

Process::Process() : process_(std::make_unique<QProcess>()) {
    // Error output is merged into standard output, so readOutput() gives both in one stream.
    process_->setProcessChannelMode(QProcess::MergedChannels);
}

Process::~Process() {
    if (process_ && process_->state() != QProcess::NotRunning)
        keepRunning(std::move(process_));
}

void Process::setEnvironment(const QProcessEnvironment& environment) {
    process_->setProcessEnvironment(environment);
}

void Process::setWorkingDirectory(const QString& folder) {
    process_->setWorkingDirectory(folder);
}

bool Process::start(const QString& program, const QStringList& arguments) {
    // Backslashes become slashes in the program path only; arguments are passed on untouched.
    const QString path = findProgram(QString(program).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (path.isEmpty())
        return false;
    // Reset for each launch, or exitCode() would keep answering -1 after an earlier terminate().
    killed_ = false;
    process_->start(path, arguments, QIODevice::ReadOnly);
    return process_->waitForStarted(10000);
}

bool Process::waitForFinished(int ms) {
    // QProcess::waitForFinished answers false for a process that is not running, so one that has
    // already ended must be caught here.
    if (process_->state() == QProcess::NotRunning)
        return true;
    setPointer(Pointer::HourGlass);
    return process_->waitForFinished(ms < 1 ? -1 : ms);
}

bool Process::isRunning() const {
    return process_->state() != QProcess::NotRunning;
}

int Process::exitCode() const {
    // Tested before the exit status, since a killed process also reports CrashExit and would come
    // out as Crashed.
    if (killed_)
        return -1;
    if (process_->exitStatus() == QProcess::CrashExit)
        return Crashed;
    return process_->exitCode();
}

void Process::terminate() {
    // A process that ended by itself keeps its real exit code, because killed_ is left alone.
    if (process_->state() == QProcess::NotRunning)
        return;
    killed_ = true;
    process_->kill();
    // Gives the kill up to five seconds to take effect, so the state is normally settled on
    // return.
    process_->waitForFinished(5000);
}

QByteArray Process::readOutput() {
    return process_->readAll();
}

int Process::run(const QString& program, const QStringList& arguments, int timeoutMs,
                 bool terminateOnTimeout, const QProcessEnvironment& environment) {
    Process p;
    p.setEnvironment(environment);
    if (!p.start(program, arguments))
        return CannotStart;
    if (p.waitForFinished(timeoutMs))
        return p.exitCode();
    if (terminateOnTimeout) {
        p.terminate();
        return TimedOut;
    }
    // Leaving the scope destroys p, whose destructor hands the live process to keepRunning().
    return StillRunning;
}

int Process::runCommandLine(const QString& commandLine, int timeoutMs, bool terminateOnTimeout) {
    QStringList parts = splitCommandLine(commandLine);
    if (parts.isEmpty())
        return CannotStart;
    const QString program = parts.takeFirst();
    return run(program, parts, timeoutMs, terminateOnTimeout);
}

bool Process::startDetached(const QString& program, const QStringList& arguments) {
    const QString path = findProgram(program);
    return !path.isEmpty() && QProcess::startDetached(path, arguments);
}

QStringList Process::splitCommandLine(const QString& line) {
    QStringList out;
    int i = 0;
    const int n = int(line.size());
    auto skipBlanks = [&] {
        while (i < n && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t')))
            ++i;
    };
    skipBlanks();
    if (i >= n)
        return out;
    // The program: quotes group, backslashes are plain characters.
    QString program;
    bool quoted = false;
    // A blank ends the program only outside quotes: "C:\my dir\x.exe" -v gives C:\my dir\x.exe,
    // and -v is left for the loop below.
    while (i < n && (quoted || (line[i] != QLatin1Char(' ') && line[i] != QLatin1Char('\t')))) {
        if (line[i] == QLatin1Char('"'))
            quoted = !quoted;
        else
            program += line[i];
        ++i;
    }
    out << program;
    while (true) {
        skipBlanks();
        if (i >= n)
            break;
        QString arg;
        quoted = false;
        // Ends at an unquoted blank or at the end of the line, so an unclosed quote takes in all
        // the rest. A lone "" still yields an empty argument.
        while (i < n) {
            const QChar c = line[i];
            if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t')))
                break;
            if (c == QLatin1Char('\\')) {
                int slashes = 0;
                while (i < n && line[i] == QLatin1Char('\\')) {
                    ++slashes;
                    ++i;
                }
                if (i < n && line[i] == QLatin1Char('"')) {
                    arg += QString(slashes / 2, QLatin1Char('\\'));
                    if (slashes % 2 == 1) {
                        arg += QLatin1Char('"');
                        ++i;
                    }
                } else {
                    arg += QString(slashes, QLatin1Char('\\'));
                }
                continue;
            }
            if (c == QLatin1Char('"')) {
                if (quoted && i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                    arg += QLatin1Char('"');
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            arg += c;
            ++i;
        }
        out << arg;
    }
    return out;
}

} // namespace rt
