/*
 * Moves characters between stored values and their masked display text. One shared walk builds
 * both edit-mask and "@"-format output, while stripping, fit checking and counting use the same
 * test for what is a position, so they agree on it. Number masks take a separate path that drops
 * the literals, parses the rest, then applies sign and percentage.
 */
#include "runtime/core/masks.h"

namespace rt {

namespace {

bool isPosition(QChar c) {
    return c == u'#' || c == u'a' || c == u'x' || c == u'!' || c == u'^';
}

QChar shown(QChar value, QChar position) {
    if (position == u'!')
        return value.toUpper();
    if (position == u'^')
        return value.toLower();
    return value;
}

bool allowed(QChar value, QChar position) {
    if (position == u'#')
        return value.isDigit();
    if (position == u'a')
        return value.isLetterOrNumber();
    return true;
}

template <typename IsPosition, typename Shown>
QString dealInto(const QString& value, const QString& mask, IsPosition isPos, Shown show) {
    QString out;
    qsizetype v = 0;
    for (QChar m : mask) {
        // Checked before literals too, so none trails the last character: "123" through "###-##"
        // gives "123", not "123-".
        if (v >= value.size())
            break;
        if (isPos(m))
            out += show(value[v++], m);
        else
            out += m;
    }
    if (v < value.size())
        out += value.mid(v);
    return out;
}

} // namespace

QString applyStringMask(const QString& value, const QString& mask) {
    return dealInto(value, mask, isPosition, shown);
}

QString stripStringMask(const QString& text, const QString& mask) {
    QString out;
    qsizetype t = 0;
    for (qsizetype k = 0; k < mask.size() && t < text.size(); ++k) {
        const QChar m = mask[k];
        if (isPosition(m)) {
            // A blank uses up its position but adds nothing, so later characters stay aligned with
            // the mask.
            if (text[t] != u' ')
                out += shown(text[t], m);
            ++t;
        } else if (text[t] == m) {
            ++t; // the literal as the control shows it
        }
        // else: text typed without this literal; the mask moves on alone
    }
    for (; t < text.size(); ++t) {
        if (text[t] != u' ')
            out += text[t];
    }
    return out;
}

bool fitsStringMask(const QString& value, const QString& mask) {
    qsizetype v = 0;
    for (QChar m : mask) {
        if (!isPosition(m))
            continue;
        // A partly filled value fits, and an empty one fits any mask.
        if (v >= value.size())
            return true;
        if (!allowed(value[v], m))
            return false;
        ++v;
    }
    return v >= value.size();
}

int stringMaskPositions(const QString& mask) {
    return int(std::count_if(mask.begin(), mask.end(), isPosition));
}

QString formatString(const QString& value, const QString& format) {
    // Only "@" is a position here, so "#" or "!" in the format is copied as a literal.
    return dealInto(
        value, format, [](QChar c) { return c == u'@'; }, [](QChar v, QChar) { return v; });
}

std::optional<Decimal> parseNumberWithMask(const QString& text, const QString& mask) {
    // Literals of the mask other than the number's own characters.
    QString literals;
    for (QChar c : mask) {
        if (!c.isDigit() && c != u'#' && c != u',' && c != u'.' && c != u'-' && c != u';' &&
            c != u'(' && c != u')' && !literals.contains(c))
            literals += c;
    }
    QString plain;
    bool negative = false;
    for (QChar c : text) {
        if (c == u'(' || c == u')')
            negative = true;
        else if (!literals.contains(c) || c.isDigit())
            plain += c;
    }
    auto d = Decimal::parse(plain);
    if (!d)
        return std::nullopt;
    if (negative) {
        // A minus inside parentheses, as in "(-5)", is refused; negating it would turn it
        // positive.
        if (d->sign() < 0)
            return std::nullopt;
        d = -*d;
    }
    // The mask decides, not the text: under "0.0%" both "12.5" and "12.5%" give 0.125. The two
    // extra decimals hold the shifted digits unless kMaxScale caps them.
    if (mask.contains(u'%'))
        d = d->div(Decimal(100), std::min(Decimal::kMaxScale, d->scale() + 2));
    return d;
}

} // namespace rt
