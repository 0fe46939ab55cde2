/*
 * Keeps an INI file as a list of lines, each with its raw text and what classify() made of it, so
 * that a change touches one line and comments, blanks and order survive a save. Lookups find the
 * section header and scan forward to the next one. load() also notes the line ending and the
 * encoding, which text() and save() use again. The free functions at the end load the file afresh
 * on every call.
 */
#include "runtime/sys/profile_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace rt {

namespace {
QString nativePath(const QString& path) {
    return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}
} // namespace

ProfileFile::Line ProfileFile::classify(const QString& raw) {
    Line line;
    line.raw = raw;
    const QString t = raw.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return line;
    if (t.startsWith(QLatin1Char('['))) {
        const int close = int(t.indexOf(QLatin1Char(']')));
        line.kind = Line::Section;
        // For "[ab]" close is 3 and mid(1, 2) gives "ab"; without a closing bracket the rest of
        // the line is the name.
        line.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
        return line;
    }
    const int eq = int(raw.indexOf(QLatin1Char('=')));
    // No "=", or one in the first column, leaves the line as Other. Only the first "=" divides, so
    // "a=b=c" is key "a" with value "b=c".
    if (eq <= 0)
        return line;
    line.kind = Line::Key;
    line.name = raw.left(eq).trimmed();
    line.value = raw.mid(eq + 1).trimmed();
    if (line.name.isEmpty())
        line.kind = Line::Other;
    return line;
}

void ProfileFile::parse(const QString& text) {
    lines_.clear();
    // One CRLF anywhere sets the ending for the whole file, so mixed endings come out uniform from
    // text().
    crlf_ = text.contains(QLatin1String("\r\n"));
    QStringList raw = text.split(QLatin1Char('\n'));
    // The piece after a final line break is not a line; keeping it would add a blank line at each
    // load and save.
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast();
    for (QString l : raw) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        lines_.append(classify(l));
    }
}

bool ProfileFile::load(const QString& path) {
    lines_.clear();
    QFile f(nativePath(path));
    // A missing file counts as empty, which lets setProfileString() create it.
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The conversion to QString runs the decoder, so hasError() means something only after it.
    QString text = utf8(bytes);
    // Files written on the old stations are in the Windows code page, not UTF-8.
    latin1_ = utf8.hasError();
    if (latin1_)
        text = QString::fromLatin1(bytes);
    parse(text);
    return true;
}

QString ProfileFile::text() const {
    const QString eol = crlf_ ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString out;
    for (const Line& l : lines_)
        out += l.raw + eol;
    return out;
}

bool ProfileFile::save(const QString& path) const {
    const QString p = nativePath(path);
    const QFileInfo info(p);
    // QSaveFile does not create folders, so a missing one is made first.
    if (!info.dir().exists() && !QDir().mkpath(info.absolutePath()))
        return false;
    QSaveFile f(p);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QString t = text();
    // One byte per character is kept only while every character is below 256. Adding "€" (U+20AC)
    // to such a file turns the whole of it into UTF-8, which the next load() recognises.
    bool fitsLatin1 = true;
    for (const QChar c : t)
        fitsLatin1 = fitsLatin1 && c.unicode() < 256;
    f.write(latin1_ && fitsLatin1 ? t.toLatin1() : t.toUtf8());
    // Replaces the old file only now, and answers false if the write above failed.
    return f.commit();
}

int ProfileFile::sectionLine(const QString& section) const {
    const QString s = section.trimmed();
    // The first match wins, so a later section of the same name is never looked into.
    for (int i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Line::Section && lines_[i].name.compare(s, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool ProfileFile::hasSection(const QString& section) const {
    return sectionLine(section) >= 0;
}

QString ProfileFile::value(const QString& section, const QString& key, const QString& defaultValue,
                           bool* found) const {
    // Cleared first so that every return with the default leaves it false; a key with an empty
    // value still sets it to true.
    if (found)
        *found = false;
    const int start = sectionLine(section);
    if (start < 0)
        return defaultValue;
    const QString k = key.trimmed();
    for (int i = start + 1; i < lines_.size() && lines_[i].kind != Line::Section; ++i) {
        if (lines_[i].kind == Line::Key && lines_[i].name.compare(k, Qt::CaseInsensitive) == 0) {
            if (found)
                *found = true;
            return lines_[i].value;
        }
    }
    return defaultValue;
}

QStringList ProfileFile::keys(const QString& section) const {
    QStringList out;
    const int start = sectionLine(section);
    if (start < 0)
        return out;
    for (int i = start + 1; i < lines_.size() && lines_[i].kind != Line::Section; ++i) {
        if (lines_[i].kind == Line::Key)
            out << lines_[i].name;
    }
    return out;
}

bool ProfileFile::validSection(const QString& section) {
    const QString s = section.trimmed();
    // A "]" would cut the name short when read back: "[a]b]" is section "a".
    return !s.isEmpty() && !s.contains(QLatin1Char(']')) && !s.contains(QLatin1Char('\n')) &&
           !s.contains(QLatin1Char('\r'));
}

bool ProfileFile::validKey(const QString& key) {
    const QString k = key.trimmed();
    // Each refused form would be read back as something else: "=" would split the name, a leading
    // "[" would make a section and ";" a comment.
    return !k.isEmpty() && !k.contains(QLatin1Char('=')) && !k.contains(QLatin1Char('\n')) &&
           !k.contains(QLatin1Char('\r')) && !k.startsWith(QLatin1Char('[')) &&
           !k.startsWith(QLatin1Char(';'));
}

bool ProfileFile::setValue(const QString& section, const QString& key, const QString& value) {
    if (!validSection(section) || !validKey(key) || value.contains(QLatin1Char('\n')) ||
        value.contains(QLatin1Char('\r')))
        return false;
    const QString k = key.trimmed();
    int start = sectionLine(section);
    if (start < 0) {
        // A blank line sets the new section apart, unless the file is empty or already ends with
        // one.
        if (!lines_.isEmpty() && !lines_.last().raw.trimmed().isEmpty())
            lines_.append(classify(QString()));
        lines_.append(classify(QLatin1Char('[') + section.trimmed() + QLatin1Char(']')));
        lines_.append(classify(k + QLatin1Char('=') + value));
        return true;
    }
    int lastContent = start;
    for (int i = start + 1; i < lines_.size() && lines_[i].kind != Line::Section; ++i) {
        if (lines_[i].kind == Line::Key && lines_[i].name.compare(k, Qt::CaseInsensitive) == 0) {
            // Rebuilt through classify() so raw, name and value stay in step. The key keeps its
            // spelling in the file, but blanks around "=" go.
            lines_[i] = classify(lines_[i].name + QLatin1Char('=') + value);
            return true;
        }
        if (!lines_[i].raw.trimmed().isEmpty())
            lastContent = i;
    }
    // Goes after the last line that is not blank, so the gap before the next section stays: with
    // [A], x=1, a blank line and [B], lastContent is 1 and the key is inserted at 2.
    lines_.insert(lastContent + 1, classify(k + QLatin1Char('=') + value));
    return true;
}

QString profileString(const QString& file, const QString& section, const QString& key,
                      const QString& defaultValue) {
    ProfileFile p;
    if (!p.load(file))
        return defaultValue;
    return p.value(section, key, defaultValue);
}

int setProfileString(const QString& file, const QString& section, const QString& key,
                     const QString& value) {
    ProfileFile p;
    // A file that exists but cannot be read stops here, before save() could replace it with a
    // single key.
    if (file.trimmed().isEmpty() || !p.load(file))
        return -1;
    if (!p.setValue(section, key, value))
        return -1;
    return p.save(file) ? 1 : -1;
}

} // namespace rt
