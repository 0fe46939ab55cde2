#include <gtest/gtest.h>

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
        test::fill(ds, {{1, "1101", "1234.50"}, {2, "Caja, \"chica\"", "-0.05"}});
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
              "2,\"Caja, \"\"chica\"\"\",-0.05,,\r\n");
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
    EXPECT_TRUE(read("a.html").contains("<td>Caja, &quot;chica&quot;</td>")); // escaped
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
