/*
 * Makes values fit a typed column, then keeps them packed as 64-bit cells in slots shared by all
 * columns of a row store. Incoming values pass through convert, or through fromText and
 * initialValue for text, which refuse what the column cannot hold; ColumnStore::set packs the
 * result by column kind and get unpacks it by the same kind. RowStore hands out slot ids and keeps
 * the flags, columns and original values in step under each id. The packing does not repeat the
 * range checks, so conversion has to come first.
 */
#include "runtime/dw/dwcell.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "runtime/core/convert.h"
#include "runtime/core/datetime.h"

namespace rt::dwcell {

namespace {

// Callers that want no message pass a null error; the conversions return nullopt themselves after
// calling this.
bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// Long and Int share the signed 32-bit range here, while ULong takes 0 to 4294967295. So
// 3000000000 fits a ULong column and is refused by a Long one, and -1 is the reverse.
std::optional<Value> integerOf(const ColumnType& t, long long v, QString* error) {
    long long lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    if (t.kind == ColumnKind::ULong) {
        lo = 0;
        hi = std::numeric_limits<uint32_t>::max();
    }
    if (v < lo || v > hi) {
        fail(error, QStringLiteral("El valor %1 no cabe en una columna %2").arg(v).arg(t.text()));
        return std::nullopt;
    }
    if (t.kind == ColumnKind::ULong)
        return Value::fromUInt32(uint32_t(v));
    return Value(int(v));
}

// Fits a value already known to be numeric. Text and booleans reach it only after fromText or
// convert has turned them into numbers.
std::optional<Value> numberOf(const ColumnType& t, const Value& v, QString* error) {
    switch (t.kind) {
    case ColumnKind::Decimal: {
        // A double that is not a number, or beyond any amount, has no decimal (never 0.00).
        if (v.type() == Value::Type::Double && !Decimal::canHold(v.toDouble())) {
            fail(error, QStringLiteral("El valor %1 no cabe en una columna %2")
                            .arg(v.toString(), t.text()));
            return std::nullopt;
        }
        Decimal d = v.toDecimal();
        // The scale is applied before the range check because ColumnStore keeps only the mantissa,
        // in a signed 64-bit cell. At scale 2, 12.5 becomes mantissa 1250, and it is 1250 that
        // must fit.
        auto r = d.rescaled(t.size);
        if (!r || r->mantissa() > std::numeric_limits<int64_t>::max() ||
            r->mantissa() < std::numeric_limits<int64_t>::min()) {
            fail(error, QStringLiteral("El valor %1 no cabe en una columna %2")
                            .arg(v.toString(), t.text()));
            return std::nullopt;
        }
        return Value(*r);
    }
    case ColumnKind::Number:
    case ColumnKind::Real:
        return Value(v.toDouble());
    default: {
        // Integer columns truncate toward zero, as every conversion to an integer does.
        if (v.type() == Value::Type::Double) {
            const double d = std::trunc(v.toDouble());
            // Casting a double outside the range of long long is undefined, so NaN, infinities and
            // anything beyond 9.0e18 (just under 2^63, about 9.22e18) stop here. Truncation comes
            // first: -7.9 goes on to the column's own range check as -7.
            if (!std::isfinite(d) || std::fabs(d) > 9.0e18) {
                fail(error, QStringLiteral("El valor no cabe en una columna %1").arg(t.text()));
                return std::nullopt;
            }
            return integerOf(t, (long long)d, error);
        }
        if (v.type() == Value::Type::Decimal) {
            auto ll = v.toDecimal().toLongLong();
            if (!ll) {
                fail(error, QStringLiteral("El valor no cabe en una columna %1").arg(t.text()));
                return std::nullopt;
            }
            return integerOf(t, *ll, error);
        }
        return integerOf(t, v.toLongLong(), error);
    }
    }
}

// Characters as the database counts them: a pair of UTF-16 units outside the basic plane is one.
qsizetype characterCount(const QString& s) {
    // Starts from the UTF-16 units and takes one off for each high surrogate followed by a low
    // one. A letter and an emoji outside the basic plane are 3 units and count as 2; an unpaired
    // surrogate still counts as one.
    qsizetype n = s.size();
    for (qsizetype i = 1; i < s.size(); ++i)
        if (s[i].isLowSurrogate() && s[i - 1].isHighSurrogate())
            --n;
    return n;
}

// convert uses this to choose numberOf. A numeric kind missing from the list would fall through to
// convert's last switch and be refused there.
bool isNumericKind(ColumnKind k) {
    return k == ColumnKind::Decimal || k == ColumnKind::Number || k == ColumnKind::Real ||
           k == ColumnKind::Long || k == ColumnKind::Int || k == ColumnKind::ULong;
}

} // namespace

// The order of the tests matters: null first, then char columns, which accept any type as text,
// then text for the other kinds, and only then the pairs of value and column type. Whatever
// matches none of them ends at the message at the bottom.
std::optional<Value> convert(const ColumnType& t, const Value& v, QString* error) {
    // The null carries the column's value type, not that of the value passed in.
    if (v.isNull())
        return Value::null(t.valueType());
    if (t.kind == ColumnKind::Char) {
        const Value text = v.type() == Value::Type::String ? v : Value(v.toString());
        // Longer than char(n) the save would fail with the database's truncation error.
        if (t.size > 0) {
            const qsizetype n = characterCount(text.toString());
            if (n > t.size) {
                fail(error, QStringLiteral("El texto de %1 caracteres no cabe en una columna %2")
                                .arg(n)
                                .arg(t.text()));
                return std::nullopt;
            }
        }
        return text;
    }
    // Char columns have already returned, so this text has to be parsed, under the same rules as
    // text typed by the user.
    if (v.type() == Value::Type::String)
        return fromText(t, v.toString(), error);
    if (isNumericKind(t.kind)) {
        if (v.isNumber())
            return numberOf(t, v, error);
        // A boolean counts as 1 or 0 and still passes the column's scale and range rules.
        if (v.type() == Value::Type::Boolean)
            return numberOf(t, Value(v.toBool() ? 1 : 0), error);
        fail(error,
             QStringLiteral("Un valor de fecha u hora no va en una columna %1").arg(t.text()));
        return std::nullopt;
    }
    // Numeric and char kinds never get this far. A datetime gives up its date or its time to a
    // narrower column, but a time has no date and so is refused by date and datetime columns.
    switch (t.kind) {
    case ColumnKind::Boolean:
        if (v.type() == Value::Type::Boolean)
            return v;
        if (v.isNumber())
            return Value(v.toDouble() != 0);
        break;
    case ColumnKind::Blob:
        if (v.type() == Value::Type::Blob)
            return v;
        break;
    case ColumnKind::Date:
        if (v.type() == Value::Type::Date)
            return v;
        if (v.type() == Value::Type::DateTime)
            return Value(v.toDateTime().date());
        break;
    case ColumnKind::DateTime:
        if (v.type() == Value::Type::DateTime)
            return v;
        if (v.type() == Value::Type::Date)
            return Value(makeDateTime(v.toDate()));
        break;
    case ColumnKind::Time:
        if (v.type() == Value::Type::Time)
            return v;
        if (v.type() == Value::Type::DateTime)
            return Value(v.toDateTime().time());
        break;
    default:
        break;
    }
    fail(error,
         QStringLiteral("El valor «%1» no va en una columna %2").arg(v.toString(), t.text()));
    return std::nullopt;
}

std::optional<Value> fromText(const ColumnType& t, const QString& text, QString* error) {
    // Returned before the trim, so blanks at either end survive and "" stays an empty text instead
    // of becoming null.
    if (t.kind == ColumnKind::Char)
        return Value(text);
    // The text's UTF-8 bytes become the blob, untrimmed.
    if (t.kind == ColumnKind::Blob)
        return text.isEmpty() ? Value::null(Value::Type::Blob) : Value::fromBlob(text.toUtf8());
    // From here on surrounding blanks do not count, and a text of blanks alone is null just as ""
    // is.
    const QString s = text.trimmed();
    if (s.isEmpty())
        return Value::null(t.valueType());
    switch (t.kind) {
    case ColumnKind::Boolean: {
        const QString l = s.toLower();
        if (l == QLatin1String("true") || l == QLatin1String("1"))
            return Value(true);
        if (l == QLatin1String("false") || l == QLatin1String("0"))
            return Value(false);
        fail(error, QStringLiteral("«%1» no es un valor lógico (true o false)").arg(text));
        return std::nullopt;
    }
    case ColumnKind::Date: {
        auto d = parseDate(s);
        if (!d) {
            fail(error, QStringLiteral("«%1» no es una fecha válida (dd/mm/aaaa)").arg(text));
            return std::nullopt;
        }
        return Value(*d);
    }
    case ColumnKind::DateTime: {
        auto d = parseDateTime(s);
        if (!d) {
            fail(error, QStringLiteral("«%1» no es una fecha y hora válida").arg(text));
            return std::nullopt;
        }
        return Value(*d);
    }
    case ColumnKind::Time: {
        auto d = parseTime(s);
        if (!d) {
            fail(error, QStringLiteral("«%1» no es una hora válida").arg(text));
            return std::nullopt;
        }
        return Value(*d);
    }
    case ColumnKind::Number:
    case ColumnKind::Real: {
        auto d = parseDouble(s);
        if (!d) {
            fail(error, QStringLiteral("«%1» no es un número").arg(text));
            return std::nullopt;
        }
        return Value(*d);
    }
    // Decimal and integer kinds. The text is read as a decimal and not as a double, so its digits
    // are not disturbed by binary rounding before numberOf applies the scale or the truncation.
    default: {
        auto d = parseDecimal(s);
        if (!d) {
            fail(error, QStringLiteral("«%1» no es un número").arg(text));
            return std::nullopt;
        }
        return numberOf(t, Value(*d), error);
    }
    }
}

// The words are matched without regard to case or surrounding blanks. "null" and "empty" give null
// even in a char column, where fromText would have kept them as text.
std::optional<Value> initialValue(const ColumnType& t, const QString& text, QString* error) {
    const QString s = text.trimmed();
    if (s.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0 ||
        s.compare(QLatin1String("empty"), Qt::CaseInsensitive) == 0)
        return Value::null(t.valueType());
    // In a datetime column "today" includes the current time. In other kinds the word has no
    // special meaning and goes to fromText, so a char column starts with the text itself.
    if (s.compare(QLatin1String("today"), Qt::CaseInsensitive) == 0) {
        if (t.kind == ColumnKind::Date)
            return Value(today());
        if (t.kind == ColumnKind::DateTime)
            return Value(now());
    }
    return fromText(t, text, error);
}

} // namespace rt::dwcell

namespace rt {

namespace {
// Datetimes and times are kept in the database's unit, 1/10,000 s.
constexpr long long kTicksPerMs = 10;
// 864,000,000 ticks, which together with a Julian day number fits easily in a 64-bit cell.
constexpr long long kTicksPerDay = 86400000LL * kTicksPerMs;

// Joins the milliseconds of the QTime with the tenth-of-millisecond digit, which the Value holds
// apart because QTime stops at milliseconds. 00:00:01.234 with 5 tenths is 12345.
long long ticksOfDay(const QTime& t, const Value& v) {
    return t.msecsSinceStartOfDay() * kTicksPerMs + v.tenthsOfMillisecond();
}
} // namespace

// Slots added here start null; those already held keep their cells.
void ColumnStore::resize(size_t n) {
    cells_.resize(n, 0);
    null_.resize(n, 1);
}

Value ColumnStore::get(uint32_t id) const {
    // The flag decides before the cell is looked at, since setNull and set leave the old cell
    // contents in place.
    if (null_[id])
        return Value::null(type_.valueType());
    const int64_t c = cells_[id];
    switch (type_.kind) {
    case ColumnKind::Char: {
        auto t = text(id);
        return Value(QString::fromUtf8(t.data(), qsizetype(t.size())));
    }
    case ColumnKind::Blob: {
        auto t = text(id);
        return Value::fromBlob(QByteArray(t.data(), qsizetype(t.size())));
    }
    case ColumnKind::Boolean:
        return Value(c != 0);
    case ColumnKind::Decimal:
        return Value(Decimal::fromMantissa(c, type_.size));
    case ColumnKind::Date:
        return Value(QDate::fromJulianDay(c));
    case ColumnKind::DateTime: {
        // Rounds down where C++ division would round toward zero, so that the ticks left over are
        // never negative. For c = -1 the day is -1 and the ticks 863,999,999, the last tick of
        // that day; plain division would give day 0 and tick -1.
        const long long day = c >= 0 ? c / kTicksPerDay : (c - kTicksPerDay + 1) / kTicksPerDay;
        const long long ticks = c - day * kTicksPerDay;
        return Value::fromDateTime(
            QDateTime(QDate::fromJulianDay(day),
                      QTime::fromMSecsSinceStartOfDay(int(ticks / kTicksPerMs))),
            int(ticks % kTicksPerMs));
    }
    case ColumnKind::Time:
        return Value::fromTime(QTime::fromMSecsSinceStartOfDay(int(c / kTicksPerMs)),
                               int(c % kTicksPerMs));
    case ColumnKind::Long:
    case ColumnKind::Int:
        return Value(int(c));
    case ColumnKind::ULong:
        return Value::fromUInt32(uint32_t(c));
    case ColumnKind::Number:
    case ColumnKind::Real:
        return Value(std::bit_cast<double>(c));
    }
    return Value();
}

void ColumnStore::set(uint32_t id, const Value& v) {
    if (v.isNull()) {
        null_[id] = 1;
        return;
    }
    switch (type_.kind) {
    case ColumnKind::Char: {
        const QByteArray u = v.toString().toUtf8();
        // Returns without reaching the flag at the end: setUtf8 clears it itself, and needs the
        // old flag to know whether there is a held text to compare with.
        setUtf8(id, u.constData(), size_t(u.size()));
        return;
    }
    case ColumnKind::Blob: {
        const QByteArray b = v.toBlob();
        setUtf8(id, b.constData(), size_t(b.size()));
        return;
    }
    case ColumnKind::Boolean:
        cells_[id] = v.toBool() ? 1 : 0;
        break;
    case ColumnKind::Decimal: {
        auto r = v.toDecimal().rescaled(type_.size);
        cells_[id] = r ? int64_t(r->mantissa()) : 0;
        break;
    }
    case ColumnKind::Date:
        cells_[id] = v.toDate().toJulianDay();
        break;
    case ColumnKind::DateTime: {
        const QDateTime dt = v.toDateTime();
        cells_[id] = dt.date().toJulianDay() * kTicksPerDay + ticksOfDay(dt.time(), v);
        break;
    }
    case ColumnKind::Time:
        cells_[id] = ticksOfDay(v.toTime(), v);
        break;
    case ColumnKind::Long:
    case ColumnKind::Int:
    case ColumnKind::ULong:
        cells_[id] = v.toLongLong();
        break;
    case ColumnKind::Number:
    case ColumnKind::Real:
        // The bits of the double are stored, not its value converted to an integer, so the
        // fraction survives and get recovers the same double.
        cells_[id] = std::bit_cast<int64_t>(v.toDouble());
        break;
    }
    null_[id] = 0;
}

// The arena only grows: bytes of a replaced text stay until clear(). Appending may move the arena,
// so a view obtained earlier from text() must not be kept across this call.
void ColumnStore::setUtf8(uint32_t id, const char* data, size_t len) {
    // A text equal to the one held keeps its place; otherwise it goes to the end of the arena.
    if (!null_[id] && text(id) == std::string_view(data, len))
        return;
    // Taken before anything is appended, as it is where this text will begin. At offset 10 a text
    // of 5 bytes gives the cell (10 << 24) | 5 = 167772165.
    const uint64_t off = arena_.size();
    // The all-ones length is the marker for a long text, so a text of exactly 16,777,215 bytes
    // must take this form too.
    if (len >= kLongText) {
        // Too long for the cell's length field: its length goes in front of it in the arena.
        const uint64_t n = len;
        arena_.append(reinterpret_cast<const char*>(&n), sizeof n);
        arena_.append(data, len);
        cells_[id] = int64_t((off << 24) | kLongText);
    } else {
        arena_.append(data, len);
        cells_[id] = int64_t((off << 24) | len);
    }
    null_[id] = 0;
}

void ColumnStore::setDouble(uint32_t id, double d) {
    cells_[id] = std::bit_cast<int64_t>(d);
    null_[id] = 0;
}

// Two nulls compare equal, so group breaks, which rest on equal(), keep neighbouring null rows
// together.
int ColumnStore::compare(uint32_t a, uint32_t b) const {
    const bool na = null_[a], nb = null_[b];
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    switch (type_.kind) {
    case ColumnKind::Char:
    case ColumnKind::Blob: {
        // Compares bytes as unsigned, and for UTF-8 that order is the order of the code points.
        const int r = text(a).compare(text(b));
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    case ColumnKind::Number:
    case ColumnKind::Real: {
        const double x = std::bit_cast<double>(cells_[a]), y = std::bit_cast<double>(cells_[b]);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default:
        // The stored integers sort as the values do: decimals of one column share its scale, and
        // dates and times are counts that grow with time.
        return cells_[a] < cells_[b] ? -1 : (cells_[a] > cells_[b] ? 1 : 0);
    }
}

// Both columns must be of the same kind and, for decimals, the same scale, since the cell is
// copied without conversion. Text is the exception: its cell is an offset into the source's arena,
// so the bytes are added to this column's own.
void ColumnStore::copyCell(uint32_t to, const ColumnStore& from, uint32_t fromId) {
    if (from.null_[fromId]) {
        null_[to] = 1;
        return;
    }
    if (type_.kind == ColumnKind::Char || type_.kind == ColumnKind::Blob) {
        auto t = from.text(fromId);
        setUtf8(to, t.data(), t.size());
        return;
    }
    cells_[to] = from.cells_[fromId];
    null_[to] = 0;
}

// The cell and flag vectors keep their capacity for the next rows; the arena is asked to give its
// memory back. No slot is left, so old ids are no longer valid.
void ColumnStore::clear() {
    cells_.clear();
    null_.clear();
    arena_.clear();
    arena_.shrink_to_fit();
}

size_t ColumnStore::bytes() const {
    return cells_.capacity() * sizeof(int64_t) + null_.capacity() + arena_.capacity();
}

RowStore::RowStore(const std::vector<DwColumn>& cols) {
    columns.reserve(cols.size());
    for (const DwColumn& c : cols)
        columns.emplace_back(c.type);
    // One flag bit per column, rounded up to whole words: 64 columns take 1 word, 65 take 2, and
    // an empty list still takes 1.
    words = std::max<int>(1, int((cols.size() + 63) / 64));
}

// Gives a null, unmodified, unselected slot that is in no buffer yet; the caller adds the id to
// one. Freed slots are reused first, and release has already reset them.
uint32_t RowStore::allocate() {
    if (!freeIds.empty()) {
        const uint32_t id = freeIds.back();
        freeIds.pop_back();
        return id;
    }
    // A new slot has to be added to every per-slot vector and every column, or the id would index
    // past the end of one of them.
    const uint32_t id = uint32_t(status.size());
    status.push_back(0);
    selected.push_back(0);
    for (int i = 0; i < words; ++i)
        modified.push_back(0);
    for (ColumnStore& c : columns)
        c.grow();
    return id;
}

void RowStore::reserve(size_t n) {
    status.reserve(n);
    selected.reserve(n);
    modified.reserve(n * size_t(words));
}

// The id must also leave its buffer, because allocate may hand it out again at once. Releasing it
// twice would list it twice and let two rows share one slot.
void RowStore::release(uint32_t id) {
    for (ColumnStore& c : columns)
        c.setNull(id);
    status[id] = 0;
    selected[id] = 0;
    clearModified(id);
    // An entry left behind would make keepOriginal skip the slot's next row, whose update would
    // then name the old row's values in its WHERE.
    originals.erase(id);
    freeIds.push_back(id);
}

void RowStore::clear() {
    for (ColumnStore& c : columns)
        c.clear();
    status.clear();
    status.shrink_to_fit();
    selected.clear();
    selected.shrink_to_fit();
    modified.clear();
    modified.shrink_to_fit();
    originals.clear();
    // Has to go along with the slots: allocate would otherwise return ids the emptied vectors no
    // longer have.
    freeIds.clear();
    primary.clear();
    filter.clear();
    deleted.clear();
    // Moves on instead of restarting, so a version noted before the clear does not match
    // afterwards.
    ++version;
}

// Must run before the cell is changed. Later calls for the same row do nothing, so after two edits
// the values kept are still those from before the first.
void RowStore::keepOriginal(uint32_t id) {
    if (originals.count(id))
        return;
    std::vector<Value> row;
    row.reserve(columns.size());
    for (const ColumnStore& c : columns)
        row.push_back(c.get(id));
    originals.emplace(id, std::move(row));
}

// Counts reserved capacity, not just what is in use; the kept originals and the free list are not
// included.
size_t RowStore::bytes() const {
    size_t n = status.capacity() + selected.capacity() + modified.capacity() * 8 +
               (primary.capacity() + filter.capacity() + deleted.capacity()) * 4;
    for (const ColumnStore& c : columns)
        n += c.bytes();
    return n;
}

} // namespace rt
