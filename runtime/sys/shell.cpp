/*
 * Turns a target text into a web or local file URL, or an empty one if refused, and passes it to
 * the replaceable opener or else to the desktop. shellOpen() relies on shellTarget() for every
 * check.
 */
#include "runtime/sys/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace rt {

namespace {
ShellOpener& opener() {
    static ShellOpener o;
    return o;
}
} // namespace

QUrl shellTarget(const QString& target) {
    const QString t = target.trimmed();
    if (t.isEmpty())
        return {};
    if (t.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        t.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        const QUrl url(t, QUrl::StrictMode);
        return url.isValid() && !url.host().isEmpty() ? url : QUrl();
    }
    QString path = t;
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        path = QUrl(t).toLocalFile();
    else if (path.contains(QLatin1String("://")) ||
             (path.contains(QLatin1Char(':')) && !QDir::isAbsolutePath(path)))
        return {}; // mailto:, javascript:, other schemes
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(path);
    // Only paths that exist go on; relative ones are resolved against the current folder.
    if (path.isEmpty() || !info.exists())
        return {};
    return QUrl::fromLocalFile(info.absoluteFilePath());
}

int shellOpen(const QString& target) {
    const QUrl url = shellTarget(target);
    if (url.isEmpty())
        return -1;
    const bool ok = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    return ok ? 1 : -1;
}

ShellOpener setShellOpener(ShellOpener o) {
    ShellOpener previous = opener();
    opener() = std::move(o);
    // The caller can put the previous opener back; an empty one means the desktop.
    return previous;
}

} // namespace rt
