#pragma once
// Private to runtime/dw: the expression context over a store's rows and shared helpers.

#include <memory>
#include <vector>

#include <QElapsedTimer>
#include <QTimer>

#include "runtime/core/expression.h"
#include "runtime/db/pending_fetch.h"
#include "runtime/db/statement.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/dwcell.h"

namespace rt {

struct PartsRead;
class LookupFill;

// A retrieval whose rows are still arriving: its open cursor on the store's transaction, how
// the result's columns map onto the store's, and the timer of its next slice.
struct DataStore::Fetch : PendingFetch {
    Fetch(DataStore& store, Transaction& transaction);
    ~Fetch() override;
    void readRest() override { ds.finishFetch(); }
    void transactionGone() override;

    DataStore& ds;
    Transaction* trans;
    Statement st;
    QString sql;
    std::vector<int> map; // result column -> store column (-1 none)
    size_t before = 0;    // rows there were before this read (a retrieve that appends)
    long count = 0;       // rows this read brought
    bool reading = false; // inside a slice: nothing reads the rest meanwhile
    bool registered = false;
    QTimer timer;
    QElapsedTimer since;              // from the statement's open
    std::unique_ptr<PartsRead> parts; // a read in parts: `st` is only prepared then
    std::vector<LookupFill> lookups;  // of a read in one statement (each part has its own)
};

// What expressions see of a data store: the rows of one buffer view (the primary buffer, or
// during a filter every row of primary and filter), columns by name or number, then computed
// fields after the columns.
class DataStoreContext : public ExpressionContext {
public:
    explicit DataStoreContext(DataStore& ds) : ds_(ds) {}

    long rowCount() const override;
    int resolveName(const QString& name) const override;
    int resolveColumnNumber(int n) const override;
    Value value(int id, long row) const override;
    bool itemText(int id, long row, std::string_view* utf8) const override;
    bool isRowNew(long row) const override;
    bool isSelected(long row) const override;
    long currentRow() const override;
    long page(long row) const override;
    long pageCount() const override;
    bool pageCountPending() const override;
    RowRange groupRange(int level, long row) const override;
    quint64 dataVersion() const override;

    // Rows seen: nullptr = the primary buffer.
    void setView(const std::vector<uint32_t>* view) { view_ = view; }
    const std::vector<uint32_t>& view() const;
    uint32_t idAt(long row) const { return view()[size_t(row - 1)]; }

private:
    DataStore& ds_;
    const std::vector<uint32_t>* view_ = nullptr;
    mutable int depth_ = 0; // computed fields referring to each other
};

// A Find or Filter made only of "column op literal" terms joined by "and", tested on the stored
// cells; compile() is false for any other shape (the evaluator then runs).
class FastPredicate {
public:
    FastPredicate();
    ~FastPredicate();
    bool compile(const QString& expr, const DataStore& ds);
    bool holds(const RowStore& rs, uint32_t id) const;

private:
    struct Term;
    std::vector<Term> terms_;
};

class CrosstabLayout;

// The computed fields a save or a clipboard copy writes after the data columns: those of the
// detail band the preview shows, as indices in DataObject::computes.
std::vector<int> exportedComputes(const DataObject& d);
// A crosstab's lines as the preview shows them, tab separated, one a line.
QString crosstabText(const CrosstabLayout& layout, bool headings);

// Orders two values of the same kind (nulls first, text for display: compareForDisplay); used by
// sort on expressions and the crosstab's lines and columns.
int compareValues(const Value& a, const Value& b);

// Splits "a A, if(x,1,2) D" at top-level commas.
QStringList splitTopLevel(const QString& text, QChar sep);

} // namespace rt
