/*
 * Runs SQL on Firebird and carries Values in and out of its message buffers. prepare() reads the
 * layout of parameters and columns from the server's metadata; bind() writes the parameters into
 * an input message; execute(), selectInto() and open() send it. A fetched row lands in one shared
 * output buffer, where decodeColumn() turns it into Values or the raw readers take it undecoded,
 * so it lasts until the next fetch. Outcomes are reported through the transaction's status as well
 * as the return value. A statement without a live handle is prepared again from its kept text.
 */
#include "runtime/db/statement.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <ibase.h>

#include "runtime/db/fb_api.h"
#include "runtime/db/transaction.h"

namespace rt {

namespace {

constexpr int kCharsetOctets = 1;
constexpr int kCharsetUtf8 = 4;
constexpr int kMaxVarying = 32765;
// Firebird's dates count days from 1858-11-17, QDate from the Julian day 0.
constexpr qint64 kJulianOffset = 2400001;

// Used to turn a column's byte length into characters: a UTF8 VARCHAR(10) is reported as 40 bytes,
// 40 / 4 = 10.
int bytesPerChar(int charset) {
    switch (charset) {
    case kCharsetUtf8:
        return 4;
    case 3: // UNICODE_FSS
        return 3;
    default:
        return 1;
    }
}

// The kind a column's values take in the runtime.
Value::Type valueType(unsigned sqlType, int scale, int subType, int charset) {
    // Expects the type without its nullable bit. A negative scale means a scaled integer, as in
    // NUMERIC(9,2), which must become a Decimal to stay exact. OCTETS text is raw bytes, and blob
    // subtype 1 is text. A type not listed gives Null, and decodeColumn() then returns a default
    // Value.
    switch (sqlType) {
    case SQL_TEXT:
    case SQL_VARYING:
        return charset == kCharsetOctets ? Value::Type::Blob : Value::Type::String;
    case SQL_SHORT:
        return scale < 0 ? Value::Type::Decimal : Value::Type::Int16;
    case SQL_LONG:
        return scale < 0 ? Value::Type::Decimal : Value::Type::Int32;
    case SQL_INT64:
        return scale < 0 ? Value::Type::Decimal : Value::Type::Int64;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Value::Type::Double;
    case SQL_TYPE_DATE:
        return Value::Type::Date;
    case SQL_TIMESTAMP:
        return Value::Type::DateTime;
    case SQL_TYPE_TIME:
        return Value::Type::Time;
    case SQL_BOOLEAN:
        return Value::Type::Boolean;
    case SQL_BLOB:
        return subType == 1 ? Value::Type::String : Value::Type::Blob;
    default:
        return Value::Type::Null;
    }
}

bool isSelectType(unsigned t) {
    return t == isc_info_sql_stmt_select || t == isc_info_sql_stmt_select_for_upd;
}

// How one parameter travels in the message we build.
struct BindSpec {
    unsigned sqlType = 0;
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    int charset = 0;
    // Every field counts: the Decimals 1.5 and 1.25 differ in scale, so bind() builds a new
    // message between them.
    bool operator==(const BindSpec&) const = default;
};

// Doubles from 64 up to the limit: 10 bytes give 64, 100 give 128, and 20000 give 32768, cut to
// 32765. A longer value also gets 32765, and bind() then refuses it.
unsigned varyingBucket(qsizetype bytes) {
    // Lengths rounded up, so a prepared insert reuses one message for texts of varying size.
    unsigned n = 64;
    while (n < unsigned(bytes) && n < unsigned(kMaxVarying))
        n *= 2;
    return std::min(n, unsigned(kMaxVarying));
}

} // namespace

struct Statement::Impl {
    struct Declared {
        unsigned sqlType = 0;
        int subType = 0;
        int scale = 0;
        unsigned length = 0;
        int charset = 0;
    };
    struct Column {
        unsigned sqlType = 0;
        int subType = 0;
        int scale = 0;
        unsigned length = 0;
        int charset = 0;
        int charLength = 0;
        unsigned offset = 0;
        unsigned nullOffset = 0;
        Value::Type type = Value::Type::Null;
    };

    fb::Status st;
    Firebird::IMessageMetadata* declaredIn = nullptr;
    Firebird::IMessageMetadata* outMeta = nullptr;
    std::vector<Declared> declared;
    std::vector<Column> cols;
    // Holds one row; the next fetch overwrites it.
    std::vector<unsigned char> outBuf;

    // The input message last built, reused while the parameter kinds stay the same.
    Firebird::IMessageMetadata* inMeta = nullptr;
    std::vector<BindSpec> inSpec;
    std::vector<std::pair<unsigned, unsigned>> inOffsets; // data, null indicator
    std::vector<unsigned char> inBuf;
    // Kept between executions for their storage. bytesScratch[i] carries a parameter's encoded
    // bytes from the first step of bind() to the third.
    std::vector<BindSpec> specScratch;
    std::vector<QByteArray> bytesScratch;

    // With inMeta null the next bind() has to build a fresh message, so nothing laid out for an
    // earlier statement is reused.
    void releaseMeta() {
        for (auto** m : {&declaredIn, &outMeta, &inMeta}) {
            if (*m)
                (*m)->release();
            *m = nullptr;
        }
        declared.clear();
        cols.clear();
        inSpec.clear();
        outBuf.clear();
    }
};

// The transaction keeps a plain pointer to each of its statements, so the destructor must take
// this one out again.
Statement::Statement(Transaction& transaction) : tr_(&transaction), d_(std::make_unique<Impl>()) {
    tr_->statements_.push_back(this);
}

// The result of prepare() isn't seen here; a failure stays in the transaction's status, and since
// the text is kept, ready() tries again on first use.
Statement::Statement(Transaction& transaction, const QString& sql) : Statement(transaction) {
    prepare(sql);
}

Statement::~Statement() {
    releaseStatement();
    if (tr_) {
        auto& v = tr_->statements_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

int Statement::paramCount() const {
    return int(d_->declared.size());
}

bool Statement::isSelect() const {
    return isSelectType(type_);
}

QString Statement::plan(bool detailed) const {
    if (!stmt_)
        return QString();
    fb::Status& st = d_->st;
    const char* text = stmt_->getPlan(st.get(), detailed);
    if (st.failed() || !text)
        return QString();
    return QString::fromUtf8(text).trimmed();
}

// In Firebird's interface a successful close() also releases the object, so release() is called
// only when close() failed. Calling both on success would release it twice.
void Statement::forgetCursor() {
    if (rs_) {
        rs_->close(d_->st.get());
        if (d_->st.failed())
            rs_->release();
        rs_ = nullptr;
    }
}

// Goes from the inside out: the cursor depends on the statement and is closed first. sql_
// survives, which lets ready() prepare again.
void Statement::releaseStatement() {
    forgetCursor();
    d_->releaseMeta();
    if (stmt_) {
        stmt_->free(d_->st.get());
        if (d_->st.failed())
            stmt_->release();
        stmt_ = nullptr;
    }
}

bool Statement::prepare(const QString& sql) {
    releaseStatement();
    // Stored before anything can fail, so ready() can retry. When ready() is the caller, `sql` is
    // sql_ itself, so sql_ must not be cleared in this method before its use.
    sql_ = sql;
    columns_.clear();
    if (!tr_)
        return false;
    if (!tr_->isConnected()) {
        tr_->setStatus(fb::errorFor(isc_bad_db_handle));
        return false;
    }
    Firebird::ITransaction* tra = tr_->handle();
    if (!tra)
        return false;
    fb::Status& st = d_->st;
    const QByteArray text = sql.toUtf8();
    stmt_ = tr_->connection()->attachment()->prepare(
        st.get(), tra, unsigned(text.size()), text.constData(), SQL_DIALECT_V6,
        Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    if (st.failed()) {
        stmt_ = nullptr;
        tr_->setStatus(st.toDbStatus());
        return false;
    }
    type_ = stmt_->getType(st.get());
    d_->declaredIn = stmt_->getInputMetadata(st.get());
    d_->outMeta = stmt_->getOutputMetadata(st.get());
    if (st.failed()) {
        // Copied to the transaction first, because releaseStatement() uses the same status object
        // for its own calls.
        tr_->setStatus(st.toDbStatus());
        releaseStatement();
        return false;
    }
    const unsigned nIn = d_->declaredIn->getCount(st.get());
    d_->declared.resize(nIn);
    for (unsigned i = 0; i < nIn; ++i) {
        auto& p = d_->declared[i];
        // The lowest bit of a Firebird type code only says that nulls are allowed; without it the
        // codes compare equal to the SQL_ constants.
        p.sqlType = d_->declaredIn->getType(st.get(), i) & ~1u;
        p.subType = d_->declaredIn->getSubType(st.get(), i);
        p.scale = d_->declaredIn->getScale(st.get(), i);
        p.length = d_->declaredIn->getLength(st.get(), i);
        p.charset = int(d_->declaredIn->getCharSet(st.get(), i));
    }
    Firebird::IMessageMetadata* om = d_->outMeta;
    const unsigned nOut = om->getCount(st.get());
    d_->cols.resize(nOut);
    for (unsigned i = 0; i < nOut; ++i) {
        auto& c = d_->cols[i];
        c.sqlType = om->getType(st.get(), i) & ~1u;
        c.subType = om->getSubType(st.get(), i);
        c.scale = om->getScale(st.get(), i);
        c.length = om->getLength(st.get(), i);
        c.charset = int(om->getCharSet(st.get(), i));
        c.charLength = int(c.length) / bytesPerChar(c.charset);
        c.offset = om->getOffset(st.get(), i);
        c.nullOffset = om->getNullOffset(st.get(), i);
        c.type = valueType(c.sqlType, c.scale, c.subType, c.charset);
        ColumnInfo info;
        info.name = QString::fromUtf8(om->getField(st.get(), i));
        info.alias = QString::fromUtf8(om->getAlias(st.get(), i));
        if (info.alias.isEmpty())
            info.alias = info.name;
        info.relation = QString::fromUtf8(om->getRelation(st.get(), i));
        info.type = c.type;
        info.sqlType = int(c.sqlType);
        info.subType = c.subType;
        info.scale = c.scale < 0 ? -c.scale : 0;
        info.length = int(c.length);
        info.charLength = (c.sqlType == SQL_TEXT || c.sqlType == SQL_VARYING) ? c.charLength : 0;
        info.nullable = om->isNullable(st.get(), i);
        columns_.append(info);
    }
    d_->outBuf.assign(om->getMessageLength(st.get()), 0);
    if (st.failed()) {
        tr_->setStatus(st.toDbStatus());
        releaseStatement();
        return false;
    }
    tr_->setOk();
    return true;
}

// Called by execute(), selectInto() and open() before binding. A null stmt_ isn't an error while
// the text is known: it is prepared again, and prepare() sets the status if the server refuses it.
// With no transaction there is nowhere to report, so callers return -1.
bool Statement::ready() {
    if (!tr_)
        return false;
    if (!tr_->isConnected()) {
        tr_->setStatus(fb::errorFor(isc_bad_db_handle));
        return false;
    }
    if (!stmt_) {
        // Prepared on an earlier connection (or never): prepare again from the kept text.
        if (sql_.isEmpty()) {
            tr_->setStatus(fb::runtimeError(QStringLiteral("La sentencia no está preparada")));
            return false;
        }
        return prepare(sql_);
    }
    return true;
}

// Fills the input message in three steps: choose a wire type for each value, build the message if
// those types changed, copy the values. Call it only after ready(), as it uses tr_ and the
// metadata unchecked. False means the status is set and the message must not be sent.
bool Statement::bind(const QList<Value>& params) {
    Impl& d = *d_;
    const size_t n = d.declared.size();
    if (size_t(params.size()) != n) {
        tr_->setStatus(
            fb::runtimeError(QStringLiteral("La sentencia espera %1 parámetros y recibió %2")
                                 .arg(n)
                                 .arg(params.size())));
        return false;
    }
    if (n == 0)
        return true;

    // 1. How each value travels: its own exact kind; Firebird converts to the column's type
    // and reports its own error when the value does not fit.
    auto& spec = d.specScratch;
    spec.assign(n, BindSpec());
    d.bytesScratch.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Value& v = params[qsizetype(i)];
        const auto& decl = d.declared[i];
        BindSpec& s = spec[i];
        // The declared kind is the starting point and stays for a null, which has no kind of its
        // own to send; only the null indicator counts then.
        s.sqlType = decl.sqlType;
        s.subType = decl.subType;
        s.scale = decl.scale;
        s.length = decl.length;
        s.charset = decl.charset;
        if (v.isNull())
            continue;
        switch (v.type()) {
        case Value::Type::String:
        case Value::Type::Blob: {
            QByteArray& b = d.bytesScratch[i];
            b = v.type() == Value::Type::String ? v.toString().toUtf8() : v.toBlob();
            if (decl.sqlType == SQL_BLOB)
                break; // written as a blob below
            s = BindSpec{SQL_VARYING, 0, 0, varyingBucket(b.size()),
                         v.type() == Value::Type::String ? kCharsetUtf8 : kCharsetOctets};
            break;
        }
        case Value::Type::Int16:
            s = BindSpec{SQL_SHORT, 0, 0, 2, 0};
            break;
        case Value::Type::Int32:
            s = BindSpec{SQL_LONG, 0, 0, 4, 0};
            break;
        case Value::Type::Int64:
        // SQL_LONG is signed, so an unsigned 4000000000 wouldn't fit; it goes as 64 bits.
        case Value::Type::UInt32:
            s = BindSpec{SQL_INT64, 0, 0, 8, 0};
            break;
        case Value::Type::Decimal: {
            // A Decimal is sent as its mantissa with a negative scale: 123.45 becomes 12345 with
            // scale -2. The mantissa can be wider than the 64-bit field, so one that doesn't fit
            // is tried once more in its normalized form.
            Decimal x = v.toDecimal();
            constexpr __int128 lo = std::numeric_limits<int64_t>::min();
            constexpr __int128 hi = std::numeric_limits<int64_t>::max();
            if (x.mantissa() < lo || x.mantissa() > hi)
                x = x.normalized();
            if (x.mantissa() >= lo && x.mantissa() <= hi) {
                s = BindSpec{SQL_INT64, 0, -x.scale(), 8, 0};
            } else {
                // Beyond 64 bits: as exact text, so the database itself refuses it.
                d.bytesScratch[i] = x.toString().toUtf8();
                s = BindSpec{SQL_VARYING, 0, 0, varyingBucket(d.bytesScratch[i].size()),
                             kCharsetUtf8};
            }
            break;
        }
        case Value::Type::Double:
            s = BindSpec{SQL_DOUBLE, 0, 0, 8, 0};
            break;
        case Value::Type::Boolean:
            if (decl.sqlType != SQL_BOOLEAN)
                s = BindSpec{SQL_SHORT, 0, 0, 2, 0};
            break;
        case Value::Type::Date:
            s = BindSpec{SQL_TYPE_DATE, 0, 0, 4, 0};
            break;
        case Value::Type::DateTime:
            s = BindSpec{SQL_TIMESTAMP, 0, 0, 8, 0};
            break;
        case Value::Type::Time:
            s = BindSpec{SQL_TYPE_TIME, 0, 0, 4, 0};
            break;
        case Value::Type::Null:
            break;
        }
    }

    // 2. The message: rebuilt only when the kinds changed since the last execution.
    fb::Status& st = d.st;
    // Building a message takes several calls, so a loop of similar inserts goes straight to the
    // values. A null where the last row had a value can change the spec and cause a rebuild.
    if (!d.inMeta || spec != d.inSpec) {
        if (d.inMeta)
            d.inMeta->release();
        d.inMeta = nullptr;
        Firebird::IMetadataBuilder* b = d.declaredIn->getBuilder(st.get());
        for (unsigned i = 0; i < n && !st.failed(); ++i) {
            const BindSpec& s = spec[i];
            // The nullable bit is set on every parameter, otherwise the null indicator written
            // below would not be taken into account.
            b->setType(st.get(), i, s.sqlType | 1u);
            b->setSubType(st.get(), i, s.subType);
            b->setLength(st.get(), i, s.length);
            b->setScale(st.get(), i, s.scale);
            b->setCharSet(st.get(), i, unsigned(s.charset));
        }
        if (!st.failed())
            d.inMeta = b->getMetadata(st.get());
        b->release();
        if (st.failed()) {
            d.inMeta = nullptr;
            tr_->setStatus(st.toDbStatus());
            return false;
        }
        d.inOffsets.resize(n);
        for (unsigned i = 0; i < n; ++i)
            d.inOffsets[i] = {d.inMeta->getOffset(st.get(), i),
                              d.inMeta->getNullOffset(st.get(), i)};
        d.inBuf.assign(d.inMeta->getMessageLength(st.get()), 0);
        d.inSpec = spec;
    }

    // 3. The values.
    unsigned char* buf = d.inBuf.data();
    for (size_t i = 0; i < n; ++i) {
        const Value& v = params[qsizetype(i)];
        const BindSpec& s = spec[i];
        unsigned char* p = buf + d.inOffsets[i].first;
        auto* nullInd = reinterpret_cast<int16_t*>(buf + d.inOffsets[i].second);
        *nullInd = v.isNull() ? -1 : 0;
        // The data part keeps bytes from an earlier execution; with the indicator at -1 they are
        // not read.
        if (v.isNull())
            continue;
        switch (s.sqlType) {
        case SQL_VARYING: {
            const QByteArray& b = d.bytesScratch[i];
            // Text over the largest bucket is refused instead of being sent shortened: 40000 bytes
            // against 32765.
            const auto len = uint16_t(std::min<qsizetype>(b.size(), s.length));
            if (qsizetype(len) < b.size()) {
                tr_->setStatus(fb::errorFor(isc_string_truncation));
                return false;
            }
            // A VARYING is a two-byte length followed by the bytes, with no terminator. memcpy
            // avoids writing through a pointer of another type into the byte buffer.
            std::memcpy(p, &len, 2);
            std::memcpy(p + 2, b.constData(), len);
            break;
        }
        case SQL_SHORT: {
            const int16_t x = v.type() == Value::Type::Boolean ? int16_t(v.toBool() ? 1 : 0)
                                                               : int16_t(v.toLongLong());
            std::memcpy(p, &x, 2);
            break;
        }
        case SQL_LONG: {
            const int32_t x = int32_t(v.toLongLong());
            std::memcpy(p, &x, 4);
            break;
        }
        case SQL_INT64: {
            int64_t x;
            if (v.type() == Value::Type::Decimal) {
                // Repeats the choice made in the first step: a scale other than the one in the
                // spec means the normalized form was the one that fitted.
                Decimal dec = v.toDecimal();
                if (dec.scale() != -s.scale)
                    dec = dec.normalized();
                x = int64_t(dec.mantissa());
            } else {
                x = v.toLongLong();
            }
            std::memcpy(p, &x, 8);
            break;
        }
        case SQL_DOUBLE: {
            const double x = v.toDouble();
            std::memcpy(p, &x, 8);
            break;
        }
        case SQL_BOOLEAN:
            *p = v.toBool() ? 1 : 0;
            break;
        case SQL_TYPE_DATE: {
            // Days since 1858-11-17: 2000-01-01 is Julian day 2451545, so 2451545 - 2400001 =
            // 51544 is sent.
            const ISC_DATE x = ISC_DATE(v.toDate().toJulianDay() - kJulianOffset);
            std::memcpy(p, &x, 4);
            break;
        }
        case SQL_TYPE_TIME: {
            // Firebird counts time in 1/10,000 s: 1.2345 s after midnight is 1234 ms and 5 tenths,
            // 1234 * 10 + 5 = 12345.
            const ISC_TIME x = ISC_TIME(v.toTime().msecsSinceStartOfDay()) * 10 +
                               ISC_TIME(v.tenthsOfMillisecond());
            std::memcpy(p, &x, 4);
            break;
        }
        case SQL_TIMESTAMP: {
            const QDateTime dt = v.toDateTime();
            ISC_TIMESTAMP x;
            x.timestamp_date = ISC_DATE(dt.date().toJulianDay() - kJulianOffset);
            x.timestamp_time =
                ISC_TIME(dt.time().msecsSinceStartOfDay()) * 10 + ISC_TIME(v.tenthsOfMillisecond());
            std::memcpy(p, &x, 8);
            break;
        }
        case SQL_BLOB: {
            const QByteArray& b = d.bytesScratch[i];
            // The message carries only the blob's id, so the content has to be stored first, in
            // the same transaction. An empty value creates an empty blob, not a null.
            ISC_QUAD id{};
            Firebird::IBlob* blob = tr_->connection()->attachment()->createBlob(
                st.get(), tr_->handle(), &id, 0, nullptr);
            for (qsizetype at = 0; !st.failed() && at < b.size(); at += 32768) {
                const auto len = unsigned(std::min<qsizetype>(32768, b.size() - at));
                blob->putSegment(st.get(), len, b.constData() + at);
            }
            if (!st.failed())
                blob->close(st.get());
            // A successful close() has released the blob already; after a failure it is still
            // ours, or null if createBlob() was what failed.
            if (st.failed()) {
                if (blob)
                    blob->release();
                tr_->setStatus(st.toDbStatus());
                return false;
            }
            std::memcpy(p, &id, sizeof id);
            break;
        }
        default:
            // Declared types we bind through their text (rare: e.g. a CHAR parameter).
            tr_->setStatus(fb::runtimeError(
                QStringLiteral("Tipo de parámetro no admitido (%1)").arg(s.sqlType)));
            return false;
        }
    }
    return true;
}

// Expects outBuf to hold a row. Blob columns are read from the server here, through the same
// status object as the fetch.
void Statement::decodeRow(std::vector<Value>& row) {
    const size_t n = d_->cols.size();
    row.resize(n);
    for (size_t i = 0; i < n; ++i)
        row[i] = decodeColumn(i);
}

Value Statement::decodeColumn(size_t i) {
    Impl& d = *d_;
    const unsigned char* buf = d.outBuf.data();
    const Impl::Column& c = d.cols[i];
    // Any non-zero indicator is a null; it keeps the column's kind, so a null date is still a
    // date.
    if (*reinterpret_cast<const int16_t*>(buf + c.nullOffset))
        return Value::null(c.type);
    const unsigned char* p = buf + c.offset;
    switch (c.sqlType) {
    case SQL_TEXT: {
        if (c.charset == kCharsetOctets) {
            return Value::fromBlob(
                QByteArray(reinterpret_cast<const char*>(p), qsizetype(c.length)));
        }
        // CHAR(n) in UTF8 comes padded to 4n bytes: keep n characters (code points; one
        // outside the basic plane is two UTF-16 units).
        QString s = QString::fromUtf8(reinterpret_cast<const char*>(p), qsizetype(c.length));
        // A UTF8 CHAR(3) holding "abc" arrives as 12 bytes, "abc" and nine blanks, and is cut back
        // to 3. Blanks within the n characters stay.
        if (bytesPerChar(c.charset) > 1 && s.size() > c.charLength) {
            qsizetype at = 0;
            for (int k = 0; k < c.charLength && at < s.size(); ++k)
                at += s[at].isHighSurrogate() && at + 1 < s.size() ? 2 : 1;
            s.truncate(at);
        }
        return Value(s);
    }
    case SQL_VARYING: {
        uint16_t len;
        std::memcpy(&len, p, 2);
        if (c.charset == kCharsetOctets)
            return Value::fromBlob(QByteArray(reinterpret_cast<const char*>(p + 2), len));
        else
            return Value(QString::fromUtf8(reinterpret_cast<const char*>(p + 2), len));
    }
    case SQL_SHORT: {
        int16_t x;
        std::memcpy(&x, p, 2);
        return c.scale < 0 ? Value(Decimal::fromMantissa(x, -c.scale)) : Value::fromInt16(x);
    }
    case SQL_LONG: {
        int32_t x;
        std::memcpy(&x, p, 4);
        return c.scale < 0 ? Value(Decimal::fromMantissa(x, -c.scale)) : Value(int(x));
    }
    case SQL_INT64: {
        int64_t x;
        std::memcpy(&x, p, 8);
        return c.scale < 0 ? Value(Decimal::fromMantissa(x, -c.scale)) : Value((long long)x);
    }
    case SQL_FLOAT: {
        float x;
        std::memcpy(&x, p, 4);
        return Value(double(x));
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double x;
        std::memcpy(&x, p, 8);
        return Value(x);
    }
    case SQL_TYPE_DATE: {
        ISC_DATE x;
        std::memcpy(&x, p, 4);
        return Value(QDate::fromJulianDay(qint64(x) + kJulianOffset));
    }
    case SQL_TYPE_TIME: {
        ISC_TIME x;
        std::memcpy(&x, p, 4);
        // 12345 splits into 1234 ms and 5 tenths; the tenths go separately because QTime stops at
        // milliseconds.
        return Value::fromTime(QTime::fromMSecsSinceStartOfDay(int(x / 10)), int(x % 10));
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP x;
        std::memcpy(&x, p, 8);
        // The database keeps 1/10,000 s; all of it is read, so the value finds its row again.
        return Value::fromDateTime(
            QDateTime(QDate::fromJulianDay(qint64(x.timestamp_date) + kJulianOffset),
                      QTime::fromMSecsSinceStartOfDay(int(x.timestamp_time / 10))),
            int(x.timestamp_time % 10));
    }
    case SQL_BOOLEAN:
        return Value(bool(*p));
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, p, sizeof id);
        QByteArray bytes;
        fb::Status& st = d.st;
        // outBuf has only the id; the content is fetched here under the current transaction, so
        // rows with large blobs are costly to decode.
        Firebird::IBlob* blob =
            tr_->connection()->attachment()->openBlob(st.get(), tr_->handle(), &id, 0, nullptr);
        if (!st.failed()) {
            char chunk[32768];
            for (;;) {
                unsigned got = 0;
                const int r = blob->getSegment(st.get(), sizeof chunk, chunk, &got);
                // RESULT_SEGMENT means the segment is longer than the chunk and more of it
                // follows, so its bytes count just like those of RESULT_OK.
                if (r == Firebird::IStatus::RESULT_OK || r == Firebird::IStatus::RESULT_SEGMENT)
                    bytes.append(chunk, got);
                else
                    break;
            }
            blob->close(st.get());
            if (st.failed())
                blob->release();
        }
        return c.subType == 1 ? Value(QString::fromUtf8(bytes)) : Value::fromBlob(bytes);
    }
    default:
        return Value();
    }
    return Value();
}

// Moves to the next row without decoding it, for readers that take only some columns through
// value() or the raw methods. Returns 0 for a row, 100 at the end and -1 for an error; the cursor
// stays open after 100 until close() or a new open().
int Statement::fetchNext() {
    if (!tr_)
        return -1;
    if (!rs_) {
        tr_->setStatus(fb::errorFor(isc_dsql_cursor_err));
        return -1;
    }
    fb::Status& st = d_->st;
    const int r = rs_->fetchNext(st.get(), d_->outBuf.data());
    if (r == Firebird::IStatus::RESULT_OK) {
        tr_->setOk(1);
        return 0;
    }
    if (r == Firebird::IStatus::RESULT_NO_DATA) {
        tr_->setStatus(DbStatus{100, 0, 0, {}}, 0);
        return 100;
    }
    tr_->setStatus(st.toDbStatus());
    return -1;
}

bool Statement::isNull(int column) const {
    const Impl::Column& c = d_->cols[size_t(column)];
    return *reinterpret_cast<const int16_t*>(d_->outBuf.data() + c.nullOffset) != 0;
}

// Gives the stored integer without its scale, so 123.45 in a NUMERIC(9,2) reads as 12345, and
// returns false for other types. It doesn't look at the null indicator: ask isNull() first.
bool Statement::rawInteger(int column, int64_t* v) const {
    const Impl::Column& c = d_->cols[size_t(column)];
    const unsigned char* p = d_->outBuf.data() + c.offset;
    switch (c.sqlType) {
    case SQL_SHORT: {
        int16_t x;
        std::memcpy(&x, p, 2);
        *v = x;
        return true;
    }
    case SQL_LONG: {
        int32_t x;
        std::memcpy(&x, p, 4);
        *v = x;
        return true;
    }
    case SQL_INT64:
        std::memcpy(v, p, 8);
        return true;
    default:
        return false;
    }
}

// No copy is made: the view points into outBuf and is stale after the next fetch or prepare. ASCII
// qualifies because it is a subset of UTF-8; CHAR doesn't, being padded.
bool Statement::rawText(int column, std::string_view* utf8) const {
    const Impl::Column& c = d_->cols[size_t(column)];
    constexpr int kCharsetAscii = 2;
    if (c.sqlType != SQL_VARYING || (c.charset != kCharsetUtf8 && c.charset != kCharsetAscii))
        return false;
    const unsigned char* p = d_->outBuf.data() + c.offset;
    uint16_t len;
    std::memcpy(&len, p, 2);
    *utf8 = std::string_view(reinterpret_cast<const char*>(p + 2), len);
    return true;
}

// Gives the same day number QDate uses, so a caller can compare or group dates without building
// one. Nulls aren't detected here either.
bool Statement::rawDate(int column, int64_t* julianDay) const {
    const Impl::Column& c = d_->cols[size_t(column)];
    if (c.sqlType != SQL_TYPE_DATE)
        return false;
    ISC_DATE x;
    std::memcpy(&x, d_->outBuf.data() + c.offset, 4);
    *julianDay = qint64(x) + kJulianOffset;
    return true;
}

Value Statement::value(int column) {
    return decodeColumn(size_t(column));
}

// ready() has to come first, as it may prepare the statement and so set type_ and the parameter
// list that the next steps rely on.
int Statement::execute(const QList<Value>& params) {
    if (!ready())
        return tr_ ? tr_->sqlCode() : -1;
    // A write must not show up in the rows a slow reader has still to read.
    if (!isSelectType(type_) && tr_->hasPendingFetches())
        tr_->completePendingFetches();
    if (!bind(params))
        return tr_ ? tr_->sqlCode() : -1;
    Firebird::ITransaction* tra = tr_->handle();
    if (!tra)
        return -1;
    fb::Status& st = d_->st;
    // Only non-selects return values here, such as INSERT ... RETURNING; they are left in outBuf,
    // where value() can read them.
    const bool hasOut = !d_->cols.empty() && !isSelectType(type_);
    stmt_->execute(st.get(), tra, d_->declared.empty() ? nullptr : d_->inMeta,
                   d_->declared.empty() ? nullptr : d_->inBuf.data(),
                   hasOut ? d_->outMeta : nullptr, hasOut ? d_->outBuf.data() : nullptr);
    if (st.failed()) {
        tr_->setStatus(st.toDbStatus());
        return -1;
    }
    long long rows = 0;
    // Firebird can report INSERT ... RETURNING as exec_procedure, hence its place in this list.
    if (type_ == isc_info_sql_stmt_insert || type_ == isc_info_sql_stmt_update ||
        type_ == isc_info_sql_stmt_delete || type_ == isc_info_sql_stmt_exec_procedure) {
        rows = (long long)stmt_->getAffectedRecords(st.get());
        // The statement itself succeeded, so a failed count isn't turned into an error.
        if (st.failed())
            rows = 0;
    }
    tr_->setOk(rows);
    return 0;
}

// Runs a singleton select, or a statement with outputs, and moves the one row into the targets. On
// 100 or an error the targets keep their values. A null target skips its column, and surplus
// targets or columns are ignored.
int Statement::selectInto(const QList<Value>& params, const QList<Value*>& into) {
    if (!ready())
        return tr_ ? tr_->sqlCode() : -1;
    // A procedure run for its outputs may write (see execute).
    if (!isSelectType(type_) && tr_->hasPendingFetches())
        tr_->completePendingFetches();
    if (!bind(params))
        return tr_ ? tr_->sqlCode() : -1;
    Firebird::ITransaction* tra = tr_->handle();
    if (!tra)
        return -1;
    fb::Status& st = d_->st;
    void* inBuf = d_->declared.empty() ? nullptr : d_->inBuf.data();
    Firebird::IMessageMetadata* inMeta = d_->declared.empty() ? nullptr : d_->inMeta;
    std::vector<Value> row;
    if (isSelectType(type_)) {
        forgetCursor();
        Firebird::IResultSet* rs = stmt_->openCursor(st.get(), tra, inMeta, inBuf, d_->outMeta, 0);
        if (st.failed()) {
            tr_->setStatus(st.toDbStatus());
            return -1;
        }
        int r = rs->fetchNext(st.get(), d_->outBuf.data());
        if (r == Firebird::IStatus::RESULT_OK) {
            // Decoded before the second fetch, which reuses outBuf.
            decodeRow(row);
            // A second row makes the singleton select an error, as in the database.
            r = rs->fetchNext(st.get(), d_->outBuf.data());
            if (r == Firebird::IStatus::RESULT_OK) {
                rs->close(st.get());
                if (st.failed())
                    rs->release();
                tr_->setStatus(fb::errorFor(isc_sing_select_err));
                return -1;
            }
        }
        if (st.failed()) {
            const DbStatus err = st.toDbStatus();
            rs->release();
            tr_->setStatus(err);
            return -1;
        }
        rs->close(st.get());
        if (st.failed())
            rs->release();
        // After exactly one row r is also RESULT_NO_DATA, from the second fetch; an empty `row` is
        // what marks no row at all.
        if (r == Firebird::IStatus::RESULT_NO_DATA && row.empty()) {
            tr_->setStatus(DbStatus{100, 0, 0, {}}, 0);
            return 100;
        }
    } else {
        stmt_->execute(st.get(), tra, inMeta, inBuf, d_->cols.empty() ? nullptr : d_->outMeta,
                       d_->cols.empty() ? nullptr : d_->outBuf.data());
        if (st.failed()) {
            tr_->setStatus(st.toDbStatus());
            return -1;
        }
        decodeRow(row);
    }
    const qsizetype n = std::min<qsizetype>(into.size(), qsizetype(row.size()));
    for (qsizetype i = 0; i < n; ++i) {
        if (into[i])
            *into[i] = std::move(row[size_t(i)]);
    }
    tr_->setOk(1);
    return 0;
}

// Any earlier cursor is closed first, so calling it again restarts the reading with the new
// parameters. No row is read yet.
int Statement::open(const QList<Value>& params) {
    forgetCursor();
    if (!ready() || !bind(params))
        return tr_ ? tr_->sqlCode() : -1;
    Firebird::ITransaction* tra = tr_->handle();
    if (!tra)
        return -1;
    fb::Status& st = d_->st;
    rs_ = stmt_->openCursor(st.get(), tra, d_->declared.empty() ? nullptr : d_->inMeta,
                            d_->declared.empty() ? nullptr : d_->inBuf.data(), d_->outMeta, 0);
    if (st.failed()) {
        rs_ = nullptr;
        tr_->setStatus(st.toDbStatus());
        return -1;
    }
    tr_->setOk();
    return 0;
}

int Statement::fetch(std::vector<Value>& row) {
    const int r = fetchNext();
    if (r == 0) {
        decodeRow(row); // a blob read on the way leaves its status; the row is still fetched
        tr_->setOk(1);
    }
    return r;
}

int Statement::fetch(const QList<Value*>& into) {
    std::vector<Value> row;
    const int code = fetch(row);
    if (code != 0)
        return code;
    const qsizetype n = std::min<qsizetype>(into.size(), qsizetype(row.size()));
    for (qsizetype i = 0; i < n; ++i) {
        if (into[i])
            *into[i] = std::move(row[size_t(i)]);
    }
    return 0;
}

// Closes the cursor but keeps the statement prepared, so it can be opened again with other
// parameters. setOk() clears the 100 left by reading to the end.
void Statement::close() {
    forgetCursor();
    if (tr_)
        tr_->setOk();
}

// The text is prepared when the statement isn't yet; later opens reuse it with new parameters.
int Cursor::open(const QList<Value>& params) {
    if (!st_.isPrepared() && !st_.prepare(sql_))
        return -1;
    return st_.open(params);
}

} // namespace rt
