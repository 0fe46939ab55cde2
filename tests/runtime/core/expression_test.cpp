/*
 * Exercises the expression language through parse, evaluate and holds, from operators and nulls to
 * totals, error messages, escaping and caching. FakeRows supplies a small fixed table;
 * parameterised tests feed it one text per case, and plain tests cover dependencies, page counts
 * and cached totals. Parsing without a context leaves names to be looked up at evaluation, while
 * parsing with one resolves them at once, so several tests run both ways. Many expected values
 * come from the rows in the FakeRows constructor, so changing a cell there changes answers across
 * the suites.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QString>

#include "runtime/core/convert.h"
#include "runtime/core/decimal.h"
#include "runtime/core/expression.h"
#include "runtime/core/value.h"

namespace {

using rt::Decimal;
using rt::Expression;
using rt::ExpressionContext;
using rt::Value;

// Dereferences the parse result directly, so it takes only literals that parse as a Decimal.
Decimal dec(const char* s) {
    return *Decimal::parse(QString::fromLatin1(s));
}

// Five rows in three groups of `grupo` (A: 1-2, B: 3-4, C: 5); row 2 is new, row 3 selected,
// row 4 current.
class FakeRows : public ExpressionContext {
public:
    FakeRows() {
        // Column ids are 1-based positions in this list: `monto` is 3 and `grupo` is 8. Keep
        // `grupo` last, because groupRange finds it by that place. Row 3 has a null `monto` and
        // row 5 an integer one, so totals meet both nulls and mixed numeric types; the amounts add
        // up to 10.50 + 5.25 + 4 + 1 = 20.75.
        columns_ = {"ano_fiscal", "nombre", "monto", "nulo",
                    "texto_nulo", "fecha",  "cell7", "grupo"};
        // The nulls carry a type, so null arithmetic (`nulo + 1`) and null concatenation
        // (`texto_nulo + 'x'`) can be tested apart.
        const Value nullDec = Value::null(Value::Type::Decimal);
        const Value nullStr = Value::null(Value::Type::String);
        const QDate f(2024, 3, 15);
        rows_ = {
            {Value(2020), Value("O'Brien"), Value(dec("10.50")), nullDec, nullStr, Value(f),
             Value("  abc "), Value("A")},
            {Value(2021), Value("Ana"), Value(dec("5.25")), nullDec, nullStr, Value(f), Value(""),
             Value("A")},
            {Value(2019), Value("Luis"), nullDec, nullDec, nullStr, Value(f), Value(" "),
             Value("B")},
            {Value(2022), Value("Eva"), Value(dec("4")), nullDec, nullStr, Value(f), Value("x"),
             Value("B")},
            {Value(2023), Value("Raúl"), Value(1), nullDec, nullStr, Value(f), Value("y"),
             Value("C")},
        };
    }

    long rowCount() const override { return long(rows_.size()); }
    // Gives the 1-based id that value() takes; 0 means there is no such column, which a bound
    // parse reports as an error.
    int resolveName(const QString& name) const override {
        for (int i = 0; i < columns_.size(); ++i)
            if (columns_[i].compare(name, Qt::CaseInsensitive) == 0)
                return i + 1;
        return 0;
    }
    int resolveColumnNumber(int n) const override { return n >= 1 && n <= columns_.size() ? n : 0; }
    Value value(int id, long row) const override {
        // Counted before the range check, so calls outside the table count too. groupRange looks
        // at rows_ directly and leaves the counter alone.
        ++reads;
        if (row < 1 || row > rowCount() || id < 1 || id > columns_.size())
            return Value();
        return rows_[row - 1][id - 1];
    }
    bool isRowNew(long row) const override { return row == 2; }
    bool isSelected(long row) const override { return row == 3; }
    long currentRow() const override { return 4; }
    // Level 0 is the whole table and level 1 the run of neighbouring rows with the same `grupo`.
    // Other levels, and rows outside the table at level 1, get a default RowRange; the
    // missing_group_level case relies on that to provoke its fault.
    RowRange groupRange(int level, long row) const override {
        if (level == 0)
            return {1, rowCount()};
        if (level != 1 || row < 1 || row > rowCount())
            return {};
        const int g = columns_.size() - 1;
        // Grows outwards while the neighbour shares the row's group. For row 3 (B), row 2 is A, so
        // first stays 3, and row 4 is B, so last moves to 4: the range is {3, 4}. Since rows_ is
        // 0-based, rows_[first - 2] is the row before first and rows_[last] the row after last.
        long first = row, last = row;
        while (first > 1 && rows_[first - 2][g] == rows_[row - 1][g])
            --first;
        while (last < rowCount() && rows_[last][g] == rows_[row - 1][g])
            ++last;
        return {first, last};
    }
    quint64 dataVersion() const override { return version; }

    // Takes a 1-based row and column id, both of which must exist. Version 0 stands for
    // unversioned data and stays 0 after a change, so a test that wants caching must set a nonzero
    // version first.
    void set(long row, int id, const Value& v) {
        rows_[row - 1][id - 1] = v;
        if (version)
            ++version;
    }

    // Mutable because value() is const and still has to count its calls.
    mutable long reads = 0;
    quint64 version = 0;

private:
    QStringList columns_;
    std::vector<std::vector<Value>> rows_;
};

// Null is tested before the type, so that a null Boolean such as the result of `nulo = 1` reads as
// "null" and not as "false".
QString render(const Value& v) {
    if (v.isNull())
        return QStringLiteral("null");
    if (v.type() == Value::Type::Boolean)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toString();
}

// `name` becomes part of the gtest name, so it must be unique within its suite and use only
// letters, digits and underscores. `row` is the 1-based row the text is evaluated at.
struct Case {
    const char* name;
    const char* text;
    long row;
    const char* expected;
};

// gtest finds this overload through the argument's namespace and prints the expression when a case
// fails, rather than the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.text;
}

class ExpressionValue : public ::testing::TestWithParam<Case> {};

// The same answer from the unbound (names resolved per call) and the bound tree.
TEST_P(ExpressionValue, Evaluates) {
    const Case& c = GetParam();
    FakeRows ctx;
    QString error;
    // The texts are decoded as UTF-8 because some hold letters such as ñ.
    const auto unbound = Expression::parse(QString::fromUtf8(c.text), &error);
    ASSERT_TRUE(unbound) << error.toStdString();
    const auto bound = Expression::parse(QString::fromUtf8(c.text), ctx, &error);
    ASSERT_TRUE(bound) << error.toStdString();
    // One error string per tree, so a failure shows which of the two reported a fault.
    QString e1, e2;
    EXPECT_EQ(render(unbound->evaluate(ctx, c.row, &e1)).toStdString(), c.expected);
    EXPECT_EQ(render(bound->evaluate(ctx, c.row, &e2)).toStdString(), c.expected);
    EXPECT_TRUE(e1.isEmpty()) << e1.toStdString();
    EXPECT_TRUE(e2.isEmpty()) << e2.toStdString();
}

// Several cases tell two readings apart. `2 ^ 3 ^ 2` is 2 ^ 9 = 512, where grouping from the left
// would give 64. `1 = 1 or 1 = 2 and 1 = 2` is true only if `and` binds tighter. `1 / 3 * 3` stays
// just below 1 because the third is cut to a finite decimal. 9007199254740993 has no exact double
// and would round to the 9007199254740992 it is compared with, so the comparison must not go
// through double.
INSTANTIATE_TEST_SUITE_P(
    Operators, ExpressionValue,
    ::testing::Values(Case{"mul_before_add", "1 + 2 * 3", 1, "7"},
                      Case{"parentheses", "(1 + 2) * 3", 1, "9"},
                      Case{"unary_minus", "-2 + 5 - -1", 1, "4"},
                      Case{"power_right_assoc", "2 ^ 3 ^ 2", 1, "512"},
                      Case{"decimal_exact", "0.1 + 0.2 = 0.3", 1, "true"},
                      Case{"decimal_keeps_scale", "monto * 2", 1, "21.00"},
                      Case{"integer_division_is_exact", "7 / 2", 1, "3.5"},
                      Case{"third_stays_decimal", "1 / 3 * 3 < 1", 1, "true"},
                      Case{"double_only_with_double", "1.5e0 + 1", 1, "2.5"},
                      Case{"and_before_or", "1 = 1 or 1 = 2 and 1 = 2", 1, "true"},
                      Case{"not_before_and", "not 1 = 2 and 2 = 2", 1, "true"},
                      Case{"ne_and_le", "2 <> 3 and 3 <= 3 and 4 >= 5", 1, "false"},
                      Case{"concatenation", "'a' + \"b\" + nombre", 2, "abAna"},
                      Case{"string_eq_is_exact", "'abc' = 'ABC'", 1, "false"},
                      Case{"string_order", "'abc' < 'abd'", 1, "true"},
                      // CHAR values come padded: trailing blanks do not count, as in SQL.
                      Case{"string_trailing_blanks_equal", "'ab  ' = 'ab'", 1, "true"},
                      Case{"string_trailing_blanks_order", "'ab' < 'ab  '", 1, "false"},
                      Case{"string_leading_blanks_count", "' ab' = 'ab'", 1, "false"},
                      Case{"decimal_against_double_exact", "9007199254740993 > 9007199254740992e0",
                           1, "true"},
                      Case{"decimal_equals_double_shown", "0.1 = 1e-1", 1, "true"},
                      Case{"names_case_insensitive", "ANO_Fiscal = 2020", 1, "true"},
                      Case{"functions_case_insensitive", "IF(ISNULL(nulo), 1, 2)", 1, "1"},
                      Case{"column_number", "#1 + 1", 1, "2021"},
                      Case{"tab_and_newlines_as_blanks", "\t1 +\n 2", 1, "3"}),
    [](const auto& info) { return std::string(info.param.name); });

// Null follows three-valued logic: it spreads through arithmetic, comparison and `not`, but `null
// and false` is false and `null or true` is true, because the known side settles the answer. An
// `if` whose condition is null takes the else branch. Even `texto_nulo = ''` gives null, so isnull
// is the way to test for it.
INSTANTIATE_TEST_SUITE_P(
    Nulls, ExpressionValue,
    ::testing::Values(Case{"arithmetic", "nulo + 1", 1, "null"},
                      Case{"concatenation", "texto_nulo + 'x'", 1, "null"},
                      Case{"comparison_is_null", "nulo = 1", 1, "null"},
                      Case{"not_of_null_is_null", "not (nulo = 1)", 1, "null"},
                      Case{"null_and_false", "nulo = 1 and 1 = 2", 1, "false"},
                      Case{"null_or_true", "nulo = 1 or 1 = 1", 1, "true"},
                      Case{"if_null_condition_takes_else", "if(nulo > 0, 'a', 'b')", 1, "b"},
                      Case{"isnull", "isnull(nulo) and not isnull(monto)", 1, "true"},
                      Case{"function_argument", "len(texto_nulo)", 1, "null"},
                      Case{"null_is_not_empty", "texto_nulo = ''", 1, "null"}),
    [](const auto& info) { return std::string(info.param.name); });

// Inside a quoted text the tilde escapes the next character. `'a~tb~r~n~~'` has length 6: a, tab,
// b, carriage return, line feed and one tilde. The other kind of quote needs no escape. Dates and
// numbers compared with text are matched by value, so `ano_fiscal = '2020'` holds in row 1.
INSTANTIATE_TEST_SUITE_P(
    Literals, ExpressionValue,
    ::testing::Values(Case{"tilde_single_quote", "nombre = 'O~'Brien'", 1, "true"},
                      Case{"tilde_double_quote", "\"say ~\"hi~\"\"", 1, "say \"hi\""},
                      Case{"other_quote_inside", "\"O'Brien\" = nombre", 1, "true"},
                      Case{"tilde_controls", "len('a~tb~r~n~~')", 1, "6"},
                      Case{"tilde_tilde", "'~~' + 'x'", 1, "~x"},
                      Case{"date_literal", "fecha = 2024-03-15", 1, "true"},
                      Case{"date_against_text", "fecha > '01/03/2024'", 1, "true"},
                      Case{"number_against_text", "ano_fiscal = '2020'", 1, "true"},
                      Case{"booleans", "true and not false", 1, "true"}),
    [](const auto& info) { return std::string(info.param.name); });

// In like_one_char_and_quote, `_` takes the O, `~'` the quote and `%` the "rie" of O'Brien. The
// lower bound of `between` is included, since 10.50 equals 10.5. In case_colour, row 3 gives
// mod(9, 7) + 1 = 3, which picks 255. A `case` without a match or an `else` gives null, and so
// does `in` on a null value.
INSTANTIATE_TEST_SUITE_P(
    Predicates, ExpressionValue,
    ::testing::Values(
        Case{"like_prefix", "nombre like 'O%'", 1, "true"},
        Case{"like_one_char_and_quote", "nombre like '_~'B%n'", 1, "true"},
        Case{"like_is_whole_text", "'abc' like 'a_'", 1, "false"},
        Case{"not_like", "nombre not like '%x%'", 1, "true"},
        Case{"not_in_spaced", " ano_fiscal not in (2019 , 2021)", 1, "true"},
        Case{"not_in_hit", " ano_fiscal not in (2019 , 2021)", 2, "false"},
        Case{"in_strings", "grupo in ('B', 'C')", 3, "true"},
        Case{"in_null_value", "nulo in (1, 2)", 1, "null"},
        Case{"between_inclusive", "monto between 10.5 and 11", 1, "true"},
        Case{"not_between", "5 not between 1 and 10", 1, "false"},
        Case{"case_list", "case(ano_fiscal when 2019 then 'a' when 2020, 2021 then 'b' else 'c')",
             2, "b"},
        Case{"case_else", "case(ano_fiscal when 1 then 'a' else 'c')", 1, "c"},
        Case{"case_range_and_is", "case(3 when 1 to 2 then 'x' when is > 2 then 'y')", 1, "y"},
        Case{"case_no_match_no_else", "case(9 when 1 then 'x')", 1, "null"},
        Case{"case_colour",
             "case( Mod(  GetRow()  * 3, 7 )+ 1  when 1 then rgb( 102 , 204 , 204 ) when 3 then "
             "255 else 0)",
             3, "255"}),
    [](const auto& info) { return std::string(info.param.name); });

// The sign of `mod` follows the dividend: 1 + (-1) * 10 = -9. round moves halves away from zero,
// while truncate cuts towards it. rgb puts red in the lowest byte, so grey 210 is 210 + 210 * 256
// + 210 * 65536 = 13816530. pos counts from the start of the text even when the search begins
// later, hence 6. FakeRows does not override the page methods, so page_default adds the inherited
// 1 and 1.
INSTANTIATE_TEST_SUITE_P(
    Functions, ExpressionValue,
    ::testing::Values(
        Case{"mod", "mod(7, 3) + mod(-7, 3) * 10", 1, "-9"},
        Case{"mod_decimal", "mod(7.5, 2)", 1, "1.5"},
        Case{"round_half_away", "round(2.345, 2)", 1, "2.35"},
        Case{"round_negative_half_away", "round(-2.345, 2)", 1, "-2.35"},
        Case{"truncate", "truncate(-2.349, 2)", 1, "-2.34"},
        Case{"abs", "abs(-3) + abs(monto)", 1, "13.50"},
        Case{"rgb_grey", "rgb(210,210,210)", 1, "13816530"},
        Case{"rgb_red", "rgb(255, 0, 0)", 1, "255"},
        Case{"trim_blanks_only", "'[' + trim(cell7) + ']'", 1, "[abc]"},
        Case{"trim_in_if", "if( trim(   cell7)<>\"\",1,0)", 3, "0"},
        Case{"mid", "mid('abcdef', 2, 3) + mid('abcdef', 5)", 1, "bcdef"},
        Case{"pos_from", "pos('abcabc', 'c', 4)", 1, "6"},
        Case{"left_right", "left('abc', 2) + right('abc', 1)", 1, "abc"},
        Case{"upper_lower", "upper('ñu') + lower('AB')", 1, "ÑUab"},
        Case{"string_mask", "string(1234.5, '#,##0.00')", 1, "1,234.50"},
        Case{"string_date", "string(fecha, 'dd/mm/yyyy')", 1, "15/03/2024"},
        Case{"number", "number('12.5') + 1", 1, "13.5"},
        Case{"date_parts", "year(fecha) * 10000 + month(fecha) * 100 + day(fecha)", 1, "20240315"},
        Case{"date_from_text", "month(date('31/01/2024'))", 1, "1"},
        Case{"getrow", "getrow()", 3, "3"}, Case{"rowcount", "RowCount()", 1, "5"},
        Case{"isrownew", "isrownew()", 2, "true"},
        Case{"isselected", "if(IsSelected(),1,0)", 3, "1"},
        Case{"currentrow", "currentrow()", 1, "4"},
        Case{"page_default", "page() + pagecount()", 1, "2"},
        Case{"line_indicator", "if( GetRow()<>RowCount() and  Mod(GetRow(),2) = 0 ,1,0)", 4, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Totals skip nulls: group B holds null and 4, so its sum is 4 and its count 1, and the average of
// group A is 15.75 / 2 = 7.875. With no values at all, sum and count give 0 but max gives null.
// The row matters only for picking the group; sum_all in row 3 still covers the five rows. In the
// last case row 4 is 4 / 4 * 100 = 100.
INSTANTIATE_TEST_SUITE_P(
    Aggregates, ExpressionValue,
    ::testing::Values(Case{"sum_all", "sum(monto for all)", 3, "20.75"},
                      Case{"sum_default_is_all", "sum(monto)", 1, "20.75"},
                      Case{"sum_group_first", "sum(monto for group 1)", 2, "15.75"},
                      Case{"sum_group_skips_null", "sum(monto for group 1)", 3, "4"},
                      Case{"count_group", "count(monto for group 1)", 3, "1"},
                      Case{"max_all", "max(monto)", 5, "10.50"},
                      Case{"min_all", "min(monto for all)", 1, "1"},
                      Case{"max_strings", "max(nombre)", 1, "Raúl"},
                      Case{"avg_group", "avg(monto for group 1)", 1, "7.875"},
                      Case{"sum_of_nothing_is_zero", "sum(nulo)", 1, "0"},
                      Case{"count_of_nothing", "count(nulo)", 1, "0"},
                      Case{"max_of_nothing", "max(nulo)", 1, "null"},
                      Case{"sum_of_expression", "sum(if(grupo = 'A', monto, 0))", 5, "15.75"},
                      Case{"aggregate_in_arithmetic", "monto / sum(monto for group 1) * 100", 4,
                           "100"}),
    [](const auto& info) { return std::string(info.param.name); });

// A case passes when `message` appears anywhere in the error, so it holds just the telling part: a
// position, a name or a piece of the wording.
struct BadCase {
    const char* name;
    const char* text;
    const char* message; // part of the error text
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.text;
}

class ExpressionSyntaxError : public ::testing::TestWithParam<BadCase> {};

// Syntax errors must not depend on the context, so both forms of parse have to refuse the text
// with the same message.
TEST_P(ExpressionSyntaxError, IsReportedWithPosition) {
    const BadCase& c = GetParam();
    FakeRows ctx;
    QString error;
    EXPECT_FALSE(Expression::parse(QString::fromUtf8(c.text), &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
    QString boundError;
    EXPECT_FALSE(Expression::parse(QString::fromUtf8(c.text), ctx, &boundError));
    EXPECT_EQ(boundError, error);
}

// Positions are 1-based. In `nombre = 'O'Brien'` the second quote closes the text at 12, so the
// error falls on the B at 13. In `(1 + 2`, six characters long, position 7 is just past the end,
// where the parenthesis was expected. Impossible dates and numbers too large for a double are
// refused here, at parse time, not when evaluated.
INSTANTIATE_TEST_SUITE_P(
    Syntax, ExpressionSyntaxError,
    ::testing::Values(BadCase{"unclosed_paren", "(1 + 2", "posición 7"},
                      BadCase{"unescaped_quote", "nombre = 'O'Brien'", "posición 13"},
                      BadCase{"unclosed_string", "nombre = 'abc", "no se cierra"},
                      BadCase{"unknown_function", "foo(1)", "función desconocida «foo»"},
                      BadCase{"wrong_arity", "mid('a')", "«mid» espera 2 o 3"},
                      BadCase{"empty", "   ", "vacía"},
                      BadCase{"dangling_operator", "1 +", "terminó la expresión"},
                      BadCase{"in_without_list", "ano_fiscal in 2019", "«(»"},
                      BadCase{"in_unclosed_list", "ano_fiscal in (2019, 2020", "«,» o «)»"},
                      BadCase{"nested_aggregate", "sum(max(monto))", "dentro de otro total"},
                      BadCase{"bad_character", "monto ? 1", "posición 7"},
                      BadCase{"group_without_number", "sum(monto for group x)", "número del grupo"},
                      BadCase{"between_without_and", "monto between 1 or 2", "«and»"},
                      BadCase{"case_without_when", "case(monto else 1)", "«when»"},
                      BadCase{"two_values", "monto 1", "sobra «1»"},
                      BadCase{"impossible_date", "fecha = 2024-02-30", "«2024-02-30» no existe"},
                      BadCase{"keyword_as_value", "monto = and", "se esperaba un valor"},
                      BadCase{"literal_beyond_double", "monto < 1e400", "«1e400» es demasiado"}),
    [](const auto& info) { return std::string(info.param.name); });

// Binding reports the lower-case form of the name with the place where it starts: `No_Existe`
// begins at character 15. Column numbers are checked as well, and #99 is beyond the eight columns
// of FakeRows.
TEST(ExpressionBind, UnknownColumnIsAnErrorWhenBound) {
    FakeRows ctx;
    QString error;
    EXPECT_FALSE(Expression::parse(QStringLiteral("monto > 0 and No_Existe = 1"), ctx, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("«no_existe»"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("posición 15"))) << error.toStdString();
    EXPECT_FALSE(Expression::parse(QStringLiteral("#99 = 1"), ctx, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("#99"))) << error.toStdString();

    // Unbound, the same name fails when evaluated and never holds.
    const auto e = Expression::parse(QStringLiteral("no_existe = 1 or 1 = 1"));
    // `1 = 1` does not rescue the expression: unlike a null operand, an unknown name is a fault,
    // and a fault makes the whole condition fail.
    ASSERT_TRUE(e);
    QString evalError;
    EXPECT_FALSE(e->holds(ctx, 1, &evalError));
    EXPECT_TRUE(evalError.contains(QStringLiteral("no_existe")));
}

// names() lists each column once, in order of first use and in lower case, so `Monto` and the
// later `monto` give one entry; a column given by number keeps its `#2` form. Status, selection
// and totals are reported by separate flags.
TEST(ExpressionBind, ReportsWhatItDependsOn) {
    const auto e = Expression::parse(QStringLiteral("if(IsRowNew(), Monto, #2) + sum(monto)"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->names(), (QStringList{"monto", "#2"}));
    EXPECT_TRUE(e->usesRowStatus());
    EXPECT_TRUE(e->isAggregate());
    EXPECT_FALSE(e->usesSelection());
    const auto plain = Expression::parse(QStringLiteral("if(isselected(), 1, 0)"));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->usesSelection());
    EXPECT_FALSE(plain->isAggregate());
}

// What a preview must wait for before it shows a row: the rows each total reads.
TEST(ExpressionBind, SaysWhichRowsItsTotalsRead) {
    // This local struct hides the outer Case inside the test. `scopes` holds group levels, with 0
    // for the whole table.
    struct Case {
        const char* text;
        QList<int> scopes;
        bool rowCount;
    };
    // Levels come in order of first use and without repeats, so two totals over group 1 give {1}.
    // A total with no `for` counts as level 0. rowcount() reads no total, so it sets only its own
    // flag.
    for (const Case& c : {Case{"monto * 2", {}, false},
                          Case{"sum(monto for group 2) + max(monto for all)", {2, 0}, false},
                          Case{"count(monto) / sum(monto for group 1)", {0, 1}, false},
                          Case{"sum(monto for group 1) - sum(nulo for group 1)", {1}, false},
                          Case{"if(getrow() = rowcount(), 1, 0)", {}, true}}) {
        const auto e = Expression::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(e) << c.text;
        EXPECT_EQ(e->totalScopes(), c.scopes) << c.text;
        EXPECT_EQ(e->usesRowCount(), c.rowCount) << c.text;
    }
}

// A page counter drawn before the count is known reads "de …", never a wrong number.
TEST(ExpressionBind, PendingPageCountReadsAsAnEllipsis) {
    // The count is already 3 while pending, so a result that used it too early would show up as
    // "de 3". page() is not overridden and stays at 1.
    struct Pending : FakeRows {
        long pageCount() const override { return 3; }
        bool pageCountPending() const override { return pending; }
        bool pending = true;
    } ctx;
    const auto e = Expression::parse(
        QStringLiteral("'Página ' + string(page()) + ' de ' + string(pagecount())"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->evaluate(ctx, 1).toString(), QStringLiteral("Página 1 de …"));
    const auto last = Expression::parse(QStringLiteral("if(page() = pagecount(), 'fin', 'sigue')"));
    ASSERT_TRUE(last);
    // While the count is pending, no page may be taken for the last one; the test does not fix
    // what the expression gives instead.
    EXPECT_NE(last->evaluate(ctx, 1).toString(), QStringLiteral("fin"));
    ctx.pending = false;
    // The same tree is evaluated again, so the pending answer must not have been kept inside it.
    EXPECT_EQ(e->evaluate(ctx, 1).toString(), QStringLiteral("Página 1 de 3"));
}

struct FaultCase {
    const char* name;
    const char* text;
    const char* message;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.text;
}

class ExpressionFault : public ::testing::TestWithParam<FaultCase> {};

// Faults while evaluating give null plus a message, and never hold in a filter or find.
TEST_P(ExpressionFault, GivesNullAndMessage) {
    // evaluate and holds run on the same tree with separate error strings, so holds has to report
    // the fault itself.
    const FaultCase& c = GetParam();
    FakeRows ctx;
    QString error;
    const auto e = Expression::parse(QString::fromUtf8(c.text), ctx, &error);
    ASSERT_TRUE(e) << error.toStdString();
    EXPECT_TRUE(e->evaluate(ctx, 1, &error).isNull());
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
    QString holdsError;
    EXPECT_FALSE(e->holds(ctx, 1, &holdsError));
    EXPECT_FALSE(holdsError.isEmpty());
}

// In row 1 `ano_fiscal - 2020` is 0, and the true `1 = 1` after the `or` must not hide the
// division. Rounding the long integer to tens takes its ending from 727 up to 730, which no longer
// fits. The double cases pass the largest double, about 1.8e308: the products and quotient reach
// 1e309 and 1e318, and the sum reaches -2e308. Text that is not a number is a fault when compared
// with one, not merely unequal.
INSTANTIATE_TEST_SUITE_P(
    Runtime, ExpressionFault,
    ::testing::Values(FaultCase{"division_by_zero", "1 / (ano_fiscal - 2020) = 1 or 1 = 1", "cero"},
                      FaultCase{"mod_by_zero", "mod(5, 0) = 1", "cero"},
                      FaultCase{"text_is_not_a_number", "nombre > 1", "no es número"},
                      FaultCase{"text_plus_number", "nombre + 1 = 'x'", "No se puede operar"},
                      FaultCase{"text_as_condition", "if(nombre, 1, 0) = 1", "condición"},
                      FaultCase{"missing_group_level", "sum(monto for group 2) > 0", "grupo 2"},
                      FaultCase{"round_overflows",
                                "round(170141183460469231731687303715884105727, -1) > 0",
                                "no cabe"},
                      // A double past its range is a fault, as the literal 1e400 already is.
                      FaultCase{"double_product_beyond_range", "1e308 * 10 > 0", "no cabe"},
                      FaultCase{"double_sum_beyond_range", "-1e308 - 1e308 < 0", "no cabe"},
                      FaultCase{"double_quotient_beyond_range", "1e308 / 1e-10 > 0", "no cabe"}),
    [](const auto& info) { return std::string(info.param.name); });

// `argument` and `value` must describe the same value, since one goes through the expression and
// the other straight to the conversion functions that supply the expected result.
struct WidthCase {
    const char* name;
    const char* argument; // as written in the expression
    Value value;          // the same value handed to the script functions
};

void PrintTo(const WidthCase& c, std::ostream* os) {
    *os << c.argument;
}

class ExpressionIntegerWidth : public ::testing::TestWithParam<WidthCase> {};

// long() and integer() in an expression answer what the script functions Long() and Integer()
// answer for the same value: truncated, and 0 beyond their width.
TEST_P(ExpressionIntegerWidth, AnswersAsTheScriptFunctions) {
    const WidthCase& c = GetParam();
    FakeRows ctx;
    // Wraps the argument in a call such as `long(40000)`. It uses EXPECT because gtest's ASSERT
    // macros need a function returning void; a failed parse therefore falls back to an empty
    // Value.
    const auto eval = [&](const char* fn) {
        QString error;
        const auto e = Expression::parse(
            QStringLiteral("%1(%2)").arg(fn, QString::fromUtf8(c.argument)), ctx, &error);
        EXPECT_TRUE(e) << error.toStdString();
        return e ? e->evaluate(ctx, 1, &error) : Value();
    };
    const Value asLong = eval("long");
    const Value asInteger = eval("integer");
    EXPECT_EQ(asLong, rt::toLongValue(c.value)) << render(asLong).toStdString();
    // The type is checked apart from the value, so the right number in a different integer type
    // still fails.
    EXPECT_EQ(asLong.type(), Value::Type::Int32);
    EXPECT_EQ(asInteger, rt::toIntegerValue(c.value)) << render(asInteger).toStdString();
    EXPECT_EQ(asInteger.type(), Value::Type::Int16);
}

// The cases sit on both sides of each width. 40000 fits long but not integer, where it gives 0,
// and 3000000000 fits neither. 32768.5 is cut to 32768, one past the largest integer, while -32768
// is the smallest that still fits.
INSTANTIATE_TEST_SUITE_P(
    Anchura, ExpressionIntegerWidth,
    ::testing::Values(WidthCase{"LongMaximo", "2147483647", Value(2147483647)},
                      WidthCase{"PasadoDeLong", "3000000000", Value(3000000000LL)},
                      WidthCase{"PasadoDeInteger", "40000", Value(40000)},
                      WidthCase{"IntegerMinimo", "-32768", Value(-32768)},
                      WidthCase{"DecimalTruncado", "-2.7", Value(dec("-2.7"))},
                      WidthCase{"DecimalPasadoDeInteger", "32768.5", Value(dec("32768.5"))},
                      WidthCase{"RealGrande", "1e10", Value(1e10)},
                      WidthCase{"TextoConComas", "'20,450'", Value("20,450")},
                      WidthCase{"TextoPasadoDeLong", "'3000000000'", Value("3000000000")},
                      WidthCase{"TextoQueNoEsNumero", "'abc'", Value("abc")}),
    [](const auto& info) { return std::string(info.param.name); });

// A null argument must stay null and not turn into 0, the answer for a number beyond the width.
TEST(ExpressionIntegerWidth, NullStaysNull) {
    FakeRows ctx;
    QString error;
    const auto e = Expression::parse(QStringLiteral("isnull(long(nulo)) and isnull(integer(nulo))"),
                                     ctx, &error);
    ASSERT_TRUE(e) << error.toStdString();
    EXPECT_TRUE(e->holds(ctx, 1, &error)) << error.toStdString();
}

// A null condition does not hold, and neither does its negation, so both `nulo = 1` and `not (nulo
// = 1)` are false here. `monto` alone holds because row 1 has 10.50, which is not zero.
TEST(ExpressionHolds, OnlyTrueOrNonZeroHolds) {
    FakeRows ctx;
    auto holds = [&](const char* t) {
        return Expression::parse(QString::fromUtf8(t))->holds(ctx, 1);
    };
    EXPECT_TRUE(holds("1"));
    EXPECT_TRUE(holds("monto"));
    EXPECT_FALSE(holds("0"));
    EXPECT_FALSE(holds("nulo = 1"));
    EXPECT_FALSE(holds("not (nulo = 1)"));
    EXPECT_TRUE(holds(" ISNULL(nulo)"));
    EXPECT_FALSE(holds(" not ISNULL(nulo)"));
}

// Escaping a value and wrapping it in either kind of quote must give back the same value. `a~tb`
// is four characters with a real tilde, so it must not come back with a tab in it.
TEST(ExpressionEscape, PastedValuesRoundTrip) {
    FakeRows ctx;
    for (const QString& v : {QStringLiteral("O'Brien"), QStringLiteral("dice \"sí\""),
                             QStringLiteral("~'"), QStringLiteral("a~tb"), QStringLiteral("")}) {
        for (const QChar q : {QChar(u'\''), QChar(u'"')}) {
            const QString text = q + rt::escapeForExpression(v) + q;
            QString error;
            const auto e = Expression::parse(text, &error);
            ASSERT_TRUE(e) << text.toStdString() << ": " << error.toStdString();
            EXPECT_EQ(e->evaluate(ctx, 1).toString(), v) << text.toStdString();
        }
    }
    // Both kinds of quote and the tilde itself get a tilde in front, whichever quote will surround
    // the text: the final ~" becomes ~~~".
    EXPECT_EQ(rt::escapeForExpression(QStringLiteral("O'B~\"")), QStringLiteral("O~'B~~~\""));
}

// A total in a per-row expression is worked out once per group while the data stays the same,
// and again after it changes.
TEST(ExpressionAggregate, CachedPerRangeUntilDataChanges) {
    FakeRows ctx;
    // Must be nonzero before the first evaluation, or the totals would be worked out anew for each
    // row.
    ctx.version = 1;
    const auto e = Expression::parse(QStringLiteral("monto = max(monto for group 1)"), ctx);
    ASSERT_TRUE(e);
    int hits = 0;
    for (long r = 1; r <= ctx.rowCount(); ++r)
        hits += e->holds(ctx, r) ? 1 : 0;
    EXPECT_EQ(hits, 3);          // rows 1, 4 and 5
    // Without the cache the totals alone would read 2 + 2 + 2 + 2 + 1 = 9 cells, making 14 with
    // the five rows' own reads, so the limit of 10 fails if a group is read twice.
    EXPECT_LE(ctx.reads, 5 + 5); // each row once for itself, each group's rows once
    // Raises the maximum of group A from 10.50 to 20 and moves the version on, so row 1 stops
    // matching and row 2 starts.
    ctx.set(2, 3, Value(dec("20")));
    EXPECT_FALSE(e->holds(ctx, 1));
    EXPECT_TRUE(e->holds(ctx, 2));

    // Without a data version nothing is cached: a change is always seen.
    FakeRows plain;
    const auto s = Expression::parse(QStringLiteral("sum(monto)"), plain);
    EXPECT_EQ(s->evaluate(plain, 1).toString(), QStringLiteral("20.75"));
    // The version stays 0 here, so a total cached under it would still give 20.75 instead of 20.75
    // - 1 + 2 = 21.75.
    plain.set(5, 3, Value(2));
    EXPECT_EQ(s->evaluate(plain, 1).toString(), QStringLiteral("21.75"));
}

} // namespace
