#include "runtime/db/embedded_root.h"

#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace rt {

namespace {

QString g_root;

// Where Debian puts the engine, its plugins and messages.
const char* const kSystemRoots[] = {
    "/usr/lib/x86_64-linux-gnu/firebird/3.0",
    "/usr/lib/aarch64-linux-gnu/firebird/3.0",
    "/usr/lib/firebird/3.0",
};

QString systemRoot() {
    for (const char* r : kSystemRoots) {
        if (QFileInfo::exists(QString::fromLatin1(r) + "/plugins/libEngine12.so"))
            return QString::fromLatin1(r);
    }
    return {};
}

// Several copies (parallel tests, a second program) may prepare the root at once: files and
// links are replaced atomically, so nobody ever reads half a file or misses a link.
bool writeFileIfChanged(const QString& path, const QByteArray& content, QString* error) {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly) && f.readAll() == content)
        return true;
    f.close();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit()) {
        if (error)
            *error = QStringLiteral("No se puede escribir %1: %2").arg(path, out.errorString());
        return false;
    }
    return true;
}

bool linkIsTo(const QString& link, const QString& target) {
    QFileInfo li(link);
    return li.isSymLink() && li.symLinkTarget() == target;
}

bool linkTo(const QString& target, const QString& link, QString* error) {
    if (linkIsTo(link, target))
        return true;
    const QString tmp = link + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile::remove(tmp);
    const bool ok = QFile::link(target, tmp) && ::rename(QFile::encodeName(tmp).constData(),
                                                         QFile::encodeName(link).constData()) == 0;
    if (!ok && !linkIsTo(link, target)) {
        QFile::remove(tmp);
        if (error)
            *error = QStringLiteral("No se puede crear el enlace %1").arg(link);
        return false;
    }
    return true;
}

} // namespace

QString embeddedRootPath() {
    return g_root;
}

bool prepareEmbeddedRoot(QString* error) {
    if (!g_root.isEmpty())
        return true;
    const QString sys = systemRoot();
    if (sys.isEmpty()) {
        if (error)
            *error = QStringLiteral("No se encontró el motor de Firebird instalado");
        return false;
    }
    QString root = qEnvironmentVariable("TV_FIREBIRD_ROOT");
    if (root.isEmpty()) {
        QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (data.isEmpty())
            data = QDir::homePath() + "/.local/share";
        root = data + "/torvenpc/firebird";
    }
    if (!QDir().mkpath(root)) {
        if (error)
            *error = QStringLiteral("No se puede crear la carpeta %1").arg(root);
        return false;
    }
    // The default providers stay, so host:path attaches reach a server as well. Each
    // attachment keeps its own page cache in SuperClassic: 2048 pages (32 MB of 16 KB pages)
    // hold an account's lines of a few months and their documents, which the readers of one
    // account visit out of file order; the default 256 read them again from the file.
    const QByteArray conf = "# Written by the program; changes are overwritten.\n"
                            "ServerMode = SuperClassic\n"
                            "DefaultDbCachePages = 2048\n";
    if (!writeFileIfChanged(root + "/firebird.conf", conf, error))
        return false;
    QByteArray plugins;
    QFile pf(sys + "/plugins.conf");
    if (pf.open(QIODevice::ReadOnly))
        plugins = pf.readAll();
    if (!writeFileIfChanged(root + "/plugins.conf", plugins, error))
        return false;
    for (const char* name : {"plugins", "intl", "lib", "firebird.msg"}) {
        const QString n = QString::fromLatin1(name);
        if (!linkTo(sys + "/" + n, root + "/" + n, error))
            return false;
    }
    // The engine's lock table lives in the root too, never in the machine-wide default folder:
    // a program killed during an engine call cannot wedge another user's, and gbak or a second
    // copy started from the program inherit it and share the held file safely.
    const QString lock = root + QStringLiteral("/lock");
    if (!QDir().mkpath(lock)) {
        if (error)
            *error = QStringLiteral("No se puede crear la carpeta %1").arg(lock);
        return false;
    }
    if (::setenv("FIREBIRD", QFile::encodeName(root).constData(), 1) != 0 ||
        ::setenv("FIREBIRD_LOCK", QFile::encodeName(lock).constData(), 1) != 0) {
        if (error)
            *error = QStringLiteral("No se pueden fijar las variables FIREBIRD y FIREBIRD_LOCK");
        return false;
    }
    g_root = root;
    return true;
}

} // namespace rt
