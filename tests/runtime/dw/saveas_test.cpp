#include <gtest/gtest.h>
#include <zip.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "runtime/dw/datastore.h"
#include "tests/runtime/dw/dw_support.h"

namespace rt {
namespace {

class SaveAs : public ::testing::Test {
protected:
    void SetUp() override {
        test::useTestDataObjects();
        ASSERT_EQ(ds.setDataObject("d_prueba_externo"), 1);
        test::fill(ds, {{1, "1101", "1234.50"}, {2, "Caja, \"ch\"", "-0.05"}});
        ds.setItem(1, "fecha", Value(QDate(2024, 3, 9)));
        ds.setItem(1, "codigo", Value(QString::fromUtf8("ñ\nb")));
        ASSERT_TRUE(dir.isValid());
    }
    QByteArray read(const QString& name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    DataStore ds;
    QTemporaryDir dir;
};

TEST_F(SaveAs, CsvQuotesAsRfc4180) {
    ASSERT_EQ(ds.saveAs(dir.filePath("a.csv"), SaveAsType::CSV, true), 1);
    EXPECT_EQ(QString::fromUtf8(read("a.csv")).toStdString(),
              "nivel,cuenta,valor,fecha,codigo\r\n"
              "1,1101,1234.50,09/03/2024,\"ñ\nb\"\r\n"
              "2,\"Caja, \"\"ch\"\"\",-0.05,,\r\n");
    ASSERT_EQ(ds.saveAs(dir.filePath("b.csv"), SaveAsType::CSV, false), 1);
    EXPECT_TRUE(read("b.csv").startsWith("1,1101,"));
}

TEST_F(SaveAs, TextIsTabSeparated) {
    ds.setItem(1, "cuenta", Value("a\tb"));
    ASSERT_EQ(ds.saveAs(dir.filePath("a.txt"), SaveAsType::Text, false), 1);
    // A tab inside a value must not shift the columns after it.
    EXPECT_EQ(read("a.txt").split('\n').first().split('\t').size(), 5);
}

TEST_F(SaveAs, XlsxAndHtmlAreWritten) {
    ASSERT_EQ(ds.saveAs(dir.filePath("a.xlsx"), SaveAsType::XLSX, true), 1);
    EXPECT_TRUE(read("a.xlsx").startsWith("PK")); // a zip container
    ASSERT_EQ(ds.saveAs(dir.filePath("a.html"), SaveAsType::HTMLTable, true), 1);
    EXPECT_TRUE(read("a.html").contains("<td>1101</td>"));
    EXPECT_TRUE(read("a.html").contains("<td>Caja, &quot;ch&quot;</td>")); // escaped
}

TEST_F(SaveAs, UnwrittenFormatsAndBadPathsFail) {
    EXPECT_EQ(ds.saveAs(dir.filePath("a.sylk"), SaveAsType::SYLK, true), -1);
    EXPECT_EQ(ds.saveAs(dir.filePath("no/existe/a.csv"), SaveAsType::CSV, true), -1);
    EXPECT_FALSE(QFile::exists(dir.filePath("a.sylk")));
}

struct Ext {
    const char* name;
    int type;
    const char* ext;
};
class FileTypeExtension : public ::testing::TestWithParam<Ext> {};
TEST_P(FileTypeExtension, AsTheEnumerationNumbersThem) {
    EXPECT_EQ(DataStore::extensionForFileType(GetParam().type).toStdString(), GetParam().ext);
}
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

// One member of a zip container (an XLSX file is one); "" when it is not there.
QByteArray zipMember(const QString& path, const char* name) {
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!z)
        return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, name, 0)) {
            out.resize(qsizetype(st.size));
            if (zip_fread(f, out.data(), st.size) != zip_int64_t(st.size))
                out.clear();
            zip_fclose(f);
        }
    }
    zip_close(z);
    return out;
}

// The XML of one cell of a sheet ("A2"), "" when it was not written.
QString cellXml(const QByteArray& sheet, const char* ref) {
    const QRegularExpression cell(
        QStringLiteral("<c r=\"%1\"[^>]*>(.*?)</c>").arg(QLatin1String(ref)),
        QRegularExpression::DotMatchesEverythingOption);
    return cell.match(QString::fromUtf8(sheet)).captured(1);
}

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
    void amount(const char* text) {
        ds.setItem(ds.insertRow(0), "importe", Value(*Decimal::parse(QString::fromLatin1(text))));
    }
    DataStore ds;
    QTemporaryDir dir;
};

// Written through double, 90071992547409.93 became ...09.94; a text over a cell's limit was
// dropped while saveAs answered 1.
TEST_F(SaveAsXlsx, NumbersStayExactAndLongTextIsCutWithANote) {
    amount("1234567890123.45");     // 15 significant digits: a number
    amount("90071992547409.93");    // 16: exact text
    amount("92233720368547758.07"); // 19: exact text
    ds.setItem(1, "nota", Value(QString(40000, QLatin1Char('x'))));
    const QString path = dir.filePath("a.xlsx");
    ASSERT_EQ(ds.saveAs(path, SaveAsType::XLSX, true), 1) << ds.lastError().toStdString();

    const QByteArray sheet = zipMember(path, "xl/worksheets/sheet1.xml");
    ASSERT_FALSE(sheet.isEmpty());
    const QRegularExpression number(QStringLiteral("^<v>([^<]+)</v>$"));
    const auto v = number.match(cellXml(sheet, "A2"));
    ASSERT_TRUE(v.hasMatch()) << cellXml(sheet, "A2").toStdString();
    EXPECT_EQ(v.captured(1).toDouble(), 1234567890123.45);
    EXPECT_TRUE(cellXml(sheet, "A3").contains(">90071992547409.93<"))
        << cellXml(sheet, "A3").toStdString();
    EXPECT_TRUE(cellXml(sheet, "A4").contains(">92233720368547758.07<"));
    const QRegularExpression text(QStringLiteral("<t[^>]*>([^<]*)</t>"));
    const QString cut = text.match(cellXml(sheet, "B2")).captured(1);
    EXPECT_EQ(cut.size(), 32767);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026)));

    // What was changed is said: to the caller and in the file.
    const QStringList notes = ds.saveAsNotes();
    ASSERT_EQ(notes.size(), 3) << notes.join('\n').toStdString();
    EXPECT_TRUE(notes[0].startsWith(QStringLiteral("Fila 1, columna «nota»")));
    EXPECT_TRUE(notes[1].startsWith(QStringLiteral("Fila 2, columna «importe»")));
    EXPECT_TRUE(notes[1].contains("90071992547409.93"));
    const QString noteSheet = QString::fromUtf8(zipMember(path, "xl/worksheets/sheet2.xml"));
    for (const QString& n : notes)
        EXPECT_TRUE(noteSheet.contains(n.toHtmlEscaped())) << n.toStdString();
    EXPECT_TRUE(QString::fromUtf8(zipMember(path, "xl/workbook.xml")).contains("Notas"));

    // Nothing to change: no notes, no notes sheet.
    ds.reset();
    amount("0.10");
    ASSERT_EQ(ds.saveAs(path, SaveAsType::XLSX, true), 1);
    EXPECT_TRUE(ds.saveAsNotes().isEmpty());
    EXPECT_TRUE(zipMember(path, "xl/worksheets/sheet2.xml").isEmpty());
}

} // namespace
} // namespace rt
