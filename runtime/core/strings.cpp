/*
 * Provides string functions with 1-based positions, where 0 means not found. Pattern matching
 * translates a small syntax into a regular expression and caches the compiled form for all
 * threads. Two orders exist side by side: a code-unit comparison that ignores trailing blanks, and
 * a Spanish collation for display, whose pairwise and bulk forms apply the same rule and must
 * change together.
 */
#include "runtime/core/strings.h"

#include <algorithm>
#include <numeric>

#include <QCollator>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

namespace rt {

int len(const QString& s) {
    return int(s.size());
}

QString mid(const QString& s, int start, int count) {
    if (start < 1 || start > s.size())
        return QString();
    if (count < 0)
        return s.mid(start - 1);
    return s.mid(start - 1, count);
}

QString left(const QString& s, int count) {
    return count <= 0 ? QString() : s.left(count);
}
QString right(const QString& s, int count) {
    return count <= 0 ? QString() : s.right(count);
}

int pos(const QString& s, const QString& sub, int start) {
    if (sub.isEmpty() || start < 1 || start > s.size())
        return 0;
    // indexOf counts from 0 and gives -1 for a miss, so adding 1 yields both the 1-based position
    // and the 0.
    return int(s.indexOf(sub, start - 1)) + 1;
}

int lastPos(const QString& s, const QString& sub) {
    if (sub.isEmpty())
        return 0;
    return int(s.lastIndexOf(sub)) + 1;
}

QString trim(const QString& s) {
    return rightTrim(leftTrim(s));
}

QString leftTrim(const QString& s) {
    qsizetype i = 0;
    // Only U+0020 counts as a blank; tabs and line breaks stay.
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString rightTrim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

QString upper(const QString& s) {
    return s.toUpper();
}
QString lower(const QString& s) {
    return s.toLower();
}

QString replace(const QString& s, int start, int count, const QString& with) {
    if (start < 1 || count < 0)
        return QString();
    // Past the end there is nothing to replace: start 9 on "abc" with "X" gives "abcX".
    if (start > s.size())
        return s + with;
    QString out = s;
    return out.replace(start - 1, count, with);
}

QString fill(const QString& chars, int count) {
    if (chars.isEmpty() || count <= 0)
        return QString();
    QString out;
    out.reserve(count);
    // Whole copies may overshoot before the cut: "ab" to 5 grows to "ababab" and ends as "ababa".
    while (out.size() < count)
        out += chars;
    out.truncate(count);
    return out;
}

QString space(int count) {
    return count <= 0 ? QString() : QString(count, u' ');
}

namespace {

// The pattern as a QRegularExpression: only ^ $ . [ ] * + ? keep a meaning.
QString translatePattern(const QString& p) {
    QString out;
    bool inClass = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'\\') {
            // The character after a backslash is taken literally, so "\d" matches the letter d,
            // not a digit, and "\]" inside a class does not close it.
            if (i + 1 < p.size())
                out += QRegularExpression::escape(QString(p[++i]));
            else
                out += QStringLiteral("\\\\");
            continue;
        }
        if (inClass) {
            if (c == u']')
                inClass = false;
            // Escaped so that "[:" inside a class cannot open a POSIX class name.
            if (c == u'[')
                out += QStringLiteral("\\[");
            else
                out += c;
            continue;
        }
        switch (c.unicode()) {
        case '[':
            inClass = true;
            out += c;
            // "[]" and "[^]" take a "]" right after as a member.
            if (i + 1 < p.size() && p[i + 1] == u'^') {
                out += u'^';
                ++i;
            }
            if (i + 1 < p.size() && p[i + 1] == u']') {
                out += QStringLiteral("\\]");
                ++i;
            }
            break;
        case '^':
        case '$':
        case '.':
        case '*':
        case '+':
        case '?':
            out += c;
            break;
        default:
            // Braces, parentheses and "|" land here, so "a{2}" matches those four characters
            // literally.
            out += QRegularExpression::escape(QString(c));
        }
    }
    return out;
}

} // namespace

bool match(const QString& text, const QString& pattern) {
    // Scripts match the same few patterns over and over (a field check per keystroke).
    static QMutex mutex;
    static QHash<QString, QRegularExpression> cache;
    QRegularExpression re;
    {
        QMutexLocker lock(&mutex);
        auto it = cache.constFind(pattern);
        if (it == cache.constEnd()) {
            // Bounds memory when patterns vary; the cache holds at most 257 entries.
            if (cache.size() > 256)
                cache.clear();
            it = cache.insert(pattern, QRegularExpression(translatePattern(pattern)));
        }
        // Copied under the lock because another thread may clear the cache; the matching itself
        // then runs unlocked.
        re = *it;
    }
    if (!re.isValid())
        return false;
    return re.match(text).hasMatch();
}

int compareBlankPadded(QStringView a, QStringView b) {
    const qsizetype n = std::max(a.size(), b.size());
    // The shorter text is read as if padded with blanks, so "ab" equals "ab  " but sorts after
    // "ab" plus a tab.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = i < a.size() ? a[i].unicode() : u' ';
        const char16_t y = i < b.size() ? b[i].unicode() : u' ';
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// The result points into the caller's buffer, which must outlive it.
std::string_view withoutTrailingBlanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

namespace {

const QCollator& displayCollator() {
    // One per thread: building one loads the locale's rules.
    thread_local const QCollator collator(QLocale(QLocale::Spanish, QLocale::Spain));
    return collator;
}

int sign(int c) {
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

int compareForDisplay(const QString& a, const QString& b) {
    if (const int c = displayCollator().compare(a, b))
        return sign(c);
    // Texts the collator ranks equal are split by code units, which leaves 0 for identical texts.
    return sign(a.compare(b));
}

std::vector<uint32_t> displayPlaces(const QStringList& texts) {
    // Sort keys are built once per text so that sorting does not repeat the collation work at each
    // comparison.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(texts.size()));
    for (const QString& t : texts)
        keys.push_back(displayCollator().sortKey(t));
    auto order3 = [&](uint32_t a, uint32_t b) {
        if (const int c = keys[a].compare(keys[b]))
            return sign(c);
        return sign(texts[a].compare(texts[b]));
    };
    std::vector<uint32_t> order(size_t(texts.size()));
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return order3(a, b) < 0; });
    std::vector<uint32_t> places(order.size());
    uint32_t place = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // Equal neighbours share a place, and numbers start at 1 without gaps: {"b", "a", "b"}
        // gives {2, 1, 2}.
        if (i == 0 || order3(order[i - 1], order[i]) != 0)
            ++place;
        places[order[i]] = place;
    }
    return places;
}

} // namespace rt
