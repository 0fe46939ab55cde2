/*
 * Checks how YAML text becomes a data object definition and how a bad definition is refused. The
 * library tests register the test search path first and then ask DataObjectLibrary::load for a
 * definition by name, while the table of bad definitions and the readme example hand their bytes
 * straight to DataObject::fromYaml with a name of their own. On both routes a null result means
 * failure and the reason is left in the error string.
 */
#include <gtest/gtest.h>

#include "runtime/dw/dataobject.h"
#include "tests/runtime/dw/dw_support.h"
#include "tests/support/rutas.h"

namespace rt {
namespace {

TEST(DataObjectLoad, ReadsEveryPartOfADefinition) {
    test::useTestDataObjects();
    QString err;
    // The name is in mixed case here and in lower case at the end of the test, and both spellings
    // must reach the same object.
    auto d = DataObjectLibrary::load("D_Prueba_Lineas", &err);
    ASSERT_TRUE(d) << err.toStdString();
    EXPECT_EQ(d->columns.size(), 8u);
    // This vector counts from 0, so columns[1] is cuenta, the column that "#2" names further down.
    EXPECT_EQ(d->columns[1].type.text(), "char(20)");
    EXPECT_EQ(d->columns[3].type.text(), "decimal(2)");
    EXPECT_EQ(d->arguments.size(), 1u);
    EXPECT_EQ(d->updateTable, "prueba_lineas");
    EXPECT_EQ(d->whereKind, WhereKind::KeyAndModified);
    EXPECT_TRUE(d->columns[0].key);
    EXPECT_TRUE(d->columns[7].updatable);
    EXPECT_EQ(d->computes.size(), 1u);
    EXPECT_EQ(d->bandHeights.value("detail"), 18);
    // The index is used without a check, so the definition must keep an object called estado.
    const DwObject& estado = d->objects[size_t(d->objectIndex("estado"))];
    EXPECT_EQ(estado.props.value("edit.style"), "checkbox"); // implied by checkbox.*
    EXPECT_EQ(estado.props.value("checkbox.on"), "S");
    EXPECT_EQ(d->objects[size_t(d->objectIndex("#2"))].name, "cuenta");
    // The same definition is shared, not read again.
    EXPECT_EQ(DataObjectLibrary::load("d_prueba_lineas").get(), d.get());
}

TEST(DataObjectLoad, UnknownNameIsAClearError) {
    test::useTestDataObjects();
    QString err;
    EXPECT_FALSE(DataObjectLibrary::load("d_no_existe", &err));
    EXPECT_TRUE(err.contains("d_no_existe")) << err.toStdString();
    // A name with path parts must give null as well, just like an unknown name.
    EXPECT_FALSE(DataObjectLibrary::load("../etc/passwd", &err));
}

struct BadDefinition {
    const char* name;
    const char* yaml;
    // Line the message must report, counted from 1 in the YAML text. In the first case "key: [b]"
    // is the fifth line.
    int line;
    const char* mentions;
};

class DataObjectRejects : public ::testing::TestWithParam<BadDefinition> {};

TEST_P(DataObjectRejects, NamesObjectAndLine) {
    const BadDefinition& c = GetParam();
    QString err;
    auto d = DataObject::fromYaml(QByteArray(c.yaml), "d_mala", &err);
    ASSERT_FALSE(d);
    // The message must start with the name passed to fromYaml and the line, as in "d_mala, línea
    // 5:" for the first case.
    EXPECT_TRUE(err.startsWith(QStringLiteral("d_mala, línea %1:").arg(c.line)))
        << err.toStdString();
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.mentions))) << err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Definiciones, DataObjectRejects,
    ::testing::Values(
        BadDefinition{"UnknownUpdateColumn",
                      "columns:\n  - {name: a, type: long}\nupdate:\n  table: t\n  key: [b]\n", 5,
                      "«b»"},
        BadDefinition{"BadComputeExpression",
                      "columns:\n  - {name: a, type: long}\nobjects:\n"
                      "  - {type: compute, name: c, expression: \"a +* 2\"}\n",
                      4, "c"},
        BadDefinition{"ComputeOnUnknownColumn",
                      "columns:\n  - {name: a, type: long}\nobjects:\n"
                      "  - {type: compute, name: c, expression: \"sum(zz for all)\"}\n",
                      4, "c"},
        BadDefinition{"UnknownType", "columns:\n  - {name: a, type: varchar(3)}\n", 2,
                      "varchar(3)"},
        BadDefinition{"UnknownProperty", "columns:\n  - {name: a, type: long, colour: 3}\n", 2,
                      "colour"},
        BadDefinition{"InitialNotADate",
                      "columns:\n  - name: f\n    type: date\n    initial: mañana\n", 2, "f"},
        BadDefinition{"BadPropertyExpression",
                      "columns:\n  - {name: a, type: long}\n  - name: b\n    type: long\n"
                      "    protect: \"0\\tif(a = , 1, 0)\"\n",
                      3, "b.protect"},
        BadDefinition{"UnknownBand",
                      "columns:\n  - {name: a, type: long}\nobjects:\n"
                      "  - {type: text, name: t, band: trailer.1}\n",
                      4, "trailer.1"},
        BadDefinition{"UnknownKey", "columns:\n  - {name: a, type: long}\ncolumnas: []\n", 3,
                      "columnas"},
        BadDefinition{"SortOnUnknownColumn", "columns:\n  - {name: a, type: long}\nsort: \"b A\"\n",
                      3, "sort"},
        BadDefinition{"YamlSyntax", "columns:\n  - {name: a, type: long\n", 3, "d_mala"},
        BadDefinition{"KeyOutsideUpdate", "columns:\n  - {name: a, type: long, key: yes}\n", 2,
                      "update"},
        BadDefinition{"DuplicateColumn",
                      "columns:\n  - {name: a, type: long}\n  - {name: A, type: long}\n", 3,
                      "«A»"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rt

namespace rt {
namespace {

// The example of the format reference must stay a valid definition.
TEST(DataObjectLoad, ReadmeExampleLoads) {
    QFile f(test_support::sourceDir() + QStringLiteral("/runtime/dw/README.md"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The 8 is the length of the opening fence: three backticks, "yaml" and the newline. It moves
    // start to the first character of the example.
    const int start = text.indexOf("```yaml\n") + 8;
    // The search begins at start, since from 0 it would find the opening fence again.
    const int end = text.indexOf("```", start);
    QString err;
    auto d = DataObject::fromYaml(text.mid(start, end - start).toUtf8(), "d_usuarios", &err);
    ASSERT_TRUE(d) << err.toStdString();
    EXPECT_EQ(d->objects[size_t(d->objectIndex("nivel"))].props.value("edit.style"), "ddlb");
    EXPECT_EQ(d->props.value("print.documentname"), "Usuarios");
}

} // namespace
} // namespace rt
