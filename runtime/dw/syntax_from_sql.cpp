/*
 * Builds a YAML definition from a SELECT by preparing it and reading its column descriptions; no
 * row is fetched. syntaxFromSql checks the style and the statement, then makes one pass over the
 * columns: plainName turns an alias into an identifier, typeOf gives a type and width, and column
 * and heading lines are collected in parallel. The text is assembled at the end, with quoted
 * wrapping names, aliases and the SQL. A failed check returns an empty string and puts the reason
 * in error if the caller passed one.
 */
#include "runtime/dw/syntax_from_sql.h"

#include <algorithm>

#include <QRegularExpression>
#include <QSet>

#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"

namespace rt {

namespace {

// A double-quoted YAML scalar that reads back exactly as `s`: line breaks, tabs and every
// character YAML would fold or drop are escaped.
QString quoted(const QString& s) {
    QString out;
    out.reserve(s.size() + 2);
    out += QLatin1Char('"');
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            continue;
        case '\\':
            out += QLatin1String("\\\\");
            continue;
        case '\n':
            out += QLatin1String("\\n");
            continue;
        case '\r':
            out += QLatin1String("\\r");
            continue;
        case '\t':
            out += QLatin1String("\\t");
            continue;
        default:
            break;
        }
        // A valid pair is copied as it stands and the index moves past its second half, so the
        // test below sees only surrogates without a partner.
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            out += c;
            out += s[++i];
            continue;
        }
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.isSurrogate() ||
            (c.unicode() >= 0x80 && c.unicode() < 0xA0) || c.unicode() == 0x2028 ||
            c.unicode() == 0x2029 || c.unicode() == 0xFEFF || c.unicode() >= 0xFFFE) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            continue;
        }
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

// A column name the expressions can use: letters without accents, digits and "_", starting
// with a letter.
QString plainName(const QString& alias) {
    // Decomposition splits an accented letter into its base and a combining mark, and the loop
    // drops the mark: "Año" gives "Ano". Other characters become "_", so "count(*)" gives
    // "count___".
    const QString d = alias.normalized(QString::NormalizationForm_D);
    QString n;
    for (const QChar c : d) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
            c == u'_')
            n += c;
        else
            n += QLatin1Char('_');
    }
    // An alias such as "***" would leave only underscores. The replacement also guarantees that
    // front() below has a character to read.
    if (n.isEmpty() || n.count(QLatin1Char('_')) == n.size())
        n = QStringLiteral("columna");
    // A leading digit or underscore gets a prefix: "2024" becomes "c_2024".
    if (!n.front().isLetter())
        n.prepend(QStringLiteral("c_"));
    return n;
}

struct Typed {
    QString type;
    int width; // layout units
};

Typed typeOf(const ColumnInfo& c) {
    constexpr int SQL_FLOAT_ = 482;
    // 30 units a character plus 40, kept within 200 to 1600: 10 characters give 340, while 60
    // would give 1840 and stop at 1600.
    auto textWidth = [](int chars) { return std::clamp(chars * 30 + 40, 200, 1600); };
    switch (c.type) {
    case Value::Type::String:
        // A text blob has no length: char(0) holds any text.
        return {QStringLiteral("char(%1)").arg(c.charLength),
                textWidth(c.charLength ? c.charLength : 40)};
    case Value::Type::Int16:
        return {QStringLiteral("int"), 250};
    case Value::Type::Int32:
        return {QStringLiteral("long"), 330};
    case Value::Type::Int64:
        // 64-bit integers have no integer column of their width: a decimal of scale 0 is exact.
        return {QStringLiteral("decimal(0)"), 450};
    case Value::Type::Decimal:
        return {QStringLiteral("decimal(%1)").arg(c.scale), 500};
    case Value::Type::Double:
        return {c.sqlType == SQL_FLOAT_ ? QStringLiteral("real") : QStringLiteral("number"), 500};
    case Value::Type::Date:
        return {QStringLiteral("date"), 300};
    case Value::Type::DateTime:
        return {QStringLiteral("datetime"), 560};
    case Value::Type::Time:
        return {QStringLiteral("time"), 300};
    case Value::Type::Boolean:
        return {QStringLiteral("boolean"), 200};
    case Value::Type::Blob:
        return {QStringLiteral("blob"), 600};
    default:
        // An untyped NULL select item.
        return {QStringLiteral("char(0)"), 200};
    }
}

} // namespace

QString syntaxFromSql(Transaction& transaction, const QString& select, const QString& style,
                      QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return QString();
    };
    static const QRegularExpression typeRe(QStringLiteral("type\\s*=\\s*(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Grid stands when the style has no type= part, so an empty style is accepted.
    QString presentation = QStringLiteral("grid");
    const auto m = typeRe.match(style);
    if (m.hasMatch())
        presentation = m.captured(1).toLower();
    if (presentation != QLatin1String("grid") && presentation != QLatin1String("tabular") &&
        presentation != QLatin1String("freeform"))
        return fail(QStringLiteral("Estilo de presentación no reconocido: %1").arg(style));
    if (select.trimmed().isEmpty())
        return fail(QStringLiteral("No hay sentencia SELECT"));

    Statement st(transaction);
    if (!st.prepare(select)) {
        const QString text = transaction.sqlErrText();
        return fail(text.isEmpty() ? QStringLiteral("La sentencia no se pudo preparar") : text);
    }
    if (!st.isSelect())
        return fail(QStringLiteral("La sentencia no es un SELECT: solo una consulta da filas "
                                   "para mostrar."));
    if (st.paramCount() > 0)
        return fail(QStringLiteral("La sentencia lleva parámetros (?) que no tienen valor."));

    QStringList columns, headers;
    QSet<QString> taken; // upper case: names are compared without case
    int x = 10;
    const bool grid = presentation == QLatin1String("grid");
    int y = 0;
    for (const ColumnInfo& c : st.columns()) {
        const QString base = plainName(c.alias);
        QString name = base;
        // The heading is named after the column plus "_t", so a name is free only if both it and
        // that form are unused. Two columns "ID" give ID and ID_1; "A" followed by "A_T" gives A
        // and A_T_1, because A_T is already held for the heading of A.
        for (int n = 1; taken.contains(name.toUpper()) || taken.contains(name.toUpper() + "_T");
             ++n)
            name = base + QLatin1Char('_') + QString::number(n);
        taken.insert(name.toUpper());
        taken.insert(name.toUpper() + "_T");
        const Typed t = typeOf(c);
        // Leaves room for the heading too: a 12-character alias over an int column needs 400, more
        // than the column's own 250.
        const int width = std::max(t.width, std::min(1600, int(c.alias.size()) * 30 + 40));
        // A grid sets columns side by side under the header band; otherwise they are stacked in
        // the detail band, heading at 10 and column at 600.
        const int cx = grid ? x : 600, cy = grid ? 0 : y;
        columns << QStringLiteral("  - {name: %1, type: \"%2\", x: %3, y: %4, width: %5, "
                                  "height: 60, tabsequence: 0}")
                       .arg(quoted(name), t.type)
                       .arg(cx)
                       .arg(cy)
                       .arg(width);
        headers << QStringLiteral("  - {type: text, name: %1, band: %2, text: %3, x: %4, y: %5, "
                                  "width: %6, height: 60}")
                       .arg(quoted(name + QStringLiteral("_t")),
                            grid ? QStringLiteral("header") : QStringLiteral("detail"),
                            quoted(c.alias))
                       .arg(grid ? cx : 10)
                       .arg(cy)
                       .arg(grid ? width : 580);
        // Both positions advance, though a layout uses just one. After a first grid column 330
        // wide the next starts at 350; stacked rows are 60 high with a gap of 8.
        x += width + 10;
        y += 68;
    }
    QString out;
    // Both values go in through a single arg call, which does not rescan inserted text, so a LIKE
    // '%1' in the SQL stays intact.
    out += QStringLiteral("style: %1\nverbatim: true\nsql: %2\n").arg(presentation, quoted(select));
    // y has grown by 68 per column, so three stacked columns need a detail band of 204; without
    // columns it still gets 68.
    out += grid ? QStringLiteral("bands: {header: 64, detail: 64, summary: 0, footer: 0}\n")
                : QStringLiteral("bands: {header: 0, detail: %1, summary: 0, footer: 0}\n")
                      .arg(std::max(68, y));
    if (!columns.isEmpty()) {
        out += QStringLiteral("columns:\n") + columns.join(QLatin1Char('\n')) + QLatin1Char('\n');
        out += QStringLiteral("objects:\n") + headers.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    if (error)
        error->clear();
    return out;
}

} // namespace rt
