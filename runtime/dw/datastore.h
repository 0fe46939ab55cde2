#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QList>
#include <QObject>
#include <QString>

#include "runtime/core/value.h"
#include "runtime/db/db_status.h"
#include "runtime/dw/dataobject.h"

class QElapsedTimer;

namespace rt {

class Transaction;
class Expression;
struct RowStore;
class DataStoreContext;

enum class DwBuffer { Primary, Filter, Delete };
enum class ItemStatus { NotModified, DataModified, New, NewModified };

// The file types of SaveAs, numbered as the system's f_extension_by_file_type knows them.
enum class SaveAsType {
    Excel = 0,
    Text = 1,
    CSV = 2,
    SYLK = 3,
    WKS = 4,
    WK1 = 5,
    DIF = 6,
    dBASE2 = 7,
    dBASE3 = 8,
    SQLInsert = 9,
    Clipboard = 10,
    PSReport = 11,
    WMF = 12,
    HTMLTable = 13,
    Excel5 = 14,
    XML = 15,
    XSLFO = 16,
    PDF = 17,
    Excel8 = 18,
    EMF = 19,
    XLSX = 24,
    XLSB = 25
};

// A data store: the rows of a data object in three buffers (primary, filter, delete) with their
// statuses, read from and written back to the database through a bound transaction. The
// DataWindow widget draws and edits one of these; everything it shows comes from here.
//
// Rows and columns are 1-based; names are case-insensitive. Calls never throw: they answer as
// the platform does (1 / -1 / 0, null for a missing row or column) and keep the last error text
// in lastError().
class DataStore : public QObject {
    Q_OBJECT
public:
    explicit DataStore(QObject* parent = nullptr);
    ~DataStore() override;

    // --- definition -------------------------------------------------------------------------
    // Replaces the definition: drops every row, every earlier Modify and the transaction binding.
    // "" leaves the store without a definition. 1 or -1 (unknown object: lastError()).
    int setDataObject(const QString& name);
    QString dataObject() const { return dataObjectName_; }
    // A definition given as YAML text (Create); `error` "" on success.
    int create(const QString& syntax, QString* error = nullptr);
    int setDefinition(std::shared_ptr<const DataObject> definition);
    bool hasDefinition() const { return def_ != nullptr; }
    const DataObject& definition() const; // an empty definition when none
    int columnCount() const;
    // 1-based column of `name` or "#n"; 0 when none.
    int columnNumber(const QString& name) const;
    QString columnName(int col) const;
    ColumnType columnType(int col) const;

    // --- transaction ------------------------------------------------------------------------
    int setTransObject(Transaction* t);
    Transaction* transObject() const { return trans_; }

    // --- rows -------------------------------------------------------------------------------
    long rowCount() const;
    long filteredCount() const;
    long deletedCount() const;
    long modifiedCount() const;     // DataModified + NewModified rows of primary and filter
    long insertRow(long beforeRow); // 0 appends; answers the new row's number or -1
    int deleteRow(long row);        // 0 = the current row
    int reset();
    long getRow() const { return currentRow_; }
    int setRow(long row);
    int scrollToRow(long row); // beyond the count: the last row

    // --- items ------------------------------------------------------------------------------
    // Null for a missing row or column. `original` reads the value as retrieved.
    Value getItem(long row, int col, DwBuffer buffer = DwBuffer::Primary,
                  bool original = false) const;
    Value getItem(long row, const QString& col, DwBuffer buffer = DwBuffer::Primary,
                  bool original = false) const;
    Value getItemString(long row, const QString& col, DwBuffer b = DwBuffer::Primary) const;
    Value getItemNumber(long row, const QString& col, DwBuffer b = DwBuffer::Primary) const;
    Value getItemDecimal(long row, const QString& col, DwBuffer b = DwBuffer::Primary) const;
    Value getItemDate(long row, const QString& col, DwBuffer b = DwBuffer::Primary) const;
    Value getItemDateTime(long row, const QString& col, DwBuffer b = DwBuffer::Primary) const;
    Value getItemTime(long row, const QString& col, DwBuffer b = DwBuffer::Primary) const;
    // Stores `v` made to fit the column (no itemchanged). -1 for a missing row or column or a
    // value that does not fit (lastError() says why; nothing is changed).
    int setItem(long row, int col, const Value& v, DwBuffer buffer = DwBuffer::Primary);
    int setItem(long row, const QString& col, const Value& v, DwBuffer buffer = DwBuffer::Primary);
    // Text typed for a column (the edit control's accept path): type, then validation rule.
    // 1 stored, -1 refused with the message to show in `error`.
    int setItemFromText(long row, int col, const QString& text, QString* error = nullptr);
    // The validation rule of `col` for a candidate value: "" when it holds or there is none,
    // else the message (validationmsg or a standard one).
    QString validate(long row, int col, const Value& candidate);

    ItemStatus getItemStatus(long row, int col, DwBuffer buffer = DwBuffer::Primary) const;
    int setItemStatus(long row, int col, DwBuffer buffer, ItemStatus status);

    // --- database ---------------------------------------------------------------------------
    // Replaces every row with the rows of the select; -1 on a database error or when unbound.
    long retrieve(const QList<Value>& args = {});
    // The same retrieval for a preview that shows its first pages while the rest arrives: it
    // reads a first slice, then the rest in slices from the event loop (rowsArrived after each,
    // retrieveend once at the end). Whatever needs the whole result first reads the rest: the
    // row count, an item beyond the rows read, find, sort, filter, groups, expressions,
    // updates, saves, copies, share data; a commit, rollback or write on the transaction too.
    // A new retrieve, reset, a new definition or the store's end cancel it (nothing more is
    // raised). With a filter or a sort in force it reads everything at once, as retrieve().
    // Answers the rows of the first slice (not the count), or -1 as retrieve() does.
    long retrieveInSlices(const QList<Value>& args = {});
    // Rows are still arriving.
    bool isFetching() const { return fetch_ != nullptr; }
    // Rows in the primary buffer as they are now; never reads the rest.
    long rowsRead() const;
    // Reads every row still to come, now.
    void finishFetch();
    // The same, slice by slice as the event loop reads them (rowsArrived after each): a preview
    // lays out the pages of what arrived while the rest is still being read.
    void finishFetchInSlices();
    // At most this many rows per slice besides the time each slice may take (0: by time only).
    void setSliceRows(long rows) { sliceRows_ = rows; }
    // Parts a definition read in parts is read in, side by side (1: one statement); by default
    // one per processor the process may run on, at most four.
    static int parallelParts();
    static void setParallelParts(int n);
    // While one lives, the store answers over the rows read so far and nothing reads the rest:
    // a preview lays out and draws with it the pages whose rows have all arrived.
    class PartialView {
    public:
        explicit PartialView(const DataStore& ds) : ds_(ds) { ++ds_.partial_; }
        ~PartialView() { --ds_.partial_; }
        PartialView(const PartialView&) = delete;
        PartialView& operator=(const PartialView&) = delete;

    private:
        const DataStore& ds_;
    };
    // The arguments of the last retrieve asked, as given (also when it failed).
    const QList<Value>& lastRetrieveArgs() const { return lastArgs_; }
    // Sends deletes, then updates and inserts in row order; 1 or -1 (nothing half-written).
    int update(bool accept = true, bool resetFlags = true);
    int resetUpdate();
    // The statements the last update sent (for the support aid and the tests).
    QStringList lastUpdateSql() const { return lastSql_; }
    const DbStatus& dbStatus() const { return dbStatus_; }

    // --- filter, sort, find, groups ---------------------------------------------------------
    int setFilter(const QString& expr); // "" removes; -1 on a bad expression
    QString filterText() const { return filter_; }
    int filter();
    // "col A, col2 D"; a null text asks the user through the sort dialog (0 when cancelled).
    int setSort(const QString& criteria);
    // Never null: a null text given back to setSort would open the sort dialog.
    QString sortText() const { return sort_.isNull() ? QStringLiteral("") : sort_; }
    int sort();
    // First row in start..end matching; 0 none; -1 bad expression. Backward when start > end.
    long find(const QString& expr, long start, long end);
    int groupCalc();
    // Rows of `for group level` holding row (level 0: all rows); {0,-1} when none.
    std::pair<long, long> groupRange(int level, long row) const;
    // Rows where a new group of `level` begins (1-based), after groupCalc.
    std::vector<long> groupStarts(int level) const;

    // --- copy, share, children, selection ---------------------------------------------------
    int rowsCopy(long start, long end, DwBuffer from, DataStore* target, long beforeRow,
                 DwBuffer to);
    int rowsMove(long start, long end, DwBuffer from, DataStore* target, long beforeRow,
                 DwBuffer to);
    int rowsDiscard(long start, long end, DwBuffer buffer);
    int shareData(DataStore* target);
    int shareDataOff();
    // The drop-down data store of a column (created on first use, retrieved on its own).
    DataStore* getChild(const QString& column);
    int selectRow(long row, bool select); // row 0: every row
    bool isSelected(long row) const;
    long getSelectedRow(long afterRow) const;

    // --- expressions, describe, modify ------------------------------------------------------
    // Value of `expr` at row; nullopt with the message on a bad expression.
    std::optional<Value> evaluate(const QString& expr, long row, QString* error = nullptr);
    QString describe(const QString& request);
    QString modify(const QString& text);
    // A property of an object for a row: the expression part of "default\texpression" evaluated
    // there, the default when it fails; a plain value as it is. "!" when there is no such one.
    QString objectProperty(const QString& object, const QString& prop, long row);
    QString objectProperty(int objectIndex, const QString& prop, long row);
    // Text of a value as the column's display format shows it.
    QString itemText(long row, int col);
    // What the cell shows: the display value of a drop-down (child data store or value list
    // "display\tvalue/...") for the stored data value, else itemText.
    QString displayText(long row, int col);
    // Value of a computed field at row.
    Value computeValue(int computeIndex, long row);

    // --- saving -----------------------------------------------------------------------------
    int saveAs(const QString& path, SaveAsType type, bool headings = true);
    // What the last saveAs changed so a value fits the file (a spreadsheet holds numbers to 15
    // significant digits and texts to 32,767 characters), one line per cell; the same lines
    // stand in the file (an XLSX gets a sheet "Notas"). Empty when every value went as it is.
    QStringList saveAsNotes() const { return saveAsNotes_; }
    static QString extensionForFileType(int type); // f_extension_by_file_type

    // --- hooks (set by the DataWindow widget or the system) ---------------------------------
    // Return codes as the events: retrievestart 1 cancels, 2 keeps the rows (appends);
    // retrieverow 1 stops; dberror 0 lets the default (box) run, 1 silences it.
    std::function<int()> onRetrieveStart;
    std::function<int(long row)> onRetrieveRow;
    std::function<void(long rows)> onRetrieveEnd;
    std::function<int()> onUpdateStart;
    std::function<void(long, long, long)> onUpdateEnd; // inserted, updated, deleted
    std::function<int(int code, const QString& text, const QString& sql, DwBuffer, long row)>
        onDbError;
    std::function<int()> onAcceptText; // update(accept=true) asks the edit control first
    std::function<void(long row)> onRowFocusChanged;
    // Pages of the print preview, for page() and pagecount() (1 when not set); a count < 0 is
    // not known yet (pagecount() then reads "…").
    std::function<long(long row)> onPageOfRow;
    std::function<long()> onPageCount;

    QString lastError() const { return lastError_; }
    // Memory held by the rows (the bench reports it per cell).
    size_t dataBytes() const;
    // The printed/preview state the widget keeps here so Describe answers it.
    void setFirstRowOnPage(long r) { firstRowOnPage_ = r; }
    void setLastRowOnPage(long r) { lastRowOnPage_ = r; }

signals:
    // Rows appeared, went or moved: the widget rereads everything.
    void rowsChanged();
    // A slice of a retrieval in slices appended rows after those there were (nothing else
    // changed).
    void rowsArrived();
    // The retrieval in slices ended: it read its last row (after its last rowsArrived), or a
    // later slice failed (after the error was reported); the rows read stay.
    void fetchEnded();
    void itemChanged(long row, int col);
    void definitionChanged();
    void propertiesChanged();
    void currentRowChanged(long row);

private:
    struct Fetch;
    friend struct Fetch;
    friend class DataStoreContext;
    friend class DwModifier;
    friend class DwSaver;
    int checkRow(long row, DwBuffer b) const;
    const std::vector<uint32_t>& buffer(DwBuffer b) const;
    std::vector<uint32_t>& buffer(DwBuffer b);
    int resolveColumn(const QString& name) const;
    void changed(); // bumps the data version
    void setItemRaw(uint32_t id, int c, const Value& v);
    void markModified(uint32_t id, int c);
    std::shared_ptr<const Expression> bind(const QString& text, QString* error);
    void sortIds(std::vector<uint32_t>& ids, const QString& criteria, bool* ok);
    // Whether the criteria name columns or expressions of this store; `err` says why not.
    bool sortValid(const QString& criteria, QString* err);
    void computeGroups();
    // The group starts hold for the rows as they are now (each level laid out).
    bool groupsCurrent() const;
    // What the group starts were laid out for: the shared rows' and this view's versions.
    quint64 groupsKey() const;
    void applyDefinitionOrder();
    long insertIdsAt(std::vector<uint32_t>& buf, long before, const std::vector<uint32_t>& ids);
    void reportDbError(const DbStatus& s, const QString& sql, DwBuffer b, long row);
    void detachShares();
    std::vector<DataStore*> shareGroup();
    void emitRowsChanged();
    // The rest of a retrieval in slices is read before a call that needs every row; within a
    // PartialView (or while a slice itself is reading) nothing is read.
    void settle() const;
    void settleFor(long row) const; // only when `row` has not arrived yet
    long startRetrieve(const QList<Value>& args, bool sliced);
    // Reads rows of the open fetch for about `budgetMs` (< 0: to the end): 0 more to come,
    // 100 at the end (or a retrieverow that stopped it), -1 after an error (reported).
    int readRows(Fetch& f, int budgetMs);
    int readParts(Fetch& f, int budgetMs);
    // The slice's bookkeeping of a row just read into slot `id`: 0 read on, 1 the slice is full,
    // 2 a retrieverow script stopped the read.
    int rowTaken(Fetch& f, uint32_t id, long* taken, int* budgetMs, const QElapsedTimer& clock);
    int failRead(Fetch& f, const DbStatus& s, long at, bool dropRows);
    long finishRead(std::unique_ptr<Fetch> f);
    void readNextSlice();
    void cancelFetch();
    // Group starts of rows appended after `from` rows, when they were current before.
    void extendGroups(size_t from);
    DataObject& mutableDefinition();
    Value initialFor(int col) const;

    std::shared_ptr<const DataObject> def_;
    bool ownsCopy_ = false; // def_ is this store's own copy (after a Modify)
    QString dataObjectName_;
    std::shared_ptr<RowStore> rows_;
    std::unique_ptr<DataStoreContext> ctx_;
    Transaction* trans_ = nullptr;
    DataStore* shareSource_ = nullptr;
    std::vector<DataStore*> shareTargets_;
    QString filter_;
    QString sort_;
    bool sortSet_ = false;
    long currentRow_ = 0;
    long firstRowOnPage_ = 0;
    long lastRowOnPage_ = 0;
    QString lastError_;
    DbStatus dbStatus_;
    QStringList lastSql_;
    QList<Value> lastArgs_;
    QStringList saveAsNotes_;
    std::vector<std::vector<long>> groupStarts_; // per level, 1-based first rows
    quint64 groupVersion_ = 0;
    QHash<QString, std::shared_ptr<const Expression>> exprCache_;
    std::map<int, std::unique_ptr<DataStore>> children_; // by column
    quint64 localVersion_ = 0;
    std::unique_ptr<Fetch> fetch_; // a retrieval in slices still reading
    mutable int partial_ = 0;      // PartialView depth
    long sliceRows_ = 0;
};

} // namespace rt
