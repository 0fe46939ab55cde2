// SaveAs: a data store's primary rows written as text, CSV, XLSX or HTML.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include "runtime/core/convert.h"
#include "runtime/core/datetime.h"
#include "runtime/dw/crosstab.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datastore_p.h"
#include "runtime/dw/export_text.h"
#include "runtime/dw/render.h"
#include "runtime/dw/render_graph.h"

namespace rt {

namespace {

// A cell as plain text: "." decimals, dates dd/mm/yyyy, times hh:mm:ss.
QString plainText(const Value& v) {
    // Null becomes an empty text, so a delimited file shows a null cell and an empty one alike.
    if (v.isNull())
        return QString();
    switch (v.type()) {
    case Value::Type::Double:
        return numberToString(v.toDouble());
    case Value::Type::Date:
        return formatDate(v.toDate());
    case Value::Type::DateTime:
        return formatDateTime(v.toDateTime());
    case Value::Type::Time:
        return formatTime(v.toTime());
    case Value::Type::Blob: {
        // Bytes that are no UTF-8 text would be lost as replacement characters: they go as
        // hexadecimal digits after "0x".
        const QByteArray b = v.toBlob();
        // Turning the text back into bytes shows whether anything was lost: a lone byte FF becomes
        // a replacement character, comes back as three bytes and is therefore written as 0xFF.
        // Bytes with a zero among them take the hexadecimal form too, even where they are correct
        // UTF-8: 41 00 gives 0x4100.
        const QString t = QString::fromUtf8(b);
        if (t.toUtf8() == b && !b.contains('\0'))
            return t;
        return QStringLiteral("0x") + QString::fromLatin1(b.toHex().toUpper());
    }
    default:
        return v.toString();
    }
}

} // namespace

// Delimited files and crosstab text come through here by way of csvField and textField; the HTML
// and XLSX writers do not. appendAsciiField repeats the same test on bytes, so the list of leading
// characters has to be changed in both places.
QString neutralizedField(const QString& s) {
    // A spreadsheet reads a field that starts so as a formula (=HYPERLINK(…), =cmd|…); a
    // leading quote keeps it a text. A number such as -10.00 is no formula and stays a number.
    if (s.isEmpty())
        return s;
    const QChar c = s.front();
    const bool formula =
        c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
    if (!formula || isNumber(s))
        return s;
    return QLatin1Char('\'') + s;
}

namespace {

QString csvField(const QString& raw) {
    // The leading quote is added before the field is enclosed, so it ends up inside the double
    // quotes: =A,B is written as "'=A,B".
    const QString s = neutralizedField(raw);
    bool quote = false;
    for (const QChar c : s)
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r') {
            quote = true;
            break;
        }
    if (!quote)
        return s;
    QString q = s;
    // Inside an enclosed field a double quote is written twice: say "hi" becomes "say ""hi""".
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString textField(const QString& raw) {
    // The test for a formula has to see the original first character. A text that starts with a
    // tab gets its quote here and then has the tab turned into a blank; after the replacement the
    // tab would no longer be noticed.
    QString s = neutralizedField(raw);
    // A tab or line end inside a value would shift every later column.
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

// Writes the field alone. Separators and line ends are up to the caller.
void appendField(QByteArray& out, const QString& raw, bool csv) {
    out += (csv ? csvField(raw) : textField(raw)).toUtf8();
}

// A text of plain ASCII as csvField and textField write it, byte for byte, with no QString made.
void appendAsciiField(QByteArray& out, std::string_view t, bool csv) {
    // isNumber needs a QString, so it is asked just for a text that starts with one of the suspect
    // characters. The usual text costs one look at its first byte.
    bool formula = false;
    if (!t.empty()) {
        const char c = t.front();
        if (c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r')
            formula = !isNumber(QString::fromLatin1(t.data(), qsizetype(t.size())));
    }
    if (!csv) {
        if (formula)
            out += '\'';
        // Marks where this field starts. out already holds earlier fields with their tabs and line
        // ends, and those must not be turned into blanks.
        const qsizetype from = out.size();
        out.append(t.data(), qsizetype(t.size()));
        for (char *p = out.data() + from, *end = out.data() + out.size(); p != end; ++p)
            if (*p == '\t' || *p == '\r' || *p == '\n')
                *p = ' ';
        return;
    }
    if (t.find_first_of(",\"\n\r") == std::string_view::npos) {
        if (formula)
            out += '\'';
        out.append(t.data(), qsizetype(t.size()));
        return;
    }
    // The same order as in csvField: the opening double quote first, then the quote that keeps a
    // formula a text.
    out += '"';
    if (formula)
        out += '\'';
    // Each pass copies up to and including the next double quote and adds a second one. For a"b
    // the first pass writes a"", at becomes 2, and the second pass finds no more quotes and writes
    // b. When the text ends in a quote, the last pass copies zero bytes.
    for (size_t at = 0;;) {
        const size_t q = t.find('"', at);
        if (q == std::string_view::npos) {
            out.append(t.data() + at, qsizetype(t.size() - at));
            break;
        }
        out.append(t.data() + at, qsizetype(q + 1 - at));
        out += '"';
        at = q + 1;
    }
    out += '"';
}

// Fills the buffer from its end, as the digits come out lowest first. The loop body runs at least
// once, so 0 is written as "0", and minDigits pads with zeros: 5 with a minimum of 2 gives "05".
// 24 bytes hold the 20 digits of the largest 64-bit number; minDigits must not go beyond 24.
void appendDigits(QByteArray& out, uint64_t n, int minDigits = 1) {
    char buf[24];
    int i = sizeof buf;
    do {
        buf[--i] = char('0' + n % 10);
        n /= 10;
        --minDigits;
    } while (n != 0 || minDigits > 0);
    out.append(buf + i, qsizetype(sizeof buf - size_t(i)));
}

// One stored cell in a delimited file, straight from the column's cells: the same bytes as its
// value through plainText and csvField or textField, without a Value and its texts. A number, a
// date of four-digit year or a text of plain ASCII never needs those; anything else takes them.
void appendCell(QByteArray& out, const ColumnStore& col, uint32_t id, bool csv) {
    // Nothing is written for null. The caller still writes the separator, so later columns keep
    // their place.
    if (col.isNull(id))
        return;
    const ColumnType& t = col.type();
    const int64_t c = col.raw(id);
    // A case that cannot handle its cell breaks out before it has appended anything, and the
    // general path at the end then writes the whole field. A break after a partial append would
    // write part of the cell twice.
    switch (t.kind) {
    case ColumnKind::Char: {
        const std::string_view text = col.text(id);
        bool ascii = true;
        for (const char b : text)
            if (static_cast<unsigned char>(b) >= 0x80) {
                ascii = false;
                break;
            }
        if (ascii) {
            appendAsciiField(out, text, csv);
            return;
        }
        break;
    }
    case ColumnKind::Decimal: {
        if (t.size < 0 || t.size > Decimal::kMaxScale)
            break;
        // Decimal::toString: the magnitude's digits, at least one before the point.
        const uint64_t mag = c < 0 ? uint64_t(0) - uint64_t(c) : uint64_t(c);
        // The sign comes from the stored integer, not from the whole part, which may be 0. -5 at
        // scale 2 gives the sign, then 5 / 100 = 0, the point, and 5 % 100 padded to two digits:
        // -0.05.
        if (c < 0)
            out += '-';
        uint64_t p = 1;
        for (int k = 0; k < t.size; ++k)
            p *= 10;
        appendDigits(out, mag / p);
        if (t.size > 0) {
            out += '.';
            appendDigits(out, mag % p, t.size);
        }
        return;
    }
    case ColumnKind::Long:
    case ColumnKind::Int: {
        // Read as ColumnStore::get does: an int.
        const int v = int(c);
        if (v < 0)
            out += '-';
        // Widened to 64 bits before the sign is turned, so the lowest int, which has no positive
        // counterpart of its own type, still gives its digits.
        appendDigits(out, v < 0 ? uint64_t(0) - uint64_t(int64_t(v)) : uint64_t(v));
        return;
    }
    case ColumnKind::ULong:
        // Just the low 32 bits are read, as an unsigned number, so values above the range of int
        // stay positive.
        appendDigits(out, uint32_t(c));
        return;
    case ColumnKind::Date: {
        int y = 0, m = 0, d = 0;
        // The cell holds a Julian day number. A day that is no valid date leaves the year at 0,
        // which the range test below sends to the general path along with years that do not have
        // four digits.
        QDate::fromJulianDay(c).getDate(&y, &m, &d);
        if (y < 1000 || y > 9999)
            break;
        appendDigits(out, uint64_t(d), 2);
        out += '/';
        appendDigits(out, uint64_t(m), 2);
        out += '/';
        appendDigits(out, uint64_t(y));
        return;
    }
    default:
        break;
    }
    appendField(out, plainText(col.get(id)), csv);
}

// What a spreadsheet cell holds: numbers as doubles shown to 15 significant digits, texts of up
// to 32,767 characters.
constexpr int kSheetDigits = 15;
constexpr qsizetype kSheetTextLimit = 32767;

// Counts the digits a number needs, whatever its scale. Zeros at the end do not count: 1500.00 has
// the mantissa 150000, which is cut to 15 and gives 2. Zeros after the point do not count either,
// as 0.0012 has the mantissa 12. Zero itself gives 0.
int significantDigits(const Decimal& d) {
    using u128 = unsigned __int128;
    const __int128 m = d.mantissa();
    u128 mag = m < 0 ? u128(0) - u128(m) : u128(m);
    while (mag != 0 && mag % 10 == 0)
        mag /= 10;
    int n = 0;
    for (; mag != 0; mag /= 10)
        ++n;
    return n;
}

// The text cut to the sheet's limit with "…" as its last character; as it is when it fits.
QString cutToSheetLimit(const QString& s) {
    if (s.size() <= kSheetTextLimit)
        return s;
    // One place is kept for the mark: a text of 40,000 characters becomes 32,766 of its own and
    // the "…", or one fewer when the cut would split a surrogate pair. A cut text is therefore
    // shorter than the original, and xlsx compares the sizes to see that a cut was made.
    qsizetype n = kSheetTextLimit - 1;
    if (s[n - 1].isHighSurrogate())
        --n; // never half a character
    return s.left(n) + QChar(0x2026);
}

// The values of a crosstab line, cell for cell as CrosstabLayout::lineTexts lays them out; the
// heading line as its texts.
QList<Value> crosstabLineValues(const CrosstabLayout& layout, int line) {
    const Crosstab& xt = layout.crosstab();
    QList<Value> out;
    if (line == 0) {
        for (const QString& t : layout.lineTexts(0))
            out << Value(t);
        return out;
    }
    const int nk = int(xt.definition().rows.size()), nv = xt.valueCount();
    const int cols = xt.columnCount(), rows = xt.rowCount();
    if (line <= rows) {
        for (const Value& k : xt.rowKey(line))
            out << k;
        for (int c = 1; c <= cols; ++c)
            for (int v = 1; v <= nv; ++v)
                out << xt.cell(line, c, v);
        for (int v = 1; v <= nv; ++v)
            out << xt.rowTotal(line, v);
        return out;
    }
    // "Total" goes under the first key and a null under each further one, so the totals stay in
    // line with the columns above them. The XLSX writer leaves null cells unwritten.
    for (int k = 0; k < nk; ++k)
        out << (k == 0 ? Value(QStringLiteral("Total")) : Value());
    for (int c = 1; c <= cols; ++c)
        for (int v = 1; v <= nv; ++v)
            out << xt.columnTotal(c, v);
    for (int v = 1; v <= nv; ++v)
        out << xt.grandTotal(v);
    return out;
}

} // namespace

// Gives indexes into d.computes, not into d.objects. A compute without a valid object is passed
// over. One counts as hidden just when its visible property is the plain text "0"; a missing
// property or an expression leaves it in the export.
std::vector<int> exportedComputes(const DataObject& d) {
    std::vector<int> out;
    for (int k = 0; k < int(d.computes.size()); ++k) {
        const int oi = d.computes[size_t(k)].object;
        if (oi < 0 || oi >= int(d.objects.size()))
            continue;
        const DwObject& o = d.objects[size_t(oi)];
        if (o.band == QLatin1String("detail") &&
            o.props.value(QStringLiteral("visible")).trimmed() != QLatin1String("0"))
            out.push_back(k);
    }
    return out;
}

QString crosstabText(const CrosstabLayout& layout, bool headings) {
    QString out;
    for (int line = headings ? 0 : 1; line < layout.lineCount(); ++line) {
        QStringList cells = layout.lineTexts(line);
        for (QString& t : cells)
            t = textField(t);
        out += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return out;
}

// What a save writes: for a crosstab its lines (heading, rows, totals) with the cells the
// preview shows; for a graph its figures per category and series; for any other data object the
// data columns, then (for text, CSV and HTML) the detail band's computed fields as the preview
// formats them.
class SavedTable {
public:
    // Decides once what the other methods serve: a crosstab sets xt_, a graph sets graph_, and
    // with neither they answer for the rows. When building the crosstab fails, xt_ stays null and
    // error() has the reason, so a caller must look at error() before it uses anything else.
    SavedTable(DataStore& ds, bool withComputes) : ds_(ds) {
        const DataObject& d = ds.definition();
        if (d.style == QLatin1String("crosstab")) {
            const CrosstabDefinition def = CrosstabDefinition::fromProperties(d.props);
            Crosstab xt = Crosstab::build(ds, def, &error_);
            if (error_.isEmpty())
                xt_ = std::make_unique<CrosstabLayout>(ds, std::move(xt));
            return;
        }
        // A graph saves the figures it draws: a line per category, a column per series.
        if (d.style == QLatin1String("graph")) {
            // Stops at the first graph object. If the definition has none, the code goes on below
            // and the rows are saved as for other styles.
            for (size_t i = 0; i < d.objects.size() && !graph_; ++i)
                if (d.objects[i].type == QLatin1String("graph")) {
                    Renderer r(ds);
                    graph_ = std::make_unique<GraphData>(graphData(r, int(i)));
                    categoria_ = d.objects[i].props.value(QStringLiteral("category"));
                }
            if (graph_)
                return;
        }
        if (withComputes)
            computes_ = exportedComputes(d);
    }
    const QString& error() const { return error_; }
    // Lines that summarise the rows (a crosstab's or a graph's), not the rows themselves.
    bool isSummary() const { return xt_ != nullptr || graph_ != nullptr; }
    int columnCount() const {
        if (graph_)
            return 1 + int(graph_->series.size());
        // Data columns come first and computes after them. headings and texts follow the same
        // order, which keeps each heading above its cells.
        return xt_ ? int(xt_->lineTexts(0).size()) : ds_.columnCount() + int(computes_.size());
    }
    long lineCount() const {
        if (graph_)
            return graph_->categories.size();
        // The crosstab counts its heading as a line, and that one is not counted here. What
        // remains is its rows and the line of totals.
        return xt_ ? xt_->lineCount() - 1 : ds_.rowCount();
    }
    QStringList headings() const {
        if (graph_) {
            // The first heading is the category property as written in the definition, with blanks
            // at the ends and double quotes taken off. A series without a name is headed "valor".
            QStringList h{categoria_.trimmed().remove(QLatin1Char('"'))};
            for (const QString& s : graph_->series)
                h << (s.isEmpty() ? QStringLiteral("valor") : s);
            return h;
        }
        if (xt_)
            return xt_->lineTexts(0);
        QStringList h;
        for (int c = 1; c <= ds_.columnCount(); ++c)
            h << exportHeading(ds_, ds_.columnName(c));
        for (int k : computes_)
            h << exportHeading(ds_, ds_.definition().computes[size_t(k)].name);
        return h;
    }
    // The cells of line r (1-based): data columns through `column`, computes and crosstab
    // cells as shown.
    QStringList texts(long r, const std::function<QString(long, int)>& column) const {
        if (graph_) {
            QStringList out{graph_->categories.value(int(r) - 1)};
            // values holds one list per series, indexed by category. r has to lie between 1 and
            // lineCount(), as the index is not checked.
            for (const auto& serie : graph_->values)
                out << numberToString(serie[size_t(r - 1)]);
            return out;
        }
        if (xt_)
            return xt_->lineTexts(int(r));
        QStringList out;
        for (int c = 1; c <= ds_.columnCount(); ++c)
            out << column(r, c);
        return out << computeTexts(r);
    }
    // The detail computes of line r as shown, for a table of rows (not a summary).
    bool hasComputes() const { return !computes_.empty(); }
    QStringList computeTexts(long r) const {
        QStringList out;
        for (int k : computes_)
            out << computeText(k, r);
        return out;
    }
    // The typed counterpart of texts, for a sheet that should hold numbers and dates instead of
    // their texts. Computes are not part of it, which fits a table made with withComputes false.
    QList<Value> values(long r) const {
        if (graph_) {
            QList<Value> out{Value(graph_->categories.value(int(r) - 1))};
            for (const auto& serie : graph_->values)
                out << Value(serie[size_t(r - 1)]);
            return out;
        }
        if (xt_)
            return crosstabLineValues(*xt_, int(r));
        QList<Value> out;
        for (int c = 1; c <= ds_.columnCount(); ++c)
            out << ds_.getItem(r, c);
        return out;
    }

private:
    QString computeText(int k, long r) const {
        const int oi = ds_.definition().computes[size_t(k)].object;
        // The format is asked for at row r, so a format that depends on the row is taken for the
        // row being written. The three texts tested next stand for no particular format and are
        // passed on as an empty one.
        QString fmt = ds_.objectProperty(oi, QStringLiteral("format"), r);
        if (fmt == QLatin1String("[general]") || fmt == QLatin1String("!") ||
            fmt == QLatin1String("?"))
            fmt.clear();
        return formatValue(ds_.computeValue(k, r), fmt);
    }

    DataStore& ds_;
    std::vector<int> computes_;
    // At most one of xt_ and graph_ is set. Both null means a table of rows, whose cells are read
    // from ds_ at each call.
    std::unique_ptr<CrosstabLayout> xt_;
    std::unique_ptr<GraphData> graph_;
    QString categoria_;
    QString error_;
};

// Writes one store to a file, with one method per format. Each method returns 1, or -1 with the
// reason in the store's lastError_.
class DwSaver {
public:
    explicit DwSaver(DataStore& ds) : ds_(ds) {}

    int delimited(const QString& path, bool headings, bool csv) {
        // QSaveFile writes to a temporary file and puts it in place at commit. A return before
        // that, such as the one for a crosstab that cannot be built, leaves a file already at that
        // path as it was.
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            ds_.lastError_ = f.errorString();
            return -1;
        }
        SavedTable table(ds_, true);
        if (!table.error().isEmpty()) {
            ds_.lastError_ = table.error();
            return -1;
        }
        const char sep = csv ? ',' : '\t';
        // Lines go to the file in blocks: a write per line costs more than the line.
        constexpr qsizetype kBlock = 1 << 20;
        QByteArray out;
        // The extra 64 KB take the line that crosses the block limit, so the buffer seldom has to
        // grow.
        out.reserve(kBlock + (1 << 16));
        auto endLine = [&] {
            out += "\r\n";
            if (out.size() >= kBlock) {
                f.write(out);
                // resize(0) keeps the reserved memory for the next block, which clear() would give
                // back.
                out.resize(0);
            }
        };
        auto put = [&](const QStringList& cells) {
            for (qsizetype c = 0; c < cells.size(); ++c) {
                if (c > 0)
                    out += sep;
                appendField(out, cells[c], csv);
            }
            endLine();
        };
        if (headings)
            put(table.headings());
        // This has to come before the stored rows are touched below, because asking for the count
        // is what brings every row in.
        const long lines = table.lineCount();
        if (table.isSummary()) {
            const auto plain = [this](long r, int c) { return plainText(ds_.getItem(r, c)); };
            for (long r = 1; r <= lines; ++r)
                put(table.texts(r, plain));
        } else {
            // The rows' cells as stored; the count above has read every row.
            const RowStore& rs = *ds_.rows_;
            const int ncols = ds_.columnCount();
            for (long r = 1; r <= lines; ++r) {
                // primary lists the rows in their current order and gives the id under which the
                // column stores keep each one. Row number and id need not agree, so cells are read
                // by id.
                const uint32_t id = rs.primary[size_t(r - 1)];
                for (int c = 0; c < ncols; ++c) {
                    if (c > 0)
                        out += sep;
                    appendCell(out, rs.columns[size_t(c)], id, csv);
                }
                // The question spares a table without computes an empty list for each row.
                if (table.hasComputes()) {
                    const QStringList computes = table.computeTexts(r);
                    for (qsizetype k = 0; k < computes.size(); ++k) {
                        // The first compute needs a separator just when a data column stands
                        // before it.
                        if (ncols > 0 || k > 0)
                            out += sep;
                        appendField(out, computes[k], csv);
                    }
                }
                endLine();
            }
        }
        if (!out.isEmpty())
            f.write(out);
        // The writes above are not checked one by one: QSaveFile remembers a failed write, and
        // commit then reports it and does not replace the target.
        if (!f.commit()) {
            ds_.lastError_ = f.errorString();
            return -1;
        }
        return 1;
    }

    int html(const QString& path, bool headings) {
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            ds_.lastError_ = f.errorString();
            return -1;
        }
        QString out =
            QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") +
            ds_.dataObject().toHtmlEscaped() +
            QStringLiteral("</title></head><body>\n<table border=\"1\">\n");
        SavedTable table(ds_, true);
        if (!table.error().isEmpty()) {
            ds_.lastError_ = table.error();
            return -1;
        }
        if (headings) {
            out += QStringLiteral("<tr>");
            for (const QString& h : table.headings())
                out += QStringLiteral("<th>") + h.toHtmlEscaped() + QStringLiteral("</th>");
            out += QStringLiteral("</tr>\n");
        }
        // Data cells go out as the store shows them, where delimited writes their plain values. A
        // summary does not call this, as its texts come ready from SavedTable.
        const auto shown = [this](long r, int c) { return ds_.itemText(r, c); };
        for (long r = 1; r <= table.lineCount(); ++r) {
            out += QStringLiteral("<tr>");
            for (const QString& t : table.texts(r, shown))
                out += QStringLiteral("<td>") + t.toHtmlEscaped() + QStringLiteral("</td>");
            out += QStringLiteral("</tr>\n");
            // Passed on in pieces of about 64 K characters, so the text of a long table is not
            // held in memory as a whole.
            if (out.size() > 1 << 16) {
                f.write(out.toUtf8());
                out.clear();
            }
        }
        out += QStringLiteral("</table>\n</body></html>\n");
        f.write(out.toUtf8());
        if (!f.commit()) {
            ds_.lastError_ = f.errorString();
            return -1;
        }
        return 1;
    }

    int xlsx(const QString& path, bool headings) {
        // Computed fields are left out, so columns 1 to n are the store's own and can be used with
        // columnType and getItem below.
        SavedTable table(ds_, false);
        if (!table.error().isEmpty()) {
            ds_.lastError_ = table.error();
            return -1;
        }
        const QStringList names = table.headings();
        // Constant memory: each row goes to disk as it is written, whatever the row count.
        QTemporaryDir tmp;
        // The workbook options point into tmpdir, and the library's temporary files lie in the
        // directory tmp owns. Both live to the end of the function, after workbook_close on each
        // path, and the directory is then removed with them.
        const QByteArray tmpdir = tmp.path().toUtf8();
        lxw_workbook_options opts{};
        // In this mode the library writes a row out when the next one begins, so rows have to be
        // written from top to bottom, as is done below.
        opts.constant_memory = LXW_TRUE;
        opts.tmpdir = const_cast<char*>(tmpdir.constData());
        const QByteArray file = path.toUtf8();
        lxw_workbook* wb = workbook_new_opt(file.constData(), &opts);
        if (!wb) {
            ds_.lastError_ = QStringLiteral("No se pudo crear el archivo %1").arg(path);
            return -1;
        }
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        lxw_format* bold = workbook_add_format(wb);
        format_set_bold(bold);
        lxw_format* dateFmt = workbook_add_format(wb);
        format_set_num_format(dateFmt, "dd/mm/yyyy");
        lxw_format* dtFmt = workbook_add_format(wb);
        format_set_num_format(dtFmt, "dd/mm/yyyy hh:mm:ss");
        lxw_format* timeFmt = workbook_add_format(wb);
        format_set_num_format(timeFmt, "hh:mm:ss");
        const int n = table.columnCount();
        // Indexed by the 1-based column, hence the one extra place. Null means no format of its
        // own, which holds for all columns of a summary and for decimals of scale 0.
        std::vector<lxw_format*> decFmt(size_t(n) + 1, nullptr);
        // One format per scale: a second format equal to the first is looked up in the
        // workbook's table at every cell that uses it.
        std::map<int, lxw_format*> byScale;
        for (int c = 1; c <= n && !table.isSummary(); ++c) {
            const ColumnType t = ds_.columnType(c);
            if (t.kind == ColumnKind::Decimal && t.size > 0) {
                // A reference into the map: the first column of a scale finds null and fills it,
                // and later ones take the same format. Scale 2 gives the mask "0.00".
                lxw_format*& f = byScale[t.size];
                if (!f) {
                    f = workbook_add_format(wb);
                    const QByteArray mask =
                        (QStringLiteral("0.") + QString(t.size, QLatin1Char('0'))).toLatin1();
                    format_set_num_format(f, mask.constData());
                }
                decFmt[size_t(c)] = f;
            }
        }
        // The rows' texts are read as the store keeps them (UTF-8), not through a QString.
        DataStoreContext cells(ds_);
        // A string_view need not end in a zero byte and the library wants a C string, so each text
        // is copied here. One string for all cells reuses its memory.
        std::string utf8;
        // Counted from 0 and including the heading, while r counts data lines from 1: with
        // headings row equals r, without them r - 1.
        lxw_row_t row = 0;
        if (headings) {
            for (int c = 1; c <= n; ++c)
                worksheet_write_string(ws, row, lxw_col_t(c - 1),
                                       names.value(c - 1).toUtf8().constData(), bold);
            ++row;
        }
        auto dt = [](const QDate& d, const QTime& t) {
            lxw_datetime x{};
            x.year = d.year();
            x.month = d.month();
            x.day = d.day();
            x.hour = t.hour();
            x.min = t.minute();
            // Milliseconds go in as a fraction: 5 seconds and 250 milliseconds make 5.25.
            x.sec = t.second() + t.msec() / 1000.0;
            return x;
        };
        // A reference to the store's own list, so the notes are still there for the caller after
        // the save. saveAs empties it before each one.
        QStringList& notes = ds_.saveAsNotes_;
        auto note = [&](long r, int c, const QString& what) {
            notes
                << QStringLiteral("Fila %1, columna «%2»: %3").arg(r).arg(names.value(c - 1), what);
        };
        // A cell the writer refused ends the file with the cell named.
        auto fails = [&](long r, int c, lxw_error e) {
            ds_.lastError_ = QStringLiteral("Fila %1, columna «%2»: %3")
                                 .arg(r)
                                 .arg(names.value(c - 1), QString::fromUtf8(lxw_strerror(e)));
            // workbook_close also frees the workbook, so a way out that skipped it would leak it.
            // It must not be used after this.
            workbook_close(wb);
            return -1;
        };
        for (long r = 1; r <= table.lineCount(); ++r, ++row) {
            // row counts from 0, so LXW_ROW_MAX is the first index past the sheet. A heading line
            // takes one of the places.
            if (row >= LXW_ROW_MAX) {
                ds_.lastError_ = QStringLiteral("Demasiadas filas para una hoja XLSX");
                workbook_close(wb);
                return -1;
            }
            // A summary line is built once here and its cells are picked from it; for a table of
            // rows each cell is read on its own below.
            const QList<Value> values = table.isSummary() ? table.values(r) : QList<Value>();
            for (int c = 1; c <= n; ++c) {
                const lxw_col_t col = lxw_col_t(c - 1);
                std::string_view text;
                // A text with more bytes than the limit may still fit: 20,000 two-byte letters are
                // 40,000 bytes. Such a text takes the general path, where cutToSheetLimit measures
                // characters and leaves it whole.
                if (!table.isSummary() && cells.itemText(c, r, &text) &&
                    qsizetype(text.size()) <= kSheetTextLimit) {
                    // Fewer bytes than the limit are fewer characters too.
                    utf8.assign(text);
                    const lxw_error written =
                        worksheet_write_string(ws, row, col, utf8.c_str(), nullptr);
                    if (written != LXW_NO_ERROR)
                        return fails(r, c, written);
                    continue;
                }
                const Value v = table.isSummary() ? values.value(c - 1) : ds_.getItem(r, c);
                if (v.isNull())
                    continue;
                lxw_error written = LXW_NO_ERROR;
                switch (v.type()) {
                case Value::Type::Decimal:
                case Value::Type::Int16:
                case Value::Type::Int32:
                case Value::Type::Int64:
                case Value::Type::UInt32: {
                    // A double keeps 15 significant digits: more go as their exact text.
                    const Decimal d = v.toDecimal();
                    // 1234567890123456 has 16 significant digits and goes as text, while
                    // 1000000000000000000 has one and goes as a number.
                    if (significantDigits(d) <= kSheetDigits) {
                        written =
                            worksheet_write_number(ws, row, col, d.toDouble(), decFmt[size_t(c)]);
                        break;
                    }
                    written = worksheet_write_string(ws, row, col,
                                                     d.toString().toUtf8().constData(), nullptr);
                    note(r, c,
                         QStringLiteral("%1 tiene más de %2 cifras significativas; se escribió "
                                        "como texto exacto.")
                             .arg(d.toString())
                             .arg(kSheetDigits));
                    break;
                }
                case Value::Type::Double:
                    written = worksheet_write_number(ws, row, col, v.toDouble(), nullptr);
                    break;
                case Value::Type::Date: {
                    lxw_datetime x = dt(v.toDate(), QTime(0, 0));
                    worksheet_write_datetime(ws, row, col, &x, dateFmt);
                    break;
                }
                case Value::Type::DateTime: {
                    lxw_datetime x = dt(v.toDateTime().date(), v.toDateTime().time());
                    worksheet_write_datetime(ws, row, col, &x, dtFmt);
                    break;
                }
                case Value::Type::Time: {
                    // The date just fills the parameter. Year, month and day are then set to 0,
                    // with which the library stores a time of day alone, as a fraction of a day.
                    lxw_datetime x = dt(QDate(1899, 12, 31), v.toTime());
                    x.year = 0;
                    x.month = 0;
                    x.day = 0;
                    worksheet_write_datetime(ws, row, col, &x, timeFmt);
                    break;
                }
                default: {
                    // Texts that did not take the short way above end here, as do the texts of a
                    // summary and types without a case of their own.
                    const QString text = v.toString();
                    const QString cut = cutToSheetLimit(text);
                    if (cut.size() != text.size())
                        note(r, c,
                             QStringLiteral("el texto de %1 caracteres pasa el límite de %2 de "
                                            "una celda; se cortó y termina en «…».")
                                 .arg(text.size())
                                 .arg(kSheetTextLimit));
                    written =
                        worksheet_write_string(ws, row, col, cut.toUtf8().constData(), nullptr);
                    break;
                }
                }
                if (written != LXW_NO_ERROR)
                    return fails(r, c, written);
            }
        }
        if (!notes.isEmpty()) {
            // The file itself says what was changed to fit it.
            lxw_worksheet* ns = workbook_add_worksheet(wb, "Notas");
            worksheet_write_string(ns, 0, 0, "Notas", bold);
            // Row 0 has the title, so note i goes to row i + 1.
            for (qsizetype i = 0; i < notes.size(); ++i)
                worksheet_write_string(ns, lxw_row_t(i + 1), 0, notes[i].toUtf8().constData(),
                                       nullptr);
        }
        // The file is put together at this point, so a path that cannot be written may show up
        // just now. The workbook is freed whether or not this succeeds.
        const lxw_error err = workbook_close(wb);
        if (err != LXW_NO_ERROR) {
            ds_.lastError_ = QString::fromUtf8(lxw_strerror(err));
            return -1;
        }
        return 1;
    }

private:
    DataStore& ds_;
};

int DataStore::saveAs(const QString& path, SaveAsType type, bool headings) {
    settle(); // a file holds every row
    // The notes belong to one save. Cleared before the first return, so a refused call does not
    // leave those of an earlier file.
    saveAsNotes_.clear();
    if (!def_ || path.isEmpty())
        return -1;
    DwSaver s(*this);
    switch (type) {
    case SaveAsType::Text:
        return s.delimited(path, headings, false);
    case SaveAsType::CSV:
        return s.delimited(path, headings, true);
    case SaveAsType::HTMLTable:
        return s.html(path, headings);
    case SaveAsType::XLSX:
        return s.xlsx(path, headings);
    default:
        lastError_ = QStringLiteral("Formato de archivo no disponible");
        return -1;
    }
}

// Looks for the text object named after the column with _t added. For cust_id that is cust_id_t,
// and a text of "Customer~r~nNo." gives "Customer No.". The name itself is used when there is no
// such object, when it is not a text in a header band, or when its text is empty or "!".
QString exportHeading(DataStore& ds, const QString& name) {
    const DataObject& d = ds.definition();
    const int oi = d.objectIndex(name + QStringLiteral("_t"));
    if (oi < 0)
        return name;
    const DwObject& o = d.objects[size_t(oi)];
    // startsWith also lets in the numbered group headers, such as header.1.
    if (o.type != QLatin1String("text") || !o.band.startsWith(QLatin1String("header")))
        return name;
    QString text = ds.objectProperty(oi, QStringLiteral("text"), 0);
    // A heading on two lines reads as one in a file's single heading line.
    for (const char* lineEnd : {"~r~n", "~n", "~r"})
        text.replace(QLatin1String(lineEnd), QLatin1String(" "));
    // Also joins real line ends and runs of blanks, which the replacements above do not touch.
    text = text.simplified();
    return text.isEmpty() || text == QLatin1String("!") ? name : text;
}

// Gives the extension, with its point, for a numeric file type. Several numbers share one, as 0,
// 14 and 18 do, so the number cannot be worked out from the extension. The list is wider than what
// saveAs writes: an extension here does not mean that the format can be saved.
QString DataStore::extensionForFileType(int type) {
    switch (type) {
    case 0:
        return QStringLiteral(".xls");
    case 1:
        return QStringLiteral(".txt");
    case 2:
        return QStringLiteral(".csv");
    case 3:
        return QStringLiteral(".sylk");
    case 4:
        return QStringLiteral(".wks");
    case 5:
        return QStringLiteral(".wk1");
    case 6:
        return QStringLiteral(".dif");
    case 7:
        return QStringLiteral(".dbase2");
    case 8:
        return QStringLiteral(".dbase3");
    case 9:
        return QStringLiteral(".sql");
    case 11:
        return QStringLiteral(".psr");
    case 12:
        return QStringLiteral(".wmf");
    case 13:
        return QStringLiteral(".html");
    case 14:
        return QStringLiteral(".xls");
    case 15:
        return QStringLiteral(".xml");
    case 16:
        return QStringLiteral(".xslfo");
    case 17:
        return QStringLiteral(".pdf");
    case 18:
        return QStringLiteral(".xls");
    case 19:
        return QStringLiteral(".emf");
    case 24:
        return QStringLiteral(".xlsx");
    case 25:
        return QStringLiteral(".xlsb");
    default:
        return QStringLiteral(".unknown_type");
    }
}

} // namespace rt
