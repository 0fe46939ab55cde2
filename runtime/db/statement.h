#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QString>

#include "runtime/core/value.h"

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

namespace rt {

class Transaction;

// One column of a statement's result, as a data window needs it to retrieve and describe.
struct ColumnInfo {
    QString name;                         // the column (field) name; "" for an expression
    QString alias;                        // the select-list alias (equals name when none was given)
    QString relation;                     // the table it comes from; "" for an expression
    Value::Type type = Value::Type::Null; // the kind fetch() produces
    int sqlType = 0;                      // Firebird's SQL_* type (without the nullable bit)
    int subType = 0;                      // blob subtype (1 = text) or numeric subtype
    int scale = 0;                        // digits after the point for NUMERIC / DECIMAL, else 0
    int length = 0;                       // bytes in the message
    int charLength = 0;                   // characters for CHAR / VARCHAR
    bool nullable = true;
};

// A prepared statement on a transaction's connection, reusable: prepare once, execute or
// open many times (a save runs one prepared insert for every row). Parameters are always
// bound: strings as UTF8, NUMERIC / DECIMAL as scaled integers (never through double), dates,
// times and timestamps as such, blobs written as blobs. Results go to the transaction's
// sqlCode / sqlNRows / sqlErrText.
class Statement {
public:
    explicit Statement(Transaction& transaction);
    Statement(Transaction& transaction, const QString& sql); // prepares at once
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepare(const QString& sql);
    bool isPrepared() const { return stmt_ != nullptr; }
    QString sql() const { return sql_; }
    bool isSelect() const;
    int paramCount() const;
    const QList<ColumnInfo>& columns() const { return columns_; }
    // The optimizer's plan of the prepared statement as isql's SET PLAN shows it ("PLAN ..."),
    // or the detailed form; "" when it is not prepared or the engine gives none.
    QString plan(bool detailed = false) const;

    // Runs the statement once (INSERT / UPDATE / DELETE / DDL / EXECUTE PROCEDURE).
    int execute(const QList<Value>& params = {});
    // Singleton select (or EXECUTE PROCEDURE with outputs) into host values; see
    // Transaction::selectInto.
    int selectInto(const QList<Value>& params, const QList<Value*>& into);

    // Cursor: open with inputs, fetch until 100, close (also after an error).
    int open(const QList<Value>& params = {});
    int fetch(std::vector<Value>& row);   // row resized to the column count
    int fetch(const QList<Value*>& into); // like FETCH ... INTO; outputs kept at 100 / error
    void close();
    bool isOpen() const { return rs_ != nullptr; }

    // The next row kept as it came (0, 100 or -1 as fetch), for a reader that stores cells
    // without making a Value of each: then per column (0-based) its null flag, its raw form
    // where the column has one, or value() as fetch() decodes it.
    int fetchNext();
    bool isNull(int column) const;
    // SMALLINT, INTEGER and BIGINT, and the mantissa of NUMERIC / DECIMAL kept in them.
    bool rawInteger(int column, int64_t* v) const;
    // VARCHAR in UTF8 or ASCII: the database's own text, UTF-8 as it is.
    bool rawText(int column, std::string_view* utf8) const;
    // DATE as its Julian day.
    bool rawDate(int column, int64_t* julianDay) const;
    Value value(int column);

private:
    friend class Transaction;
    struct Impl;
    bool bind(const QList<Value>& params);
    void decodeRow(std::vector<Value>& row);
    Value decodeColumn(size_t i);
    void releaseStatement();
    void forgetCursor(); // the transaction ended: the result set is gone
    bool ready();        // prepared and the connection is alive; sets the error otherwise

    Transaction* tr_;
    QString sql_;
    Firebird::IStatement* stmt_ = nullptr;
    Firebird::IResultSet* rs_ = nullptr;
    unsigned type_ = 0;
    std::unique_ptr<Impl> d_;
    QList<ColumnInfo> columns_;
};

// DECLARE c CURSOR FOR ...; the embedded SQL form of a Statement used as a cursor.
class Cursor {
public:
    Cursor(Transaction& transaction, const QString& sql) : st_(transaction), sql_(sql) {}
    int open(const QList<Value>& params = {});
    int fetch(const QList<Value*>& into) { return st_.fetch(into); }
    int fetch(std::vector<Value>& row) { return st_.fetch(row); }
    void close() { st_.close(); }
    const QList<ColumnInfo>& columns() const { return st_.columns(); }

private:
    Statement st_;
    QString sql_;
};

} // namespace rt
