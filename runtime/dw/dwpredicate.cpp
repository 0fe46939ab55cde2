// The common Find and Filter shape — "col = 'x' and col2 > 5" — tested on the stored cells
// directly, without making a Value per cell. Anything else goes through the expression
// evaluator; both answer the same (a null cell never satisfies a comparison).

#include <bit>
#include <cmath>

#include <QRegularExpression>

#include "runtime/core/strings.h"
#include "runtime/dw/datastore_p.h"

namespace rt {

namespace {

// compile sets this from the operator text and holds applies it to a three-way result, where a
// negative number means the cell lies below the literal.
enum class CmpOp { Eq, Ne, Lt, Le, Gt, Ge };

// Resolves the tilde escapes of a quoted literal: ~t, ~n and ~r become control characters, and a
// tilde before another character yields that character, so ~' gives a quote and ~~ one tilde. A
// tilde at the very end has nothing to escape and stays.
QString untilde(const QString& s) {
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('~') && i + 1 < s.size()) {
            const QChar n = s[++i];
            out += n == QLatin1Char('t')   ? QChar('\t')
                   : n == QLatin1Char('n') ? QChar('\n')
                   : n == QLatin1Char('r') ? QChar('\r')
                                           : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

// "a and b and c" at the top level; nullopt when the text has parentheses, or, not.
std::optional<QStringList> conjuncts(const QString& text) {
    QStringList parts;
    QString cur;
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            cur += c;
            // Both characters of a tilde pair are taken at once, so the inner quote of 'it~'s'
            // does not end the literal.
            if (c == QLatin1Char('~') && i + 1 < text.size())
                cur += text[++i];
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            return std::nullopt;
        } else if (c.isSpace() &&
                   text.mid(i + 1, 4).compare(QLatin1String("and "), Qt::CaseInsensitive) == 0) {
            // Here i is on the blank before "and "; adding 4 puts it on the blank after, and the
            // loop steps past that. In "a = 1 and b = 2" it goes from 5 to 9 and the scan resumes
            // at 10, on b. An "and" followed by a tab is not split and makes the keyword test
            // below refuse the text.
            parts << cur;
            cur.clear();
            i += 4;
            continue;
        }
        cur += c;
    }
    if (!quote.isNull())
        return std::nullopt;
    parts << cur;
    for (const QString& p : parts) {
        static const QRegularExpression words(
            QStringLiteral("(^|\\s)(or|not|and|in|like|between)(\\s|$)"),
            QRegularExpression::CaseInsensitiveOption);
        // Keywords outside quotes mean another shape.
        QString bare = p;
        // Blanking the literals lets name = 'this or that' through. The pattern steps over tilde
        // pairs just as the scan above does.
        static const QRegularExpression quoted(QStringLiteral("'(~.|[^'~])*'|\"(~.|[^\"~])*\""));
        bare.replace(quoted, QStringLiteral("''"));
        if (words.match(bare).hasMatch())
            return std::nullopt;
    }
    return parts;
}

} // namespace

// One comparison of a column with a literal. Which literal field counts depends on kind: text for
// Char, dbl for Number and Real, dec for the rest.
struct FastPredicate::Term {
    int col = 0; // 0-based
    CmpOp op = CmpOp::Eq;
    ColumnKind kind = ColumnKind::Char;
    std::string text;
    Decimal dec;
    double dbl = 0;
};

FastPredicate::FastPredicate() = default;
FastPredicate::~FastPredicate() = default;

// Returns false as soon as a part has no fast form, and the terms before it then stay in terms_.
// Call holds only after true: if "qty > 5 and name > 'x'" is refused at its second part, the qty
// test is left standing alone.
bool FastPredicate::compile(const QString& expr, const DataStore& ds) {
    terms_.clear();
    auto parts = conjuncts(expr.trimmed());
    if (!parts || parts->isEmpty())
        return false;
    // The two-character operators stand before < and >, because the literal group accepts nearly
    // any text: otherwise "a <> 5" would split into < and "> 5".
    static const QRegularExpression term(
        QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*|#\\d+)\\s*(=|<>|<=|>=|<|>)\\s*(.*?)\\s*$"));
    for (const QString& p : *parts) {
        auto m = term.match(p);
        if (!m.hasMatch())
            return false;
        Term t;
        // columnNumber counts from 1 and gives 0 for a name it does not find, while
        // RowStore::columns is indexed from 0.
        const int col = ds.columnNumber(m.captured(1));
        if (!col)
            return false;
        t.col = col - 1;
        t.kind = ds.columnType(col).kind;
        const QString op = m.captured(2);
        t.op = op == "="    ? CmpOp::Eq
               : op == "<>" ? CmpOp::Ne
               : op == "<"  ? CmpOp::Lt
               : op == "<=" ? CmpOp::Le
               : op == ">"  ? CmpOp::Gt
                            : CmpOp::Ge;
        const QString lit = m.captured(3);
        static const QRegularExpression str(
            QStringLiteral("^'((~.|[^'~])*)'$|^\"((~.|[^\"~])*)\"$"));
        static const QRegularExpression num(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
        if (auto sm = str.match(lit); sm.hasMatch()) {
            // Text: only exact (in)equality, on text columns.
            if (t.kind != ColumnKind::Char || (t.op != CmpOp::Eq && t.op != CmpOp::Ne))
                return false;
            t.text =
                untilde(sm.captured(1).isNull() ? sm.captured(3) : sm.captured(1)).toStdString();
            // Done once here, so holds has just the cell's side to trim.
            t.text = std::string(withoutTrailingBlanks(t.text));
        } else if (num.match(lit).hasMatch()) {
            if (t.kind == ColumnKind::Char || t.kind == ColumnKind::Date ||
                t.kind == ColumnKind::DateTime || t.kind == ColumnKind::Time ||
                t.kind == ColumnKind::Blob)
                return false;
            auto d = Decimal::parse(lit);
            if (!d)
                return false;
            t.dec = *d;
            t.dbl = d->toDouble();
        } else {
            return false;
        }
        terms_.push_back(std::move(t));
    }
    return true;
}

bool FastPredicate::holds(const RowStore& rs, uint32_t id) const {
    // The first term that fails decides. With no terms the result is true, which is why a refused
    // expression must not get here.
    for (const Term& t : terms_) {
        const ColumnStore& c = rs.columns[size_t(t.col)];
        if (c.isNull(id))
            return false;
        int cmp;
        switch (t.kind) {
        case ColumnKind::Char: {
            // Trailing blanks do not count: a CHAR(4) 'ab' comes padded to 'ab  '.
            const bool eq = withoutTrailingBlanks(c.text(id)) == t.text;
            // The term fails when eq disagrees with the operator: = needs equal texts, <> needs
            // different ones.
            if (eq != (t.op == CmpOp::Eq))
                return false;
            continue;
        }
        case ColumnKind::Decimal:
            // The raw integer holds the digits without the point: 1050 in a column of scale 2 is
            // 10.50.
            cmp = Decimal::fromMantissa(c.raw(id), c.type().size).compare(t.dec);
            break;
        case ColumnKind::Number:
        case ColumnKind::Real: {
            // These cells keep the bit pattern of a double in the raw integer, so an ordinary
            // numeric conversion would give a wrong number.
            const double v = std::bit_cast<double>(c.raw(id));
            cmp = v < t.dbl ? -1 : (v > t.dbl ? 1 : 0);
            break;
        }
        default:
            cmp = Decimal(c.raw(id)).compare(t.dec);
            break;
        }
        bool ok = false;
        switch (t.op) {
        case CmpOp::Eq:
            ok = cmp == 0;
            break;
        case CmpOp::Ne:
            ok = cmp != 0;
            break;
        case CmpOp::Lt:
            ok = cmp < 0;
            break;
        case CmpOp::Le:
            ok = cmp <= 0;
            break;
        case CmpOp::Gt:
            ok = cmp > 0;
            break;
        case CmpOp::Ge:
            ok = cmp >= 0;
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

} // namespace rt
