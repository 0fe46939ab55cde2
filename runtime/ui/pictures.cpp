/*
 * Resolves a picture name to an icon. Names ending in "!" take a style icon or a drawn letter
 * tile; other names are turned into a path and, unless absolute, searched under the picture folder
 * segment by segment, ignoring case. The folder is one shared setting that lookups read afresh, so
 * changing it affects later calls but not icons already returned.
 */
#include "runtime/ui/pictures.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace rt {

namespace {

QString& folder() {
    static QString f;
    return f;
}

QString defaultFolder() {
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/graficas");
    if (QFileInfo(beside).isDir())
        return beside;
#ifdef TV_SOURCE_DIR
    return QStringLiteral(TV_SOURCE_DIR "/graficas");
#else
    // Returned even when it is not there: lookups under it then find nothing and the icon stays
    // null.
    return beside;
#endif
}

// Finds one path segment in a folder whatever its case.
QString matchEntry(const QDir& dir, const QString& name) {
    // The exact spelling wins, which settles it where two entries differ only in case.
    if (dir.exists(name))
        return name;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    }
    return {};
}

// Rebuilds the path with the spelling found on disk: "PNG/Find.png" becomes "png/find.png" under
// the root if those are the entries there. An empty result means a segment had no match or the end
// is not a file.
QString findUnder(const QString& root, const QString& relative) {
    QDir dir(root);
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = dir.absolutePath();
    for (int i = 0; i < parts.size(); ++i) {
        if (parts[i] == QLatin1String(".."))
            return {}; // pictures never come from outside their folder
        const QString match = matchEntry(QDir(path), parts[i]);
        if (match.isEmpty())
            return {};
        path += QLatin1Char('/') + match;
    }
    return QFileInfo(path).isFile() ? path : QString();
}

QIcon lettered(const QString& stock, const QColor& colour) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(140));
    // The half-pixel inset centres the one-pixel outline on the pixels: running from 0.5 to 15.5,
    // it stays inside the 16-pixel tile.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, stock.left(1).toUpper());
    return QIcon(pm);
}

QIcon stockIcon(const QString& stock) {
    static const QHash<QString, QStyle::StandardPixmap> standard = {
        {"exit!", QStyle::SP_DialogCloseButton},
        {"close!", QStyle::SP_DialogCloseButton},
        {"save!", QStyle::SP_DialogSaveButton},
        {"open!", QStyle::SP_DialogOpenButton},
        {"help!", QStyle::SP_DialogHelpButton},
        {"delete!", QStyle::SP_TrashIcon},
        {"deleterow!", QStyle::SP_TrashIcon},
        {"retrieve!", QStyle::SP_BrowserReload},
        {"update!", QStyle::SP_DialogApplyButton},
        {"search!", QStyle::SP_FileDialogContentsView},
        {"find!", QStyle::SP_FileDialogContentsView},
        {"first!", QStyle::SP_MediaSkipBackward},
        {"prior!", QStyle::SP_MediaSeekBackward},
        {"next!", QStyle::SP_MediaSeekForward},
        {"last!", QStyle::SP_MediaSkipForward},
        {"treeview1!", QStyle::SP_DirIcon},
        {"insert!", QStyle::SP_FileIcon},
        {"new!", QStyle::SP_FileIcon},
    };
    // The table's keys are lower case, so the name must be too; this also gives "Print!" and
    // "print!" the same colour.
    const QString key = stock.toLower();
    if (auto it = standard.constFind(key); it != standard.constEnd() && qApp)
        return qApp->style()->standardIcon(it.value());
    // Our own drawn picture for the other stock names: a coloured tile with the initial, the
    // colour fixed per name so a button keeps its look.
    const QColor colour = QColor::fromHsv(int(qHash(key) % 360), 150, 170);
    return lettered(key, colour);
}

} // namespace

bool isStockPicture(const QString& name) {
    return name.trimmed().endsWith(QLatin1Char('!'));
}

void setPictureFolder(const QString& f) {
    // An empty string brings the default folder back.
    folder() = f;
}

QString pictureFolder() {
    return folder().isEmpty() ? defaultFolder() : folder();
}

QString pictureFile(const QString& name) {
    QString n = name.trimmed();
    if (n.isEmpty() || isStockPicture(n))
        return {};
    // The prefix test below and the split in findUnder know only forward slashes.
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(n).isAbsolute())
        return QFileInfo(n).isFile() ? n : QString();
    // With the prefix's 9 characters cut, "graficas/png/x.png" is searched as "png/x.png".
    const QString root = pictureFolder();
    // "graficas\png\x.png" and "png\x.png" and "x.png" all name files of the same folder.
    if (n.startsWith(QLatin1String("graficas/"), Qt::CaseInsensitive))
        n = n.mid(9);
    QString found = findUnder(root, n);
    // Only a bare name is tried in the subfolders; one that names a folder is not. Since segments
    // match in any case, the upper-case spellings matter only where both folders exist.
    if (found.isEmpty() && !n.contains(QLatin1Char('/'))) {
        for (const char* sub : {"png", "PNG", "jpg", "JPG"}) {
            found = findUnder(root, QString::fromLatin1(sub) + QLatin1Char('/') + n);
            if (!found.isEmpty())
                break;
        }
    }
    return found;
}

QIcon picture(const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty())
        return {};
    if (isStockPicture(n))
        return stockIcon(n);
    const QString file = pictureFile(n);
    return file.isEmpty() ? QIcon() : QIcon(file);
}

} // namespace rt
