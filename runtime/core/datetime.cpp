/*
 * Reads dates and times from text, writes them through format strings and does the day and second
 * arithmetic on them. The low-level readers share a cursor that each moves forward, and the public
 * parsers then insist that the whole text was used. Parsers answer nullopt for bad text; the
 * "FromText" functions replace that with a default, and the "is" functions only report it. The
 * three format functions meet in formatParts, which expects values they have already checked. The
 * only state that changes is the date that setToday fixes for today().
 */
#include "runtime/core/datetime.h"

#include <algorithm>

namespace rt {

namespace {

// Indexed by month number minus one, so the order of both month tables matters.
const char16_t* const kMonths[] = {u"enero",      u"febrero", u"marzo",     u"abril",
                                   u"mayo",       u"junio",   u"julio",     u"agosto",
                                   u"septiembre", u"octubre", u"noviembre", u"diciembre"};
const char16_t* const kMonthsShort[] = {u"ene", u"feb", u"mar", u"abr", u"may", u"jun",
                                        u"jul", u"ago", u"sep", u"oct", u"nov", u"dic"};
// Sunday first, as DayNumber counts.
const char16_t* const kDays[] = {u"domingo", u"lunes",   u"martes", u"miércoles",
                                 u"jueves",  u"viernes", u"sábado"};
const char16_t* const kDaysShort[] = {u"dom", u"lun", u"mar", u"mié", u"jue", u"vie", u"sáb"};

// Reads 1..maxDigits ASCII digits at `i`; -1 when there is none.
int readNumber(const QString& s, int& i, int maxDigits, int minDigits = 1) {
    // Fewer digits than minDigits also give -1, and the cursor has then already moved past them; a
    // caller that wants to try another reading must restore it.
    int v = 0;
    int n = 0;
    while (i < s.size() && n < maxDigits && s[i] >= u'0' && s[i] <= u'9') {
        v = v * 10 + (s[i].unicode() - '0');
        ++i;
        ++n;
    }
    return n >= minDigits ? v : -1;
}

bool expect(const QString& s, int& i, QChar c) {
    if (i < s.size() && s[i] == c) {
        ++i;
        return true;
    }
    return false;
}

// A whole date at the start of `s`; `end` is where it stopped.
std::optional<QDate> readDate(const QString& s, int& i) {
    // The digit count of the first number picks the layout: "2024-3-5" starts with four and is
    // read year first, "5/3/2024" starts with one and is read day first. Three digits fit neither.
    const int start = i;
    int first = readNumber(s, i, 4);
    if (first < 0)
        return std::nullopt;
    const int firstDigits = i - start;
    int y = 0;
    int m = 0;
    int d = 0;
    if (firstDigits == 4) {
        // yyyy-mm-dd
        y = first;
        if (!expect(s, i, u'-') || (m = readNumber(s, i, 2)) < 0 || !expect(s, i, u'-') ||
            (d = readNumber(s, i, 2)) < 0)
            return std::nullopt;
    } else if (firstDigits <= 2) {
        // dd/mm/yyyy, d/m/yyyy
        d = first;
        // The year needs four digits here, so "05/03/24" is refused and no century is guessed.
        if (!expect(s, i, u'/') || (m = readNumber(s, i, 2)) < 0 || !expect(s, i, u'/') ||
            (y = readNumber(s, i, 4, 4)) < 0)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Built from the numbers, so "31/02/2020" is refused rather than moved to March.
    if (!QDate::isValid(y, m, d))
        return std::nullopt;
    return QDate(y, m, d);
}

std::optional<QTime> readTime(const QString& s, int& i) {
    const int h = readNumber(s, i, 2);
    if (h < 0 || !expect(s, i, u':'))
        return std::nullopt;
    // Minutes and seconds need two digits while the hour may have one: "9:05" is read, "9:5" is
    // refused.
    const int m = readNumber(s, i, 2, 2);
    if (m < 0)
        return std::nullopt;
    int sec = 0;
    int ms = 0;
    if (expect(s, i, u':')) {
        sec = readNumber(s, i, 2, 2);
        if (sec < 0)
            return std::nullopt;
        if (expect(s, i, u'.')) {
            int digits = 0;
            int frac = 0;
            // At most six digits are taken, which keeps the number small; a seventh stays unread
            // and makes the public parsers refuse the text.
            while (i < s.size() && s[i] >= u'0' && s[i] <= u'9' && digits < 6) {
                frac = frac * 10 + (s[i].unicode() - '0');
                ++i;
                ++digits;
            }
            if (digits == 0)
                return std::nullopt;
            // Brings the fraction to milliseconds: "5" becomes 500, and "123456" is cut to 123,
            // not rounded.
            while (digits < 3) {
                frac *= 10;
                ++digits;
            }
            while (digits > 3) {
                frac /= 10;
                --digits;
            }
            ms = frac;
        }
    }
    // "24:00" and a 60th second are refused here, since the digit reader does not check ranges.
    if (!QTime::isValid(h, m, sec, ms))
        return std::nullopt;
    return QTime(h, m, sec, ms);
}

QString padded(int v, int width) {
    return QString::number(v).rightJustified(width, u'0');
}

bool isTokenLetter(QChar c) {
    const QChar l = c.toLower();
    return l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u's' || l == u'f';
}

// The formatter of String(date/time, format); a part whose value is invalid writes nothing.
QString formatParts(const QDate& date, const QTime& time, const QString& fmt) {
    QString out;
    const int n = fmt.size();
    // Found before the loop, because the marker usually stands after the hour it changes.
    const bool twelveHour = fmt.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                            fmt.contains(QLatin1String("a/p"), Qt::CaseInsensitive);
    QChar lastToken;
    for (int i = 0; i < n;) {
        const QChar c = fmt[i];
        // The next character is written literally, even a token letter. A lone backslash at the
        // very end is written as itself.
        if (c == u'\\' && i + 1 < n) {
            out += fmt[i + 1];
            i += 2;
            continue;
        }
        if (c == u'"') {
            // Without a closing quote the rest of the format counts as literal text.
            const int close = fmt.indexOf(u'"', i + 1);
            const int end = close < 0 ? n : close;
            out += fmt.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // This has to come before the token letters; otherwise the "m" of the marker would be
        // written as a month or as minutes.
        if (fmt.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            const bool pm = time.hour() >= 12;
            const bool upperCase = fmt[i].isUpper();
            QString t = pm ? QStringLiteral("pm") : QStringLiteral("am");
            out += upperCase ? t.toUpper() : t;
            i += 5;
            continue;
        }
        if (fmt.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            const bool pm = time.hour() >= 12;
            out += fmt[i].isUpper() ? (pm ? u'P' : u'A') : (pm ? u'p' : u'a');
            i += 3;
            continue;
        }
        if (!isTokenLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        const QChar letter = c.toLower();
        int run = 1;
        // The run ignores case, so "DD" and "dd" are the same token; its length chooses between
        // number, padded number, short name and full name.
        while (i + run < n && fmt[i + run].toLower() == letter)
            ++run;
        switch (letter.unicode()) {
        // Qt numbers Sunday 7, so the remainder by 7 brings it to index 0 of the day tables while
        // Monday stays at 1.
        case 'd':
            if (run == 1)
                out += QString::number(date.day());
            else if (run == 2)
                out += padded(date.day(), 2);
            else if (run == 3)
                out += QString::fromUtf16(kDaysShort[date.dayOfWeek() % 7]);
            else
                out += QString::fromUtf16(kDays[date.dayOfWeek() % 7]);
            break;
        case 'y':
            // 2024 is written "24" for one or two letters and "2024" for three or more.
            out += run <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
            break;
        case 'h': {
            int h = time.hour();
            // Hours 0 and 12 both show as 12, and 15 shows as 3.
            if (twelveHour) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += run == 1 ? QString::number(h) : padded(h, 2);
            break;
        }
        case 'm': {
            // Minutes after an hour or before seconds, months otherwise.
            int next = i + run;
            // Skips separators to find the next token letter.
            while (next < n && !isTokenLetter(fmt[next]))
                ++next;
            // In "hh:mm" the token before is the hour and in "mm:ss" the next one is seconds, so
            // both mean minutes; "dd/mm/yyyy" has neither and means the month. Three or more
            // letters are always a month name.
            const bool minutes =
                run <= 2 && (lastToken == u'h' || (next < n && fmt[next].toLower() == u's'));
            if (minutes)
                out += run == 1 ? QString::number(time.minute()) : padded(time.minute(), 2);
            else if (run == 1)
                out += QString::number(date.month());
            else if (run == 2)
                out += padded(date.month(), 2);
            else if (run == 3)
                out += QString::fromUtf16(kMonthsShort[date.month() - 1]);
            else
                out += QString::fromUtf16(kMonths[date.month() - 1]);
            break;
        }
        case 's':
            out += run == 1 ? QString::number(time.second()) : padded(time.second(), 2);
            break;
        case 'f': {
            // f tenths, ff hundredths, fff milliseconds; further digits are zeros.
            const QString ms = padded(time.msec(), 3);
            // 45 milliseconds are padded to "045" first, so "f" writes "0" and "ff" writes "04";
            // unpadded, the 4 would be taken for tenths.
            out += run <= 3 ? ms.left(run) : ms + QString(run - 3, u'0');
            break;
        }
        }
        // Literals do not touch this, so the hour is still the last token after the colon in
        // "hh:mm".
        lastToken = letter;
        i += run;
    }
    return out;
}

} // namespace

QDate defaultDate() {
    return QDate(1900, 1, 1);
}
namespace {
// Invalid until setToday is called, which means the machine's date; setToday with an invalid date
// returns to that. now() does not look at it.
QDate fixedToday;
}
QDate today() {
    return fixedToday.isValid() ? fixedToday : QDate::currentDate();
}
void setToday(const QDate& d) {
    fixedToday = d;
}
QDateTime now() {
    return QDateTime::currentDateTime();
}

std::optional<QDate> parseDate(const QString& text) {
    const QString s = text.trimmed();
    int i = 0;
    const auto d = readDate(s, i);
    if (!d)
        return std::nullopt;
    if (i < s.size()) {
        // A time part may follow; it is dropped.
        if (s[i] != u' ' && s[i] != u'T')
            return std::nullopt;
        ++i;
        while (i < s.size() && s[i] == u' ')
            ++i;
        // The time is dropped but must still be a valid one that ends the text: "2024-03-05 25:00"
        // is refused as a whole.
        if (!readTime(s, i) || i != s.size())
            return std::nullopt;
    }
    return d;
}

// Unreadable text and a true 1900-01-01 give the same answer; a caller that must tell them apart
// asks parseDate or isDate.
QDate dateFromText(const QString& s) {
    return parseDate(s).value_or(defaultDate());
}
bool isDate(const QString& s) {
    return parseDate(s).has_value();
}

QDate makeDate(int y, int m, int d) {
    if (!QDate::isValid(y, m, d))
        return defaultDate();
    return QDate(y, m, d);
}

std::optional<QTime> parseTime(const QString& text) {
    const QString s = text.trimmed();
    int i = 0;
    const auto t = readTime(s, i);
    // Text left over after the time, as in "10:15x", makes the whole text invalid.
    if (!t || i != s.size())
        return std::nullopt;
    return t;
}

QTime timeFromText(const QString& s) {
    return parseTime(s).value_or(QTime(0, 0));
}
bool isTime(const QString& s) {
    return parseTime(s).has_value();
}

std::optional<QDateTime> parseDateTime(const QString& text) {
    const QString s = text.trimmed();
    int i = 0;
    const auto d = readDate(s, i);
    if (!d)
        return std::nullopt;
    // A date without a time part gets midnight.
    QTime t(0, 0);
    if (i < s.size()) {
        if (s[i] != u' ' && s[i] != u'T')
            return std::nullopt;
        ++i;
        while (i < s.size() && s[i] == u' ')
            ++i;
        const auto time = readTime(s, i);
        if (!time || i != s.size())
            return std::nullopt;
        t = *time;
    }
    return makeDateTime(*d, t);
}

QDateTime dateTimeFromText(const QString& s) {
    return parseDateTime(s).value_or(makeDateTime(defaultDate()));
}

QDateTime makeDateTime(const QDate& d, const QTime& t) {
    // Local wall-clock time as the database stores it; no zone arithmetic.
    return QDateTime(d, t);
}

QString formatDate(const QDate& d, const QString& format) {
    // An invalid date has month 0, and formatParts would look up a month name at index -1, so it
    // must not get there.
    if (!d.isValid())
        return QString();
    return formatParts(d, QTime(0, 0), format);
}

QString formatTime(const QTime& t, const QString& format) {
    if (!t.isValid())
        return QString();
    // Date letters in a time format write the parts of 1900-01-01.
    return formatParts(defaultDate(), t, format);
}

QString formatDateTime(const QDateTime& dt, const QString& format) {
    if (!dt.isValid())
        return QString();
    return formatParts(dt.date(), dt.time(), format);
}

QDate relativeDate(const QDate& d, int days) {
    return d.addDays(days);
}
// Negative when `to` is the earlier date.
int daysAfter(const QDate& from, const QDate& to) {
    return int(from.daysTo(to));
}

QTime relativeTime(const QTime& t, int seconds) {
    // Clamped to the same day: 23:59:50 plus 20 seconds gives 23:59:59, where addSecs alone would
    // wrap past midnight. Milliseconds are lost in the division.
    const long long s =
        std::clamp<long long>(t.msecsSinceStartOfDay() / 1000 + seconds, 0, 24 * 3600 - 1);
    return QTime(0, 0).addSecs(int(s));
}

long long secondsAfter(const QTime& from, const QTime& to) {
    return from.secsTo(to);
}

// For an invalid date, year, month and day together answer 1900, 1 and 1, the same date that
// defaultDate gives.
int year(const QDate& d) {
    return d.isValid() ? d.year() : defaultDate().year();
}
int month(const QDate& d) {
    return d.isValid() ? d.month() : 1;
}
int day(const QDate& d) {
    return d.isValid() ? d.day() : 1;
}

int dayNumber(const QDate& d) {
    const QDate x = d.isValid() ? d : defaultDate();
    // Sunday becomes 1 and Saturday 7.
    return x.dayOfWeek() % 7 + 1; // Qt: Monday 1 .. Sunday 7
}

// The tables start with Sunday at 0, hence the minus one. An invalid date gives "lunes", the
// weekday of 1900-01-01.
QString dayName(const QDate& d) {
    return QString::fromUtf16(kDays[dayNumber(d) - 1]);
}

// Walks mask and text side by side: runs of d, m and y read numbers, and any other mask character
// must stand in the text exactly.
std::optional<QDate> parseDateWithMask(const QString& text, const QString& mask) {
    const QString s = text.trimmed();
    int y = -1;
    int m = -1;
    int d = -1;
    int i = 0;
    for (int k = 0; k < mask.size();) {
        const QChar letter = mask[k].toLower();
        int run = 1;
        if (letter == u'd' || letter == u'm' || letter == u'y') {
            while (k + run < mask.size() && mask[k + run].toLower() == letter)
                ++run;
            if (letter == u'y') {
                // The year needs its full width of digits. Two-digit years split at 50: 49 becomes
                // 2049 and 50 becomes 1950.
                const int width = run >= 3 ? 4 : 2;
                const int v = readNumber(s, i, width, width);
                if (v < 0)
                    return std::nullopt;
                y = width == 4 ? v : (v < 50 ? 2000 + v : 1900 + v);
            } else {
                // One or two digits, so "5/3/2024" fits "dd/mm/yyyy". A mask without separators
                // needs padded text: "050324" under "ddmmyy" is 5 March 2024.
                const int v = readNumber(s, i, 2);
                if (v < 0)
                    return std::nullopt;
                (letter == u'd' ? d : m) = v;
            }
        } else if (!expect(s, i, mask[k])) {
            return std::nullopt;
        }
        k += run;
    }
    // A part still at -1 was not named by the mask, so a mask such as "dd/mm" never yields a date.
    if (i != s.size() || y < 0 || m < 0 || d < 0 || !QDate::isValid(y, m, d))
        return std::nullopt;
    return QDate(y, m, d);
}

} // namespace rt
