/*
 * Finds help pages on disk and shows them in one reusable viewer window. showHelp asks helpPage
 * for a file, which is looked up under helpFolder without regard to case; links clicked in the
 * viewer are resolved and then shown, handed to the opener or dropped. The folder and the opener
 * are process-wide state, so a change affects later lookups and clicks, even in a window already
 * open.
 */
#include "runtime/sys/help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include "runtime/sys/shell.h"

namespace rt {

namespace {

QString& folder() {
    static QString f;
    return f;
}

// Compares names itself because the file system may tell case apart; an empty answer means no
// match.
QString findCaseless(const QString& dir, const QString& name) {
    const QDir d(dir);
    for (const QString& e : d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return d.filePath(e);
    }
    return {};
}

std::function<void(const QString&)>& linkOpener() {
    static std::function<void(const QString&)> opener = [](const QString& address) {
        shellOpen(address);
    };
    return opener;
}

} // namespace

bool isHelpFile(const QString& path) {
    const QString root = QFileInfo(helpFolder()).canonicalFilePath();
    // Canonical paths have symbolic links and ".." resolved and are empty for a missing file. The
    // added slash keeps a sibling such as /app/help2 from matching /app/help.
    const QString file = QFileInfo(path).canonicalFilePath();
    return !root.isEmpty() && !file.isEmpty() && file.startsWith(root + QLatin1Char('/')) &&
           QFileInfo(file).isFile();
}

void setHelpLinkOpener(std::function<void(const QString&)> opener) {
    if (opener)
        linkOpener() = std::move(opener);
}

void setHelpFolder(const QString& f) {
    folder() = f;
}

QString helpFolder() {
    // A folder that was set wins without a check that it exists.
    if (!folder().isEmpty())
        return folder();
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/help");
    if (QFileInfo(beside).isDir())
        return beside;
#ifdef TV_SOURCE_DIR
    return QStringLiteral(TV_SOURCE_DIR "/help");
#else
    return beside;
#endif
}

QString helpPage(const QString& helpFile, HelpKind kind, int topic) {
    // Only the base name counts: "C:\docs\Manual.hlp" leads to a folder named Manual, in any case.
    const QString base = QFileInfo(QString(helpFile).replace(QLatin1Char('\\'), QLatin1Char('/')))
                             .completeBaseName();
    if (base.isEmpty() || base.contains(QLatin1String("..")))
        return {};
    const QString dir = findCaseless(helpFolder(), base);
    if (dir.isEmpty())
        return {};
    // Topic 12 looks for topic_12.html; when there is none, the index is used instead.
    if (kind == HelpKind::Topic && topic > 0) {
        const QString page = findCaseless(dir, QStringLiteral("topic_%1.html").arg(topic));
        if (!page.isEmpty())
            return page;
    }
    return findCaseless(dir, QStringLiteral("index.html"));
}

int showHelp(const QString& helpFile, HelpKind kind, int topic) {
    const QString page = helpPage(helpFile, kind, topic);
    if (page.isEmpty())
        return -1;
    // Closing the window deletes it, which resets this pointer, so the next call builds a new
    // viewer.
    static QPointer<QTextBrowser> browser;
    if (!browser) {
        browser = new QTextBrowser;
        browser->setAttribute(Qt::WA_DeleteOnClose);
        // Links are ours to follow: pages of the help folder stay in the viewer, web
        // addresses go to the program's web opener, anything else is ignored.
        browser->setOpenLinks(false);
        QObject::connect(
            browser.data(), &QTextBrowser::anchorClicked, browser.data(), [](const QUrl& link) {
                if (!browser)
                    return;
                // A relative link is completed from the current page before its scheme can be
                // judged.
                const QUrl url = browser->source().resolved(link);
                if (url.isLocalFile()) {
                    if (isHelpFile(url.toLocalFile()))
                        browser->setSource(url);
                    return;
                }
                const QString scheme = url.scheme().toLower();
                if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
                    linkOpener()(url.toString());
            });
        browser->resize(720, 560);
        browser->setWindowTitle(QStringLiteral("Ayuda"));
    }
    browser->setSource(QUrl::fromLocalFile(page));
    browser->show();
    browser->raise();
    return 1;
}

} // namespace rt
