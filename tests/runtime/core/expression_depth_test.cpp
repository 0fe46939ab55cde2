/*
 * Checks that very long or deeply nested expression texts either evaluate to the right value or
 * are refused with the nesting error. Each case builds its text by repetition, parses it bound to
 * a context whose column `x` equals the row number, and evaluates it at row 3. The parsed tree is
 * freed when the test body ends, so destruction is exercised for the accepted texts too.
 */
#include <gtest/gtest.h>

#include <QString>

#include "runtime/core/expression.h"
#include "tests/runtime/core/case_name.h"

namespace {

using rt::Expression;
using rt::ExpressionContext;
using rt::Value;

// Ten rows with one column `x` holding the row number.
class Numbers : public ExpressionContext {
public:
    long rowCount() const override { return 10; }
    int resolveName(const QString& name) const override {
        return name.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    }
    Value value(int id, long row) const override { return id == 1 ? Value(int(row)) : Value(); }
};

QString repeated(const QString& head, const QString& piece, int times, const QString& tail) {
    QString s = head;
    s.reserve(head.size() + piece.size() * times + tail.size());
    for (int i = 0; i < times; ++i)
        s += piece;
    return s + tail;
}

// "x = 1 or x = 2 or … or x = n": a flat chain of n terms.
QString chain(const char* op, int terms) {
    QString s;
    for (int i = 1; i <= terms; ++i) {
        if (i > 1)
            s += QLatin1Char(' ') + QLatin1String(op) + QLatin1Char(' ');
        // Row numbers are positive, so each term, such as `x <> -1`, is true at row 3, and an
        // `and` chain turns false only through a term added after it.
        s += QStringLiteral("x <> %1").arg(-i);
    }
    return s;
}

struct DepthCase {
    const char* name;
    QString text;
    const char* value; // "" when the text must be refused as too deep
};

class ExpressionDepth : public ::testing::TestWithParam<DepthCase> {};

// Chains and nesting of thousands of levels overflowed the stack in the parser, the evaluator
// or the tree's destructor. Flat chains work at any length; nesting beyond the limit is a syntax
// error; nothing crashes.
TEST_P(ExpressionDepth, ParsesEvaluatesAndFreesWithoutOverflow) {
    const DepthCase& c = GetParam();
    const Numbers ctx;
    QString err;
    auto e = Expression::parse(c.text, ctx, &err);
    if (*c.value == '\0') {
        ASSERT_EQ(e, nullptr);
        EXPECT_TRUE(err.startsWith(QStringLiteral("Error de sintaxis en la posición ")))
            << err.toStdString();
        // The limit is read from the class, so a new kMaxNesting needs no edit to the expected
        // message.
        EXPECT_TRUE(err.contains(QStringLiteral("anida más de %1 niveles")
                                     .arg(Expression::kMaxNesting)))
            << err.toStdString();
        return;
    }
    ASSERT_NE(e, nullptr) << err.toStdString();
    QString evalError;
    const Value v = e->evaluate(ctx, 3, &evalError);
    EXPECT_TRUE(evalError.isEmpty()) << evalError.toStdString();
    // The std::string on the left makes this a comparison of contents, not of pointers.
    EXPECT_EQ(v.toString().toStdString(), c.value);
}

const int kLimit = Expression::kMaxNesting;

// Flat `or` and `and` chains pass at 10000 terms, while 5000 chained `+`, `^` or `=` count as
// nesting and are refused. Unclosed parentheses must give the depth error as well, so the limit
// has to stop the parser before it looks for the closing ones. SumaCorta gives 3 + 100 = 103.
// OrQueDecideAlFinal puts 3000 false terms before `x = 3`.
INSTANTIATE_TEST_SUITE_P(
    Cadenas, ExpressionDepth,
    ::testing::Values(
        DepthCase{"OrDeDiezMilTerminos", chain("or", 10000), "true"},
        DepthCase{"AndDeDiezMilTerminos", chain("and", 10000), "true"},
        DepthCase{"OrQueDecideAlFinal",
                  chain("and", 3000).replace(QStringLiteral(" and "), QStringLiteral(" or "))
                          .replace(QStringLiteral("<>"), QStringLiteral("=")) +
                      QStringLiteral(" or x = 3"),
                  "true"},
        DepthCase{"AndQueFallaAlFinal", chain("and", 5000) + QStringLiteral(" and x = 4"), "false"},
        DepthCase{"ParentesisDentroDelLimite",
                  repeated("", "(", kLimit - 1, "x") + repeated("", ")", kLimit - 1, ""), "3"},
        DepthCase{"SeisMilParentesis", repeated("", "(", 6200, "x") + repeated("", ")", 6200, ""),
                  ""},
        DepthCase{"ParentesisSinCerrar", repeated("", "(", 6200, "x"), ""},
        DepthCase{"LlamadasAnidadas", repeated("", "abs(", 5000, "x") + repeated("", ")", 5000, ""),
                  ""},
        DepthCase{"NotEncadenados", repeated("", "not ", 5000, "x = 3"), ""},
        DepthCase{"SignosEncadenados", repeated("", "- ", 5000, "x"), ""},
        DepthCase{"PotenciasEncadenadas", repeated("x", " ^ 1", 5000, ""), ""},
        DepthCase{"SumaCorta", repeated("x", " + 1", 100, ""), "103"},
        DepthCase{"SumaDeCincoMil", repeated("x", " + 1", 5000, ""), ""},
        DepthCase{"ComparacionesEncadenadas", repeated("x", " = true", 5000, ""), ""}),
    CaseName());

} // namespace
