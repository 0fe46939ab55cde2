/*
 * Answers questions about the machine and the process, and draws random numbers from one generator
 * that randomize and rand share.
 */
#include "runtime/sys/environment.h"

#include <random>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>

namespace rt {

namespace {
// Taken when the library loads, before anything can change the current folder.
const QString startFolder = QDir::currentPath();

std::mt19937& engine() {
    // The fixed seed makes rand repeat the same sequence in every run until randomize is called.
    static std::mt19937 e(1);
    return e;
}
} // namespace

Environment environment() {
    Environment env;
    if (QGuiApplication::instance()) {
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            env.screenWidth = s->geometry().width();
            env.screenHeight = s->geometry().height();
        }
    }
    env.osName = QSysInfo::prettyProductName();
    return env;
}

QString initialDirectory() {
    return startFolder;
}

bool fileExists(const QString& path) {
    // Backslashes are read as separators, and a folder answers false.
    return !path.trimmed().isEmpty() &&
           QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).isFile();
}

void randomize(unsigned seed) {
    engine().seed(seed == 0 ? unsigned(QDateTime::currentMSecsSinceEpoch()) : seed);
}

int rand(int n) {
    // The distribution needs a range of at least 1..1, so smaller limits answer 0.
    if (n < 1)
        return 0;
    return std::uniform_int_distribution<int>(1, n)(engine());
}

} // namespace rt
