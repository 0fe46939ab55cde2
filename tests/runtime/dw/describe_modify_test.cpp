/*
 * Checks the two text interfaces of a DataStore: describe reads properties and modify changes
 * them, with describe used afterwards to see the effect. The tables cover plain requests, accepted
 * statements and refused ones, and the last two tests evaluate properties that hold expressions,
 * row by row, through objectProperty. describe answers "!" for an object or property it cannot
 * resolve, and modify answers a text only when it refuses. SetUp binds a new store for each case,
 * so no change made by one case reaches the next.
 */
#include <gtest/gtest.h>

#include "runtime/dw/datastore.h"
#include "tests/runtime/dw/dw_support.h"

namespace rt {
namespace {

// The store has a definition but no rows, so the tables below are answered from the definition
// alone.
class DescribeModify : public ::testing::Test {
protected:
    void SetUp() override {
        test::useTestDataObjects();
        ASSERT_EQ(ds.setDataObject("d_prueba_lineas"), 1) << ds.lastError().toStdString();
    }
    DataStore ds;
};

// A request may hold several paths separated by a space; the answers then come back in the same
// order, joined by newlines.
struct DescribeCase {
    const char* name;
    const char* request;
    const char* answer;
};

class DescribeAnswers : public DescribeModify,
                        public ::testing::WithParamInterface<DescribeCase> {};

TEST_P(DescribeAnswers, AsThePlatformAnswers) {
    EXPECT_EQ(ds.describe(QString::fromUtf8(GetParam().request)).toStdString(),
              std::string(GetParam().answer));
}

// Three answers need telling apart: "!" for something that does not exist, "?" for a known
// property that has not been set (NoValidation), and an empty text for a blank tag. Objects lists
// the columns in order and then the other objects, so "#6" is fecha. A line has x2 but no x. In
// EvaluateQuoted each ~' is a quote inside the quoted argument, so the expression is 'a' + "b" and
// gives ab.
INSTANTIATE_TEST_SUITE_P(
    Rutas, DescribeAnswers,
    ::testing::Values(DescribeCase{"DwColor", "datawindow.color", "16777215"},
                      DescribeCase{"DwColorAnyCase", "DataWindow.Color", "16777215"},
                      DescribeCase{"ColumnCount", "datawindow.column.count", "8"},
                      DescribeCase{
                          "Objects", "datawindow.objects",
                          "id_linea\tcuenta\tdescripcion\tdebe\thaber\tfecha\tcorrelativo\testado\t"
                          "t_cuenta\tsuma_debe\tl_inferior"},
                      DescribeCase{"DetailHeight", "datawindow.detail.height", "18"},
                      DescribeCase{"PreviewZoom", "DataWindow.Print.preview.zoom", "100"},
                      DescribeCase{"ColType", "cuenta.ColType", "char(20)"},
                      DescribeCase{"ColTypeDecimal", "debe.coltype", "decimal(2)"},
                      DescribeCase{"ColTypeByNumber", "#6.coltype", "date"},
                      DescribeCase{"ComputeColType", "suma_debe.coltype", "decimal(2)"},
                      DescribeCase{"TextHasNoColType", "t_cuenta.coltype", "!"},
                      DescribeCase{"UnknownObject", "no_existe.x", "!"},
                      DescribeCase{"UnknownProperty", "cuenta.sabor", "!"},
                      DescribeCase{"LineHasNoX", "l_inferior.x", "!"},
                      DescribeCase{"LineX2", "l_inferior.x2", "500"},
                      DescribeCase{"TextX", "t_cuenta.x", "10"},
                      DescribeCase{"ProtectDefault", "cuenta.protect", "0"},
                      DescribeCase{"Band", "t_cuenta.band", "header"},
                      DescribeCase{"Type", "suma_debe.Type", "compute"},
                      DescribeCase{"TagEmpty", "cuenta.tag", ""},
                      DescribeCase{"Format", "debe.format", "#,##0.00"},
                      DescribeCase{"EditMask", "cuenta.editmask.mask", "####-##"},
                      DescribeCase{"NoValidation", "cuenta.validation", "?"},
                      DescribeCase{"Password", "cuenta.edit.password", "no"},
                      DescribeCase{"TwoAtOnce", "cuenta.x t_cuenta.text", "0\nCuenta"},
                      DescribeCase{"EvaluateQuoted", "Evaluate('~'a~' + \"b\"', 0)", "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ModifyCase {
    const char* name;
    const char* statement;
    const char* request; // Describe afterwards
    const char* answer;
};

class ModifyApplies : public DescribeModify, public ::testing::WithParamInterface<ModifyCase> {};

TEST_P(ModifyApplies, ThenDescribeSeesIt) {
    // This check is fatal because, after a refused statement, describe would only show the old
    // value.
    ASSERT_EQ(ds.modify(QString::fromUtf8(GetParam().statement)).toStdString(), "");
    EXPECT_EQ(ds.describe(QString::fromUtf8(GetParam().request)).toStdString(),
              std::string(GetParam().answer));
}

// Statements may be separated by spaces or tabs. RequiredAnySpelling writes through
// dropdownlistbox.required and reads through edit.required, so both paths must reach one property,
// and the value keeps its capital. ExpressionKeptExactly wants the spaces around the tab
// preserved, since describe must return the text as it was given. In Escapes, ~' and ~" lose the
// tilde and become plain quotes.
INSTANTIATE_TEST_SUITE_P(
    Formas, ModifyApplies,
    ::testing::Values(
        ModifyCase{"Unquoted", "datawindow.color=13816530", "datawindow.color", "13816530"},
        ModifyCase{"Quoted", "datawindow.color='8437888'", "datawindow.color", "8437888"},
        ModifyCase{"ByNumber", "#3.protect=1", "descripcion.protect", "1"},
        ModifyCase{"DoubleQuoted", "t_cuenta.text=\"Sept. 2024\"", "t_cuenta.text", "Sept. 2024"},
        ModifyCase{"Escapes", "t_cuenta.text='O~'Brien ~\"x~\"'", "t_cuenta.text", "O'Brien \"x\""},
        ModifyCase{"ExpressionKeptExactly", "cuenta.protect='1 \t if(isrownew(),0,1)'",
                   "cuenta.protect", "1 \t if(isrownew(),0,1)"},
        ModifyCase{"SeveralStatements",
                   "t_cuenta.font.Weight='700'  t_cuenta.color='0'\tcuenta.border=5",
                   "t_cuenta.font.weight cuenta.border", "700\n5"},
        ModifyCase{"RequiredAnySpelling", "cuenta.dropdownlistbox.required='Yes'",
                   "cuenta.edit.required", "Yes"},
        ModifyCase{"Values", "estado.values='Activo\tS/Inactivo\tN'", "estado.values",
                   "Activo\tS/Inactivo\tN"},
        ModifyCase{"PrintPreview", "DataWindow.Print.Preview=yes", "datawindow.print.preview",
                   "yes"},
        ModifyCase{"Geometry", "t_cuenta.x=0 t_cuenta.width='250'", "t_cuenta.x t_cuenta.width",
                   "0\n250"},
        ModifyCase{"Password", "cuenta.edit.password='yes'", "cuenta.edit.password", "yes"}),
    [](const auto& info) { return std::string(info.param.name); });

// A statement that must be refused, with a fragment that the error text must contain.
struct ModifyError {
    const char* name;
    const char* statement;
    const char* mentions;
};

class ModifyRejects : public DescribeModify, public ::testing::WithParamInterface<ModifyError> {};

// A failing Modify answers a text, changes nothing (not even its earlier statements) and never
// throws.
TEST_P(ModifyRejects, WithTextAndNoChange) {
    const QString before = ds.describe("datawindow.color");
    // A valid colour change goes in front of each bad statement. If statements were applied one by
    // one, the colour would be 255 afterwards.
    const QString err = ds.modify(QStringLiteral("datawindow.color=255 ") +
                                  QString::fromUtf8(GetParam().statement));
    EXPECT_TRUE(err.startsWith("Línea 1, columna")) << err.toStdString();
    EXPECT_TRUE(err.contains(QString::fromUtf8(GetParam().mentions))) << err.toStdString();
    EXPECT_EQ(ds.describe("datawindow.color"), before);
}

// In QuoteInsideTitle the second quote closes the value after "Libro ", so mayor is left as stray
// text and is what the error mentions. BadInitial shows that an initial value is checked against
// the column type when it is set, not when a row is inserted. ReadOnly uses coltype, which
// describe answers but modify may not change.
INSTANTIATE_TEST_SUITE_P(
    ErroresDeModify, ModifyRejects,
    ::testing::Values(ModifyError{"UnknownObject", "nivel_x.protect=1", "nivel_x"},
                      ModifyError{"UnknownProperty", "cuenta.sabor=1", "cuenta.sabor"},
                      ModifyError{"MissingEquals", "cuenta.protect 1", "«=»"},
                      ModifyError{"UnclosedQuote", "cuenta.protect='1", "comilla"},
                      ModifyError{"QuoteInsideTitle",
                                  "DataWindow.Print.DocumentName='Libro 'mayor''", "mayor"},
                      ModifyError{"BadInitial", "fecha.initial='mañana'", "fecha"},
                      ModifyError{"ReadOnly", "cuenta.coltype='long'", "coltype"},
                      ModifyError{"BadCreate", "CREATE line(band=detail x1=\"0\")", "name"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DescribeModify, PropertyExpressionsFollowRowStatus) {
    ds.insertRow(0);
    // Such a property holds a default, a tab and an expression. When a row is asked for, the
    // expression decides.
    ASSERT_EQ(ds.modify("cuenta.protect='1\t if(isrownew(),0,1)' "
                        "debe.background.color=\"1\t if(isrownew(), rgb(255,255,0), 16777215)\""),
              "");
    EXPECT_EQ(ds.objectProperty("cuenta", "protect", 1), "0");
    // rgb puts red in the lowest byte, so rgb(255,255,0) is 255 + 255 * 256 = 65535.
    EXPECT_EQ(ds.objectProperty("debe", "background.color", 1), "65535");
    // Setting an item makes the row NewModified, the state from which resetUpdate leads to
    // NotModified.
    ds.setItem(1, "cuenta", Value("1101"));
    ds.resetUpdate();
    // After ResetUpdate the filled row is no longer new: the field turns protected.
    EXPECT_EQ(ds.objectProperty("cuenta", "protect", 1), "1");
    EXPECT_EQ(ds.objectProperty("debe", "background.color", 1), "16777215");
    // A broken expression is refused; the property keeps its value.
    EXPECT_NE(ds.modify("cuenta.visible='0 \t  if( trim(   nada)<>\"\",1,0)'"), "");
    // nada is not a column, so the expression was refused as soon as it was given, before being
    // evaluated for a row.
    EXPECT_EQ(ds.objectProperty("cuenta", "visible", 1), "1");
    // Expressions over data see the row they are evaluated for.
    ds.insertRow(0);
    ds.setItem(2, "haber", Value(5));
    ASSERT_EQ(ds.modify("debe.protect='0\tif (isnull(haber) or haber = 0,0,1)'"), "");
    // haber was never set to a nonzero value in row 1, so the condition holds and gives 0. Row 2
    // has 5 and gives 1.
    EXPECT_EQ(ds.objectProperty("debe", "protect", 1), "0");
    EXPECT_EQ(ds.objectProperty("debe", "protect", 2), "1");
}

TEST_F(DescribeModify, CreateAndDestroyObjects) {
    // With four rows the last one is also even, so both conditions of the line's visible
    // expression can be tested apart.
    for (int i = 0; i < 4; ++i)
        ds.insertRow(0);
    ds.selectRow(2, true);
    const QString rr = QStringLiteral(
        "CREATE roundrectangle(band=detail ellipseheight=\"36\" ellipsewidth=\"41\" "
        "name=rr_marcador  x=\"0\" y=\"4\" height=\"60\" width=\"3000\" "
        "visible=\"1\t\tif(IsSelected(),1,0)\" brush.hatch=\"7\" "
        "brush.color=\"255\"\tpen.style=\"0\""
        "\tpen.width=\"5\" pen.color=\"255\" background.mode=\"2\" background.color=\"0\")");
    // Attributes may come in any order and be separated by several spaces or a tab, as in this
    // text.
    ASSERT_EQ(ds.modify(rr), "");
    const QString line = QStringLiteral(
        "CREATE line(band=detail  name=l_linea_indicadora  x1=\"0\" x2=\"2000\" y1=\"70\" "
        "y2=\"70\" "
        "visible=\"1\t\tif( GetRow()<>RowCount() and  Mod(GetRow(),2) = 0 ,1,0)\"\tpen.style=\"0\" "
        "pen.width=\"5\" pen.color=\"0 \t case( Mod(  GetRow()  * 3, 7 )+ 1  when 1 then rgb( 102 "
        ", "
        "204 , 204 ) else rgb(0,0,255))\"  background.mode=\"1\"  background.color=\"0\")");
    ASSERT_EQ(ds.modify(line), "");
    EXPECT_EQ(ds.describe("rr_marcador.width"), "3000");
    EXPECT_EQ(ds.describe("l_linea_indicadora.x2"), "2000");
    EXPECT_EQ(ds.describe("rr_marcador.type"), "roundrectangle");
    EXPECT_EQ(ds.objectProperty("rr_marcador", "visible", 2), "1");
    EXPECT_EQ(ds.objectProperty("rr_marcador", "visible", 1), "0");
    // GetRow() inside an expression is the row being evaluated, not the current row, which this
    // test never moves. Row 2 is even and not the last, so the line shows; row 3 is odd.
    EXPECT_EQ(ds.objectProperty("l_linea_indicadora", "visible", 2), "1");
    EXPECT_EQ(ds.objectProperty("l_linea_indicadora", "visible", 3), "0");
    EXPECT_EQ(ds.objectProperty("l_linea_indicadora", "visible", 4), "0"); // the last row
    // For row 2, Mod(2 * 3, 7) + 1 is 7, not 1, so the else branch applies: rgb(0,0,255) = 255 *
    // 65536 = 16711680.
    EXPECT_EQ(ds.objectProperty("l_linea_indicadora", "pen.color", 2), "16711680");
    EXPECT_EQ(ds.modify("destroy rr_marcador"), "");
    // A destroyed object answers like one that never existed.
    EXPECT_EQ(ds.describe("rr_marcador.width"), "!");
    EXPECT_EQ(ds.modify("destroy rr_marcador"), ""); // already gone: fine
    EXPECT_TRUE(ds.describe("datawindow.objects").endsWith("l_linea_indicadora"));
}

} // namespace
} // namespace rt
