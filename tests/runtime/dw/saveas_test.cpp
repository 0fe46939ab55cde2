/*
 * Exports rows through saveAs and checks what lands on disk, byte by byte for CSV and
 * tab-separated text, and by content for HTML, xlsx and the clipboard copy. The plain fixtures
 * drive a DataStore directly; the later ones drive a DataWindow, whose exports also carry computed
 * columns, crosstab cells and report headings. Each test builds a definition, fills rows, saves
 * into a temporary directory and reads the result back, with tableLines reducing the text formats
 * to tab-joined lines so that one expectation serves them all. Xlsx output is opened as a zip and
 * its sheet XML is inspected cell by cell.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "runtime/dw/dataobject.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"
#include "tests/runtime/dw/dw_support.h"
#include "tests/support/xlsx_lectura.h"
#include "tests/support/rutas.h"

namespace rt {
namespace {

// Two rows that between them hold what a delimited format has to escape: a comma, double quotes, a
// line break and a non-ASCII letter. Row 2 gets no fecha and no codigo, so it also shows how unset
// cells are written.
class SaveAs : public ::testing::Test {
protected:
    void SetUp() override {
        test::useTestDataObjects();
        // A fatal failure here makes gtest skip the test body, so no test runs against a store
        // without its columns.
        ASSERT_EQ(ds.setDataObject("d_prueba_externo"), 1);
        test::fill(ds, {{1, "1101", "1234.50"}, {2, "Caja, \"ch\"", "-0.05"}});
        ds.setItem(1, "fecha", Value(QDate(2024, 3, 9)));
        ds.setItem(1, "codigo", Value(QString::fromUtf8("ñ\nb")));
        ASSERT_TRUE(dir.isValid());
    }
    // A file that cannot be opened reads as an empty array, so a missing export shows up as a
    // failed comparison in the caller and not as a separate error.
    QByteArray read(const QString& name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    DataStore ds;
    // gtest builds a new fixture for each test and the directory is deleted with it, so tests can
    // reuse names such as a.csv without seeing each other's files.
    QTemporaryDir dir;
};

TEST_F(SaveAs, CsvQuotesAsRfc4180) {
    ASSERT_EQ(ds.saveAs(dir.filePath("a.csv"), SaveAsType::CSV, true), 1);
    // Records end in CRLF while the line feed inside codigo stays a bare LF within its quotes. The
    // quotes in Caja, "ch" are doubled and the whole field is quoted because of the comma. The two
    // unset cells of row 2 leave nothing after their commas, hence ",," before the line end.
    EXPECT_EQ(QString::fromUtf8(read("a.csv")).toStdString(),
              "nivel,cuenta,valor,fecha,codigo\r\n"
              "1,1101,1234.50,09/03/2024,\"ñ\nb\"\r\n"
              "2,\"Caja, \"\"ch\"\"\",-0.05,,\r\n");
    ASSERT_EQ(ds.saveAs(dir.filePath("b.csv"), SaveAsType::CSV, false), 1);
    // With the heading flag false the first byte already belongs to row 1.
    EXPECT_TRUE(read("b.csv").startsWith("1,1101,"));
}

TEST_F(SaveAs, TextIsTabSeparated) {
    ds.setItem(1, "cuenta", Value("a\tb"));
    // The definition has five columns, so the first line must split into five cells; a tab left
    // inside cuenta would make six.
    ASSERT_EQ(ds.saveAs(dir.filePath("a.txt"), SaveAsType::Text, false), 1);
    // A tab inside a value must not shift the columns after it.
    EXPECT_EQ(read("a.txt").split('\n').first().split('\t').size(), 5);
}

// The deflate level each member of a zip was packed at, as its local header says (bits 1-2 of
// its flags: 0 normal, 1 maximum, 2 fast, 3 fastest); walks the members from the start.
QList<int> packingLevels(const QByteArray& zip) {
    // Reads a little-endian number by starting at its highest byte: the bytes 34 12 (hex) give
    // 0x1234. The cast to quint8 matters because a signed char above 0x7F would sign-extend and
    // fill the upper bits with ones. It does no bounds check; the caller's loop condition
    // guarantees the 30 bytes that are read.
    const auto le = [&](qsizetype at, int bytes) {
        quint32 v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | quint8(zip[at + i]);
        return v;
    };
    QList<int> out;
    // 30 is the size of a local header without its name and extra field. The walk ends at the
    // first record with another signature, normally the central directory that follows the last
    // member.
    for (qsizetype at = 0; at + 30 <= zip.size() && zip.mid(at, 4) == "PK\x03\x04";) {
        const quint32 flags = le(at + 6, 2), method = le(at + 8, 2), packed = le(at + 18, 4);
        if ((flags & 8) && packed == 0)
            break; // sizes only after the data: no way to step over it
        // The level bits only have this meaning for deflate, which is method 8, so stored members
        // are left out of the list. Flags of 6 give (6 >> 1) & 3 = 3, the fastest level.
        if (method == 8)
            out << int((flags >> 1) & 3);
        // The lengths of the name (offset 26) and of the extra field (offset 28) vary per member,
        // so both are added to the fixed header and the packed data to reach the next header.
        at += 30 + le(at + 26, 2) + le(at + 28, 2) + packed;
    }
    return out;
}

TEST_F(SaveAs, XlsxAndHtmlAreWritten) {
    ASSERT_EQ(ds.saveAs(dir.filePath("a.xlsx"), SaveAsType::XLSX, true), 1);
    EXPECT_TRUE(read("a.xlsx").startsWith("PK")); // a zip container
    // Packed at the fastest level: at the default one a large export spends longer in deflate
    // than in writing its rows.
    const QList<int> levels = packingLevels(read("a.xlsx"));
    // Guards the comparison below: an empty list, as from a walk that stopped at once, would
    // satisfy "all members are at level 3" without checking any.
    EXPECT_GE(levels.size(), 5);
    EXPECT_EQ(levels.count(3), levels.size());
    ASSERT_EQ(ds.saveAs(dir.filePath("a.html"), SaveAsType::HTMLTable, true), 1);
    EXPECT_TRUE(read("a.html").contains("<td>1101</td>"));
    EXPECT_TRUE(read("a.html").contains("<td>Caja, &quot;ch&quot;</td>")); // escaped
}

TEST_F(SaveAs, UnwrittenFormatsAndBadPathsFail) {
    EXPECT_EQ(ds.saveAs(dir.filePath("a.sylk"), SaveAsType::SYLK, true), -1);
    // The parent directories do not exist, and saveAs is expected to answer -1 instead of creating
    // them.
    EXPECT_EQ(ds.saveAs(dir.filePath("no/existe/a.csv"), SaveAsType::CSV, true), -1);
    // A refused format must not leave an empty or partial file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("a.sylk")));
}

// One cell of each kind as CSV and text files write it: its text, a formula-like text kept a
// text, quoting and line ends. The bytes are the files', so any faster way of writing them must
// give exactly these.
struct Cell {
    // Goes into the YAML definition as the column's type, so it has to be a type name the
    // definition parser accepts.
    const char* type;
    Value value;
    QByteArray csv;
    QByteArray text;
};
// Runs each Cell through both CSV and text in a one-row store. The second column, a long holding
// 7, puts a separator and a line end after the cell, so a value that spills over or loses its end
// is noticed.
class SavedCell : public ::testing::TestWithParam<Cell> {};

TEST_P(SavedCell, WritesTheSameBytes) {
    const Cell& k = GetParam();
    DataStore ds;
    QString err;
    ASSERT_EQ(
        ds.create(QStringLiteral("columns:\n  - {name: v, type: %1}\n  - {name: n, type: long}\n")
                      .arg(QLatin1String(k.type)),
                  &err),
        1)
        << err.toStdString();
    ds.insertRow(0);
    ds.setItem(1, "v", k.value);
    ds.setItem(1, "n", Value(7));
    QTemporaryDir dir;
    // Both formats are saved to the same path, so the second save must replace the first file
    // completely: the comparison is of the whole content, and leftover bytes would fail it.
    for (const auto& [type, expected, sep] :
         {std::tuple{SaveAsType::CSV, k.csv, ","}, std::tuple{SaveAsType::Text, k.text, "\t"}}) {
        const QString path = dir.filePath(QStringLiteral("salida"));
        ASSERT_EQ(ds.saveAs(path, type, false), 1);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // No heading was asked for, so the file is exactly one record: the cell, the separator, 7
        // and CRLF.
        EXPECT_EQ(f.readAll(), expected + sep + "7\r\n") << k.type << " " << sep;
    }
}

// Null and empty strings both write nothing. Text starting with =, @, +, -, tab or CR gets an
// apostrophe unless it reads as a number, so "-x" changes while "-10.00" and "+5" do not; in CSV
// the apostrophe goes inside the quotes. CSV keeps line breaks within quotes and leaves a tab
// unquoted, while text files turn each tab, CR and LF into one space, so "a\r\nb" becomes a, two
// spaces, b. Values with an embedded zero byte are built with an explicit length, since a plain
// literal would end there.
INSTANTIATE_TEST_SUITE_P(
    Tipos, SavedCell,
    ::testing::Values(
        Cell{"char(0)", Value("1101"), "1101", "1101"},
        Cell{"char(0)", Value::null(Value::Type::String), "", ""},
        Cell{"char(0)", Value(""), "", ""},
        Cell{"char(0)", Value("Caja, \"ch\""), "\"Caja, \"\"ch\"\"\"", "Caja, \"ch\""},
        Cell{"char(0)", Value("a\r\nb\nc\rd"), "\"a\r\nb\nc\rd\"", "a  b c d"},
        Cell{"char(0)", Value("a\tb"), "a\tb", "a b"},
        Cell{"char(0)", Value(QString::fromUtf8("año, ñ\"\n")), "\"año, ñ\"\"\n\"", "año, ñ\" "},
        Cell{"char(0)", Value("=1+2"), "'=1+2", "'=1+2"},
        Cell{"char(0)", Value("=\"x\",1"), "\"'=\"\"x\"\",1\"", "'=\"x\",1"},
        Cell{"char(0)", Value("-10.00"), "-10.00", "-10.00"},
        Cell{"char(0)", Value("-x"), "'-x", "'-x"}, Cell{"char(0)", Value("+5"), "+5", "+5"},
        Cell{"char(0)", Value("@a"), "'@a", "'@a"}, Cell{"char(0)", Value("\tx"), "'\tx", "' x"},
        Cell{"char(0)", Value("\rx"), "\"'\rx\"", "' x"},
        Cell{"char(0)", Value(QString::fromUtf8("=ñ")), "'=ñ", "'=ñ"},
        Cell{"char(0)", Value(QString::fromUtf8("\xf0\x9f\x98\x80 ok")), "\xf0\x9f\x98\x80 ok",
             "\xf0\x9f\x98\x80 ok"},
        Cell{"char(0)", Value(QString::fromUtf8("a\0b", 3)), QByteArray("a\0b", 3),
             QByteArray("a\0b", 3)},
        Cell{"decimal(2)", Value(*Decimal::parse("1234.50")), "1234.50", "1234.50"},
        Cell{"decimal(2)", Value(*Decimal::parse("-0.05")), "-0.05", "-0.05"},
        Cell{"decimal(2)", Value(*Decimal::parse("0")), "0.00", "0.00"},
        Cell{"decimal(2)", Value(*Decimal::parse("-999999999999.99")), "-999999999999.99",
             "-999999999999.99"},
        Cell{"decimal(0)", Value(*Decimal::parse("-42")), "-42", "-42"},
        Cell{"decimal(4)", Value(*Decimal::parse("3.1")), "3.1000", "3.1000"},
        Cell{"long", Value(-2147483647 - 1), "-2147483648", "-2147483648"},
        Cell{"long", Value(0), "0", "0"}, Cell{"int", Value::fromInt16(-7), "-7", "-7"},
        Cell{"ulong", Value::fromUInt32(4294967295u), "4294967295", "4294967295"},
        Cell{"date", Value(QDate(2024, 3, 9)), "09/03/2024", "09/03/2024"},
        Cell{"date", Value(QDate(1000, 1, 1)), "01/01/1000", "01/01/1000"},
        Cell{"date", Value(QDate(9999, 12, 31)), "31/12/9999", "31/12/9999"},
        Cell{"date", Value(QDate(999, 12, 31)), "31/12/0999", "31/12/0999"},
        Cell{"datetime", Value(QDateTime(QDate(2024, 3, 9), QTime(13, 5, 7))),
             "09/03/2024 13:05:07", "09/03/2024 13:05:07"},
        Cell{"time", Value::fromTime(QTime(8, 30, 0), 0), "08:30:00", "08:30:00"},
        Cell{"number", Value(-1.5), "-1.5", "-1.5"}, Cell{"boolean", Value(true), "true", "true"},
        Cell{"blob", Value::fromBlob(QByteArray("texto, sí", 10)), "\"texto, sí\"", "texto, sí"},
        Cell{"blob", Value::fromBlob(QByteArray("\x01\0\xff", 3)), "0x0100FF", "0x0100FF"}));

// Many rows, longer than any block the writer fills before it writes: every line arrives whole
// and in its order.
TEST(SavedLines, ALongFileKeepsEveryLineInItsOrder) {
    DataStore ds;
    ASSERT_EQ(ds.create(QStringLiteral(
                  "columns:\n  - {name: a, type: long}\n"
                  "  - {name: b, type: char(0)}\n  - {name: c, type: decimal(2)}\n")),
              1);
    QByteArray expected;
    for (int i = 1; i <= 40000; ++i) {
        ds.insertRow(0);
        // Every seventh row has a comma and must come out quoted, which varies the line layout.
        // The accented letter takes two bytes in UTF-8, so byte counts and character counts
        // differ.
        const QString b =
            i % 7 == 0 ? QStringLiteral("línea, %1").arg(i) : QStringLiteral("línea %1").arg(i);
        ds.setItem(i, "a", Value(i));
        ds.setItem(i, "b", Value(b));
        ds.setItem(i, "c", Value(Decimal::fromMantissa(-i, 2)));
        // The amount's text comes from the same Decimal::toString that any caller can use, so this
        // test checks layout, order and completeness; the formatting of single values is pinned by
        // SavedCell.
        expected += QByteArray::number(i) + ',' +
                    (i % 7 == 0 ? '"' + b.toUtf8() + '"' : b.toUtf8()) + ',' +
                    Decimal::fromMantissa(-i, 2).toString().toUtf8() + "\r\n";
    }
    QTemporaryDir dir;
    ASSERT_EQ(ds.saveAs(dir.filePath("largo.csv"), SaveAsType::CSV, false), 1);
    QFile f(dir.filePath("largo.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray got = f.readAll();
    // Proves the file passed 1 MiB (1 << 20 = 1048576 bytes), without which the test would say
    // little about output written in several blocks.
    ASSERT_GT(got.size(), 1 << 20);
    // Compared through EXPECT_TRUE so that a mismatch does not print two arrays of more than a
    // megabyte each.
    EXPECT_TRUE(got == expected);
}

// The name becomes the suffix of the generated test, so it must be unique within the suite and
// made only of letters, digits and underscores.
struct Ext {
    const char* name;
    int type;
    const char* ext;
};
class FileTypeExtension : public ::testing::TestWithParam<Ext> {};
TEST_P(FileTypeExtension, AsTheEnumerationNumbersThem) {
    EXPECT_EQ(DataStore::extensionForFileType(GetParam().type).toStdString(), GetParam().ext);
}
// 10 and 21 lie between numbers that do have an extension, and 26 lies beyond the highest one
// listed here; all three must give the fallback text and not an empty string or a neighbour's
// extension.
INSTANTIATE_TEST_SUITE_P(Tipos, FileTypeExtension,
                         ::testing::Values(Ext{"Excel", 0, ".xls"}, Ext{"Text", 1, ".txt"},
                                           Ext{"Csv", 2, ".csv"}, Ext{"Html", 13, ".html"},
                                           Ext{"Pdf", 17, ".pdf"}, Ext{"Xlsx", 24, ".xlsx"},
                                           Ext{"Ten", 10, ".unknown_type"},
                                           Ext{"TwentyOne", 21, ".unknown_type"},
                                           Ext{"Past", 26, ".unknown_type"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rt

namespace rt {
namespace {

using tv::test::cellXml;
using tv::test::zipMember;

// importe holds amounts whose digits may not fit a double, and nota is declared wide enough to
// take a text longer than a spreadsheet cell can hold.
class SaveAsXlsx : public ::testing::Test {
protected:
    void SetUp() override {
        QString err;
        ASSERT_EQ(ds.create("columns:\n  - {name: importe, type: decimal(2)}\n"
                            "  - {name: nota, type: char(40000)}\n",
                            &err),
                  1)
            << err.toStdString();
        ASSERT_TRUE(dir.isValid());
    }
    // Appends a row and sets only its importe, leaving nota unset. The parse result is
    // dereferenced unchecked, so the text must be a valid decimal.
    void amount(const char* text) {
        ds.setItem(ds.insertRow(0), "importe", Value(*Decimal::parse(QString::fromLatin1(text))));
    }
    DataStore ds;
    QTemporaryDir dir;
};

// Written through double, 90071992547409.93 became ...09.94; a text over a cell's limit was
// dropped while saveAs answered 1.
TEST_F(SaveAsXlsx, NumbersStayExactAndLongTextIsCutWithANote) {
    // A double keeps any decimal of up to 15 significant digits through a round trip, but not
    // every one of 16 or more, which is where the export switches from number to text.
    amount("1234567890123.45");     // 15 significant digits: a number
    amount("90071992547409.93");    // 16: exact text
    amount("92233720368547758.07"); // 19: exact text
    // Data row 1 is sheet row 2, because the headings take the first row; this text is therefore
    // looked up as B2 and the three amounts as A2 to A4.
    ds.setItem(1, "nota", Value(QString(40000, QLatin1Char('x'))));
    const QString path = dir.filePath("a.xlsx");
    ASSERT_EQ(ds.saveAs(path, SaveAsType::XLSX, true), 1) << ds.lastError().toStdString();

    const QByteArray sheet = zipMember(path, "xl/worksheets/sheet1.xml");
    ASSERT_FALSE(sheet.isEmpty());
    // Anchored at both ends so that the cell may contain nothing but a plain value element; an
    // amount stored as inline text would not match.
    const QRegularExpression number(QStringLiteral("^<v>([^<]+)</v>$"));
    const auto v = number.match(cellXml(sheet, "A2"));
    ASSERT_TRUE(v.hasMatch()) << cellXml(sheet, "A2").toStdString();
    EXPECT_EQ(v.captured(1).toDouble(), 1234567890123.45);
    EXPECT_TRUE(cellXml(sheet, "A3").contains(">90071992547409.93<"))
        << cellXml(sheet, "A3").toStdString();
    EXPECT_TRUE(cellXml(sheet, "A4").contains(">92233720368547758.07<"));
    const QRegularExpression text(QStringLiteral("<t[^>]*>([^<]*)</t>"));
    const QString cut = text.match(cellXml(sheet, "B2")).captured(1);
    // 32767 characters is the most a spreadsheet cell holds. The closing ellipsis counts towards
    // it, so 32766 of the 40000 letters remain.
    EXPECT_EQ(cut.size(), 32767);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026)));

    // What was changed is said: to the caller and in the file.
    const QStringList notes = ds.saveAsNotes();
    // One note for the cut text and one for each of the two amounts written as text, in row order.
    // The notes count data rows, so Fila 1 is sheet row 2.
    ASSERT_EQ(notes.size(), 3) << notes.join('\n').toStdString();
    EXPECT_TRUE(notes[0].startsWith(QStringLiteral("Fila 1, columna «nota»")));
    EXPECT_TRUE(notes[1].startsWith(QStringLiteral("Fila 2, columna «importe»")));
    EXPECT_TRUE(notes[1].contains("90071992547409.93"));
    const QString noteSheet = QString::fromUtf8(zipMember(path, "xl/worksheets/sheet2.xml"));
    // The note is escaped before the search because the sheet stores it as XML, where characters
    // such as & and < appear as entities.
    for (const QString& n : notes)
        EXPECT_TRUE(noteSheet.contains(n.toHtmlEscaped())) << n.toStdString();
    EXPECT_TRUE(QString::fromUtf8(zipMember(path, "xl/workbook.xml")).contains("Notas"));

    // Nothing to change: no notes, no notes sheet.
    ds.reset();
    amount("0.10");
    // Saves over the earlier workbook, so this checks both that the notes of the previous call are
    // cleared and that its second sheet does not survive in the file.
    ASSERT_EQ(ds.saveAs(path, SaveAsType::XLSX, true), 1);
    EXPECT_TRUE(ds.saveAsNotes().isEmpty());
    EXPECT_TRUE(zipMember(path, "xl/worksheets/sheet2.xml").isEmpty());
}

} // namespace
} // namespace rt

namespace rt {
namespace {

// What a file or the clipboard holds, whatever the format: one line per row, cells joined by a
// tab (HTML rows read back from their cells).
QStringList tableLines(const QString& out, SaveAsType type) {
    QStringList lines;
    if (type == SaveAsType::HTMLTable) {
        // The lazy match ends each row at its first closing tag. The dot does not match a line
        // break and the tags are matched without attributes, so a row has to be written on a
        // single line with bare tags.
        const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"));
        const QRegularExpression cell(QStringLiteral("<t[hd]>(.*?)</t[hd]>"));
        for (auto r = row.globalMatch(out); r.hasNext();) {
            QStringList cells;
            const QString inner = r.next().captured(1);
            for (auto c = cell.globalMatch(inner); c.hasNext();)
                cells << c.next().captured(1);
            lines << cells.join(QLatin1Char('\t'));
        }
        return lines;
    }
    // This is not a CSV parser: every comma becomes a tab, even inside quotes, and the quotes
    // stay. A field "1,400.50" therefore comes back as "1 and 400.50" in two cells, which is why
    // the tests expect different text for CSV. Empty lines are dropped.
    for (QString l : out.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts))
        lines << (type == SaveAsType::CSV ? l.replace(QLatin1Char(','), QLatin1Char('\t')) : l);
    return lines;
}

// Amounts by account (lines) and year (columns), summed.
std::shared_ptr<DataObject> crosstabByAccountAndYear() {
    QFile yaml(test_support::testDataDir() + QStringLiteral("/runtime/dwview/dataobjects/d_vista_crosstab.yaml"));
    // Gives null when the definition cannot be read or parsed, so callers must assert on the
    // result before using it.
    if (!yaml.open(QIODevice::ReadOnly))
        return nullptr;
    QString err;
    auto d = DataObject::fromYaml(yaml.readAll(), "d_vista_crosstab", &err);
    EXPECT_TRUE(d) << err.toStdString();
    return d;
}

// The formats that write text, and the clipboard copy (SaveAsType::Clipboard).
struct TextOutput {
    const char* name;
    SaveAsType type;
};

// Each test runs once per text format. saved() hides where the output went, so the test bodies
// only differ where a format quotes or escapes in its own way.
class SavedWithComputes : public ::testing::TestWithParam<TextOutput> {
protected:
    // Writes the data window's rows in the row's format and reads them back.
    QStringList saved(DataWindow& dw) {
        // The clipboard format has no file: its text comes straight from rowsText, with headings,
        // and then goes through the same line reader as the others.
        if (GetParam().type == SaveAsType::Clipboard)
            return tableLines(dw.rowsText(true), GetParam().type);
        const QString path = dir.filePath(QStringLiteral("salida"));
        // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and so
        // cannot be used in a function that returns one.
        EXPECT_EQ(dw.saveAs(path, GetParam().type, true), 1) << dw.store().lastError().toStdString();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return tableLines(QString::fromUtf8(f.readAll()), GetParam().type);
    }
    QTemporaryDir dir;
};

// A computed column of the detail band goes out after the data columns with the text the
// preview shows; hidden ones and those of other bands stay out. Before, only the data columns
// were written.
TEST_P(SavedWithComputes, DetailComputesAsThePreviewShowsThem) {
    DataWindow dw;
    QString err;
    ASSERT_EQ(dw.create("columns:\n"
                        "  - {name: cuenta, type: char(10)}\n"
                        "  - {name: debe, type: decimal(2)}\n"
                        "  - {name: fecha, type: date}\n"
                        "objects:\n"
                        "  - {type: compute, name: saldo, band: detail, expression: \"debe - 100\","
                        " format: \"#,##0.00\"}\n"
                        "  - {type: compute, name: mes, band: detail, expression: \"fecha\","
                        " format: \"mm/yyyy\"}\n"
                        "  - {type: compute, name: oculto, band: detail, expression: \"debe * 2\","
                        " visible: \"0\"}\n"
                        "  - {type: compute, name: total, band: summary,"
                        " expression: \"sum(debe for all)\"}\n",
                        &err),
              1)
        << err.toStdString();
    const struct {
        const char* cuenta;
        const char* debe;
    } rows[] = {{"1101", "1500.50"}, {"2101", "40.00"}};
    for (const auto& r : rows) {
        const long n = dw.insertRow(0);
        dw.setItem(n, "cuenta", Value(r.cuenta));
        dw.setItem(n, "debe", Value(*Decimal::parse(r.debe)));
        dw.setItem(n, "fecha", Value(QDate(2024, 7, 31)));
    }
    const QStringList lines = saved(dw);
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0].toStdString(), "cuenta\tdebe\tfecha\tsaldo\tmes");
    // 1500.50 - 100 = 1400.50, shown as 1,400.50 by the compute's format. In CSV that comma forces
    // quotes, and tableLines then splits the field at it.
    const QString tail1 = GetParam().type == SaveAsType::CSV ? "\"1\t400.50\"\t07/2024"
                                                             : "1,400.50\t07/2024";
    // Only the start and the end of the line are compared; the text of fecha between them is left
    // open.
    EXPECT_TRUE(lines[1].startsWith("1101\t1500.50\t")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(tail1)) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith("\t-60.00\t07/2024")) << lines[2].toStdString();
}

// A crosstab writes the lines its preview shows (heading, one per account, totals), not the
// source rows; a spreadsheet gets the cells as numbers.
TEST_P(SavedWithComputes, CrosstabGivesThePreviewCells) {
    const auto d = crosstabByAccountAndYear();
    ASSERT_TRUE(d);
    DataWindow dw;
    ASSERT_EQ(dw.store().setDefinition(d), 1);
    // Accounts and years are entered out of order, and account 1101 has two rows for 2025, so the
    // expected lines show both the sorting and the summing.
    const struct {
        const char* cuenta;
        int anio;
        const char* monto;
    } rows[] = {{"2101", 2024, "7"}, {"1101", 2025, "2000"}, {"1101", 2024, "10.50"},
                {"1101", 2025, "5"}};
    for (const auto& s : rows) {
        const long r = dw.insertRow(0);
        dw.setItem(r, "cuenta", Value(s.cuenta));
        dw.setItem(r, "anio", Value(s.anio));
        dw.setItem(r, "monto", Value(*Decimal::parse(s.monto)));
    }
    const bool csv = GetParam().type == SaveAsType::CSV;
    const QStringList lines = saved(dw);
    // 1101 in 2025 is 2000 + 5 = 2,005.00, and with 10.50 from 2024 its total is 2,015.50. 2101
    // has no row for 2025, so that cell is empty and not 0.00. The last line adds up the columns:
    // 10.50 + 7 = 17.50, and 17.50 + 2,005.00 = 2,022.50.
    const QStringList expected = {"Cuenta\t2024\t2025\tTotal",
                                  csv ? "1101\t10.50\t\"2\t005.00\"\t\"2\t015.50\""
                                      : "1101\t10.50\t2,005.00\t2,015.50",
                                  "2101\t7.00\t\t7.00",
                                  csv ? "Total\t17.50\t\"2\t005.00\"\t\"2\t022.50\""
                                      : "Total\t17.50\t2,005.00\t2,022.50"};
    EXPECT_EQ(lines, expected) << lines.join('\n').toStdString();
}

// What a report shows over its columns heads every export ("Cuenta contable", never "cuenta";
// a column with no heading keeps its name), and a text a spreadsheet would run as a formula
// goes out as a text in text and CSV files and the clipboard; amounts stay numbers.
constexpr const char* kConEncabezados =
    "style: tabular\n"
    "columns:\n"
    "  - {name: cuenta, type: char(20), x: 0, y: 0, width: 400, height: 64}\n"
    "  - {name: debe, type: decimal(2), x: 400, y: 0, width: 300, height: 64}\n"
    "  - {name: fecha, type: date, x: 700, y: 0, width: 300, height: 64}\n"
    "objects:\n"
    "  - {type: text, name: cuenta_t, band: header, text: \"Cuenta contable\", x: 0, y: 0,"
    " width: 400, height: 64}\n"
    "  - {type: text, name: debe_t, band: header, text: \"Debe\", x: 400, y: 0, width: 300,"
    " height: 64}\n"
    "  - {type: compute, name: saldo, band: detail, expression: \"debe * 2\", x: 1000, y: 0,"
    " width: 300, height: 64}\n"
    "  - {type: text, name: saldo_t, band: header, text: \"Saldo~r~ndel mes\", x: 1000, y: 0,"
    " width: 300, height: 64}\n"
    "bands: {header: 64, detail: 64}\n";

// The five accounts cover the leading characters =, @, - and +, plus a plain number that must stay
// as it is. fecha is never set and shows as the empty cell between the two amounts.
TEST_P(SavedWithComputes, HeadingsAreTheReportsAndFormulasStayTexts) {
    DataWindow dw;
    QString err;
    ASSERT_EQ(dw.create(QString::fromLatin1(kConEncabezados), &err), 1) << err.toStdString();
    for (const char* cuenta : {"=1+2", "@SUM(A1)", "-cmd", "+x", "1101"}) {
        const long n = dw.insertRow(0);
        dw.setItem(n, "cuenta", Value(QString::fromLatin1(cuenta)));
        dw.setItem(n, "debe", Value(*Decimal::parse("-10.00")));
    }
    const QStringList lines = saved(dw);
    ASSERT_EQ(lines.size(), 6) << lines.join('\n').toStdString();
    // fecha has no text above it and keeps its column name. The line break inside the heading of
    // saldo becomes a single space; kept as it is, it would split the heading line in two.
    EXPECT_EQ(lines[0], "Cuenta contable\tDebe\tfecha\tSaldo del mes");
    const bool html = GetParam().type == SaveAsType::HTMLTable;
    // HTML cells go out without the apostrophe; the other three formats need it. The amounts start
    // with a minus sign too, but as numbers they get no prefix in any format.
    const QString q = html ? QString() : QStringLiteral("'");
    EXPECT_EQ(lines[1], q + "=1+2\t-10.00\t\t-20.00");
    EXPECT_EQ(lines[2], q + "@SUM(A1)\t-10.00\t\t-20.00");
    EXPECT_EQ(lines[3], q + "-cmd\t-10.00\t\t-20.00");
    EXPECT_EQ(lines[4], q + "+x\t-10.00\t\t-20.00");
    EXPECT_EQ(lines[5], "1101\t-10.00\t\t-20.00");
}

// The spreadsheet export heads its columns the same way; its texts are cells of text already.
TEST(SavedHeadings, SpreadsheetHeadingsAreTheReports) {
    DataWindow dw;
    QString err;
    ASSERT_EQ(dw.create(QString::fromLatin1(kConEncabezados), &err), 1) << err.toStdString();
    dw.setItem(dw.insertRow(0), "cuenta", Value("=1+2"));
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xlsx");
    ASSERT_EQ(dw.saveAs(path, SaveAsType::XLSX, true), 1);
    const QByteArray sheet = tv::test::zipMember(path, "xl/worksheets/sheet1.xml");
    const QByteArray strings = tv::test::zipMember(path, "xl/sharedStrings.xml");
    // A cell's text can sit in the sheet itself or in the shared strings table, so both are
    // searched and the test does not depend on which one the writer uses.
    const QString all = QString::fromUtf8(sheet + strings);
    EXPECT_TRUE(all.contains("Cuenta contable")) << all.toStdString();
    EXPECT_TRUE(all.contains(">Debe<")) << all.toStdString();
    EXPECT_FALSE(all.contains(">cuenta<")) << all.toStdString();
    // A2 holds the text =1+2; an f element there would mean it had been stored as a formula to be
    // calculated.
    EXPECT_FALSE(tv::test::cellXml(sheet, "A2").contains("<f>"));
}

INSTANTIATE_TEST_SUITE_P(Formatos, SavedWithComputes,
                         ::testing::Values(TextOutput{"Texto", SaveAsType::Text},
                                           TextOutput{"Csv", SaveAsType::CSV},
                                           TextOutput{"Html", SaveAsType::HTMLTable},
                                           TextOutput{"Portapapeles", SaveAsType::Clipboard}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a single source row the sheet is three by three: headings in row 1, account 1101 in row 2
// and totals in row 3, with the year in column B and the total in column C.
TEST(SavedCrosstab, SpreadsheetCellsAreNumbers) {
    const auto d = crosstabByAccountAndYear();
    ASSERT_TRUE(d);
    DataStore ds;
    ASSERT_EQ(ds.setDefinition(d), 1);
    const long r = ds.insertRow(0);
    ds.setItem(r, "cuenta", Value("1101"));
    ds.setItem(r, "anio", Value(2024));
    ds.setItem(r, "monto", Value(*Decimal::parse("2000.25")));
    QTemporaryDir dir;
    const QString path = dir.filePath("x.xlsx");
    ASSERT_EQ(ds.saveAs(path, SaveAsType::XLSX, true), 1) << ds.lastError().toStdString();
    const QByteArray sheet = zipMember(path, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(cellXml(sheet, "B1").contains(">2024<"));
    EXPECT_TRUE(cellXml(sheet, "A3").contains(">Total<"));
    // The whole cell content is compared, so a preview text such as 2,000.25, or a number stored
    // as text, would fail.
    EXPECT_EQ(cellXml(sheet, "B2").toStdString(), "<v>2000.25</v>");
    EXPECT_EQ(cellXml(sheet, "C3").toStdString(), "<v>2000.25</v>"); // grand total
}

} // namespace
} // namespace rt
