#pragma once

// Private to the expression language: the tree the parser builds and the evaluator walks.

#include <memory>
#include <vector>

#include <QString>

#include "runtime/core/expression.h"
#include "runtime/core/value.h"

namespace rt::expr {

enum class Op {
    Literal,
    Name,         // unbound column or computed-field name
    ColumnNumber, // unbound #n
    Item,         // bound: id resolved by the context
    Neg,
    Not,
    Add,
    Sub,
    Mul,
    Div,
    Pow,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    And,
    Or,
    Like,      // kids: value, pattern
    In,        // kids: value, list...
    Between,   // kids: value, low, high
    Call,      // fn + kids
    Case,      // kids[0] = subject; arms in `arms`; optional else in `elseBranch`
    Aggregate, // fn + kids[0]; level
};

enum class Fn {
    None,
    If,
    IsNull,
    IsRowNew,
    IsSelected,
    GetRow,
    CurrentRow,
    RowCount,
    Mod,
    Abs,
    Round,
    Truncate,
    Rgb,
    Page,
    PageCount,
    Trim,
    LeftTrim,
    RightTrim,
    Len,
    Left,
    Right,
    Mid,
    Pos,
    Upper,
    Lower,
    String,
    Number,
    Dec,
    Long,
    Integer,
    Real,
    Date,
    Year,
    Month,
    Day,
    Today,
    IsNumber,
    IsDate,
    Fill,
    Replace,
    Sum,
    Max,
    Min,
    Count,
    Avg,
};

struct CaseTest {
    enum Kind { Equal, Range, Compare } kind = Equal;
    Op compareOp = Op::Eq; // for "is <op> v"
    std::unique_ptr<struct Node> a;
    std::unique_ptr<struct Node> b; // upper bound of "a to b"
};

struct CaseArm {
    std::vector<CaseTest> tests;
    std::unique_ptr<struct Node> result;
};

struct AggregateCache {
    const ExpressionContext* ctx = nullptr;
    quint64 version = 0;
    long first = 0;
    long last = -1;
    Value value;
    QString error;
};

struct Node {
    Node() = default;
    // Takes the subtree apart with a list of its own: a tree of any height is freed without
    // recursion.
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Every direct child (operands, case tests and results, else branch); null ones are skipped.
    template <typename F> void forEachChild(F&& f) {
        for (auto& k : kids)
            if (k)
                f(k);
        for (auto& arm : arms) {
            for (auto& t : arm.tests) {
                if (t.a)
                    f(t.a);
                if (t.b)
                    f(t.b);
            }
            if (arm.result)
                f(arm.result);
        }
        if (elseBranch)
            f(elseBranch);
    }

    Op op = Op::Literal;
    Fn fn = Fn::None;
    bool negated = false; // not like / not in / not between
    int pos = 0;          // 1-based position in the text, for messages
    int id = 0;           // bound item id, or the column number of #n, or the group level
    Value literal;
    QString name; // lower case
    std::vector<std::unique_ptr<Node>> kids;
    std::vector<CaseArm> arms;
    std::unique_ptr<Node> elseBranch;
    bool cacheable = false; // aggregate whose argument depends only on the row it reads
    mutable AggregateCache cache;
    // A text literal as UTF-8, made on first use, for comparing with text cells in place;
    // `utf8Ok` false when the text has no exact UTF-8 form (a lone surrogate).
    mutable bool utf8Made = false;
    mutable bool utf8Ok = false;
    mutable QByteArray utf8;
};

} // namespace rt::expr
