#include <gtest/gtest.h>

#include "runtime/dw/datastore.h"
#include "tests/runtime/core/case_name.h"
#include "tests/runtime/dw/dw_support.h"

namespace rt {
namespace {

// Journal lines with debe 5.00, 1.50 and 6.00.
class ModifyExpressions : public ::testing::Test {
protected:
    void SetUp() override {
        test::useTestDataObjects();
        ASSERT_EQ(ds.setDataObject("d_prueba_lineas"), 1) << ds.lastError().toStdString();
        for (const char* debe : {"5.00", "1.50", "6.00"}) {
            const long r = ds.insertRow(0);
            ds.setItem(r, "debe", Value(*Decimal::parse(QString::fromLatin1(debe))));
            ds.setItem(r, "cuenta", Value(QStringLiteral("11%1").arg(r)));
        }
    }
    DataStore ds;
};

struct BadExpressionCase {
    const char* name;
    const char* statement;
    const char* mentions; // in the answer
    const char* request;  // answers the same before and after
};

class ModifyRefusesExpression : public ModifyExpressions,
                                public ::testing::WithParamInterface<BadExpressionCase> {};

// An expression that does not parse, or names no column, was taken without a word and the
// totals went blank. It is refused as any bad Modify is: the text says why, nothing changes.
TEST_P(ModifyRefusesExpression, AnswersTheErrorAndChangesNothing) {
    const BadExpressionCase& c = GetParam();
    const QString request = QString::fromUtf8(c.request);
    const QString before = ds.describe(request);
    const QString err = ds.modify(QStringLiteral("datawindow.color=255 ") +
                                  QString::fromUtf8(c.statement));
    EXPECT_TRUE(err.startsWith(QStringLiteral("Línea 1, columna "))) << err.toStdString();
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.mentions))) << err.toStdString();
    EXPECT_EQ(ds.describe(request), before);
    EXPECT_EQ(ds.describe("datawindow.color"), "16777215");
    EXPECT_EQ(ds.computeValue(0, 1).toString(), "12.50");
    EXPECT_EQ(ds.setFilter(""), 1);
    EXPECT_EQ(ds.filter(), 1);
    EXPECT_EQ(ds.rowCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Expresiones, ModifyRefusesExpression,
    ::testing::Values(
        BadExpressionCase{"TotalQueNoCierra", "suma_debe.expression='sum(debe for all'",
                          "suma_debe.expression", "suma_debe.expression"},
        BadExpressionCase{"TotalDeColumnaDesconocida",
                          "suma_debe.expression='sum(no_existe for all)'", "no_existe",
                          "suma_debe.expression"},
        BadExpressionCase{"ValidacionIncompleta", "correlativo.validation='correlativo >'",
                          "correlativo.validation", "correlativo.validation"},
        BadExpressionCase{"ValidacionDeColumnaDesconocida", "cuenta.validation='len(nada) > 0'",
                          "nada", "cuenta.validation"},
        BadExpressionCase{"PropiedadQueNoCierra", "cuenta.protect='1~tif(isrownew(),0'",
                          "cuenta.protect", "cuenta.protect"},
        BadExpressionCase{"PropiedadDeColumnaDesconocida",
                          "cuenta.visible='0 \t  if( trim(   nada)<>\"\",1,0)'", "nada",
                          "cuenta.visible"},
        BadExpressionCase{"FuncionDesconocida", "debe.color='0\tcolorete(debe)'", "colorete",
                          "debe.color"},
        BadExpressionCase{"FiltroIncompleto", "datawindow.table.filter='debe >'",
                          "datawindow.table.filter", "datawindow.table.filter"},
        BadExpressionCase{"OrdenPorColumnaDesconocida", "datawindow.table.sort='nada A'", "nada",
                          "datawindow.table.sort"},
        BadExpressionCase{"CreateDeTotalIncompleto",
                          "CREATE compute(band=summary name=c_mal expression=\"debe +\")",
                          "c_mal.expression", "datawindow.objects"}),
    CaseName());

// Filter and sort set through Modify were accepted and then ignored by Describe, filter() and
// sort().
TEST_F(ModifyExpressions, FilterAndSortSetByModifyAreHonoured) {
    ASSERT_EQ(ds.modify("datawindow.table.filter='debe > 2' datawindow.table.sort='debe D'"), "");
    EXPECT_EQ(ds.describe("datawindow.table.filter"), "debe > 2");
    EXPECT_EQ(ds.describe("datawindow.table.sort"), "debe D");
    ASSERT_EQ(ds.filter(), 1);
    ASSERT_EQ(ds.sort(), 1);
    EXPECT_EQ(test::column(ds, "debe"), QStringList({"6.00", "5.00"}));
    EXPECT_EQ(ds.filteredCount(), 1);
    // Cleared the same way, every row comes back.
    ASSERT_EQ(ds.modify("DataWindow.Table.Filter=''"), "");
    EXPECT_EQ(ds.describe("datawindow.table.filter"), "");
    ASSERT_EQ(ds.filter(), 1);
    EXPECT_EQ(ds.rowCount(), 3);
    // A computed field the same Modify creates can be named by its sort.
    ASSERT_EQ(ds.modify("CREATE compute(band=detail name=c_doble expression=\"debe * 2\") "
                        "datawindow.table.sort='c_doble A'"),
              "");
    ASSERT_EQ(ds.sort(), 1);
    EXPECT_EQ(test::column(ds, "debe"), QStringList({"1.50", "5.00", "6.00"}));
}

// A filter of 8,000 account terms joined by "or" crashed the process.
TEST_F(ModifyExpressions, FilterOfThousandsOfAccounts) {
    QStringList terms;
    for (int i = 0; i < 8000; ++i)
        terms << QStringLiteral("cuenta = '%1'").arg(i + 1000);
    terms << QStringLiteral("cuenta = '112'");
    ASSERT_EQ(ds.setFilter(terms.join(QStringLiteral(" or "))), 1) << ds.lastError().toStdString();
    ASSERT_EQ(ds.filter(), 1);
    EXPECT_EQ(test::column(ds, "cuenta"), QStringList({"112"}));
    EXPECT_EQ(ds.find(terms.join(QStringLiteral(" or ")), 1, 3), 1);
}

} // namespace
} // namespace rt
