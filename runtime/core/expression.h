#pragma once

#include <memory>
#include <string_view>

#include <QString>
#include <QStringList>

#include "runtime/core/value.h"

namespace rt {

// What an expression sees while it is evaluated: the rows of a data window (or of anything shaped
// like one). Rows and column numbers are 1-based. Names are resolved to ids once (at parse/bind
// time) so the per-row path never hashes text.
class ExpressionContext {
public:
    struct RowRange {
        long first = 0; // 0 = empty range
        long last = -1;
    };

    virtual ~ExpressionContext() = default;

    virtual long rowCount() const = 0;
    // Id (> 0) of the column or computed field `name` (case-insensitive), 0 when unknown.
    virtual int resolveName(const QString& name) const = 0;
    // Id of column number n (`#n`), 0 when there is no such column. The default takes ids equal
    // to column numbers.
    virtual int resolveColumnNumber(int n) const { return n; }
    // Value of the item `id` at `row`; a computed field evaluates its own expression here.
    virtual Value value(int id, long row) const = 0;
    // A text item read in place as UTF-8, without making a Value: len(), = and <> on a text
    // column then cost no allocation per row. False (the evaluator reads value()) when `id` is not
    // a stored text cell or the cell is null.
    virtual bool itemText(int id, long row, std::string_view* utf8) const;

    virtual bool isRowNew(long row) const;   // New or NewModified
    virtual bool isSelected(long row) const; // highlighted
    virtual long currentRow() const;         // 0 = none
    virtual long page(long row) const;       // default 1
    virtual long pageCount() const;          // default 1
    // The page count is not known yet (a preview still laying out pages as rows arrive):
    // pagecount() then answers "…", so a counter reads "de …" until it is known.
    virtual bool pageCountPending() const { return false; }
    // Rows of `for group level` holding `row`; level 0 = `for all` (default: every row).
    // An empty range (first 0) when there is no such group level.
    virtual RowRange groupRange(int level, long row) const;
    // Changes whenever rows, values or groups change. Non-zero lets aggregates be cached per
    // range while it stays the same (a filter over many rows then sums each group once).
    virtual quint64 dataVersion() const { return 0; }
};

namespace expr {
struct Node;
}

// A data-window expression parsed once into a tree and evaluated per row. Semantics:
// - numbers stay exact (integers, Decimal); double only when an operand is double;
// - null propagates through arithmetic, concatenation and functions; a comparison with null gives
//   null, which never holds (and/or/not use three-valued logic: false and null = false);
// - "=" on strings is exact (case-sensitive), names of columns and functions are not;
// - an aggregate with no `for` clause is `for all`.
class Expression {
public:
    // Deepest nesting the parser takes (parentheses, calls, signs, operators over operators);
    // beyond it the text is a syntax error. A flat chain of "or"/"and" terms is one level.
    static constexpr int kMaxNesting = 128;

    ~Expression();

    // Parses `text`. Names are kept as text and resolved on each evaluation (slow path, for
    // one-off Evaluate calls). nullptr on a syntax error, with a Spanish message naming the
    // position in `error`.
    static std::shared_ptr<const Expression> parse(const QString& text, QString* error = nullptr);
    // Parses and binds every name through `names` (resolveName / resolveColumnNumber); an unknown
    // column is an error as well. Use the bound form for filter, sort, find and per-row properties.
    static std::shared_ptr<const Expression>
    parse(const QString& text, const ExpressionContext& names, QString* error = nullptr);

    // Value at `row` (the row getrow() answers). A runtime fault (division by zero, a type that
    // does not fit, an unknown name in an unbound expression) gives null and, when asked, the
    // message in `error` (left untouched on success).
    Value evaluate(const ExpressionContext& ctx, long row, QString* error = nullptr) const;
    // True only when the value is a true boolean or a non-zero number: null, errors and anything
    // else do not hold (filter and find).
    bool holds(const ExpressionContext& ctx, long row, QString* error = nullptr) const;

    const QString& text() const { return text_; }
    // Column and computed-field names referenced (lower case, each once, in order of appearance);
    // `#n` references appear as "#n".
    const QStringList& names() const { return names_; }
    bool isAggregate() const { return aggregate_; }     // contains sum/max/min/count/avg
    bool usesRowStatus() const { return rowStatus_; }   // isrownew()
    bool usesSelection() const { return selection_; }   // isselected()
    bool usesCurrentRow() const { return currentRow_; } // currentrow()
    bool usesPage() const { return page_; }             // page(), pagecount()
    bool usesRowCount() const { return rowCount_; }     // rowcount()
    // The rows its totals read: the group levels of their `for group n`, 0 for `for all` (or
    // no `for`); each once, in order of appearance.
    const QList<int>& totalScopes() const { return scopes_; }

    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

private:
    Expression();

    QString text_;
    QStringList names_;
    bool aggregate_ = false;
    bool rowStatus_ = false;
    bool selection_ = false;
    bool currentRow_ = false;
    bool page_ = false;
    bool rowCount_ = false;
    QList<int> scopes_;
    std::unique_ptr<expr::Node> root_;

    friend class ExpressionParser;
};

// Escapes a value pasted inside a quoted literal of a Modify, Find or Filter string:
// ~ -> ~~, ' -> ~', " -> ~". The only place such escaping is done.
QString escapeForExpression(const QString& value);

} // namespace rt
