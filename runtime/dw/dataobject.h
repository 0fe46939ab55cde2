#pragma once

#include <memory>
#include <vector>

#include <QMap>
#include <QString>
#include <QStringList>

#include "runtime/core/value.h"

namespace rt {

// How a column's cells are kept and what its values are.
enum class ColumnKind {
    Char,
    Decimal,
    Date,
    DateTime,
    Time,
    Long,
    Int,
    ULong,
    Number,
    Real,
    Boolean,
    Blob
};

// The type of a column as Describe reports it: "char(20)", "decimal(2)", "date", ...
struct ColumnType {
    ColumnKind kind = ColumnKind::Char;
    int size = 0; // char length or decimal scale

    QString text() const;
    Value::Type valueType() const;
    // Parses "char(n)", "decimal(n)", "date", "datetime", "time", "long", "int", "ulong",
    // "number", "real", "boolean", "blob" (any case). nullopt when unknown.
    static std::optional<ColumnType> parse(const QString& text);
};

// A typed retrieval argument, bound positionally.
struct RetrieveArgument {
    QString name;
    QString type; // string, number, decimal, date, datetime, time, long, integer
};

// One object of a band: text, column, compute, line, rectangle, roundrectangle, ellipse,
// button, picture, graph. Every property is kept as text exactly as set (a property may be
// "default\texpression"); names are lower case.
struct DwObject {
    QString name;
    QString type;   // lower case object kind
    QString band;   // detail, header, footer, summary, header.n, trailer.n, foreground...
    int column = 0; // column objects: column number (1-based)
    QMap<QString, QString> props;
    int line = 0; // line of the definition file (0 when created at run time)
};

struct DwColumn {
    QString name;   // as written in the definition (lookups are case-insensitive)
    QString dbName; // column of the update table (default: name)
    ColumnType type;
    bool key = false;
    bool updatable = false;
};

struct DwCompute {
    QString name;
    QString expression;
    ColumnType type; // what Describe(coltype) answers
    int object = -1; // index in objects
};

struct DwGroup {
    QStringList by;           // column names
    std::vector<int> columns; // 1-based column numbers
    int headerHeight = 0;
    int trailerHeight = 0;
    bool newPage = false;
    bool resetPageCount = false;
};

enum class WhereKind { Key, KeyAndUpdatable, KeyAndModified };

// A data object: what a data window or data store reads, shows and writes back. Loaded from
// YAML (see runtime/dw/README.md) and checked as a whole when it loads.
struct DataObject {
    QString name;
    QString style = QStringLiteral("grid"); // grid tabular freeform group crosstab graph external
    QString sql;                            // empty for external
    // The SQL goes to the database exactly as written (no ":name" or "?" markers) and its result
    // columns fill the columns in order: a definition made from a statement (SyntaxFromSQL).
    bool verbatim = false;
    std::vector<RetrieveArgument> arguments;
    std::vector<DwColumn> columns;
    std::vector<DwCompute> computes;
    std::vector<DwGroup> groups;
    std::vector<DwObject> objects;
    QMap<QString, int> bandHeights; // header, detail, summary, footer, header.n, trailer.n
    QMap<QString, QString> props;   // datawindow.* properties, lower case, without the prefix
    QString sort;
    QString filter;
    QString updateTable;
    WhereKind whereKind = WhereKind::Key;
    // Read in parts side by side (`parallel: {order: column}`): the SQL takes the part's number
    // as :dw_part and their count as :dw_parts, each part gives its rows ascending in the
    // integer result column `order`, and together they give every row once; the parts' rows are
    // merged by that column. Empty: one statement as usual.
    QString parallelOrder;
    // Columns filled after each row is read (`lookups`): the lookup's SQL takes the definition's
    // arguments and gives a key and then one value per column; a row whose result column `key`
    // has a key the lookup gave takes those values into `columns`.
    struct Lookup {
        QString key;
        QString sql;
        QStringList columns;
    };
    std::vector<Lookup> lookups;

    // 1-based column number of `name` (case-insensitive), 0 when none.
    int columnNumber(const QString& name) const;
    // Index in objects of the object called `name` (case-insensitive), or of column `#n`; -1.
    int objectIndex(const QString& name) const;
    int computeIndex(const QString& name) const;
    bool isExternal() const { return sql.trimmed().isEmpty(); }

    // Parses and checks a definition. nullptr on error, with the message naming the object and
    // the line in `error` ("d_usuarios, línea 12: columna desconocida «nombre»").
    static std::shared_ptr<DataObject> fromYaml(const QByteArray& yaml, const QString& name,
                                                QString* error);
};

// Where data objects are found by name: the program's own ones are compiled in as Qt resources
// under ":/dataobjects"; other folders can be added in front (tests, a customer's overrides).
// A loaded definition is kept and shared; each data store copies it before a Modify.
class DataObjectLibrary {
public:
    static void addSearchPath(const QString& folder);
    static QStringList searchPaths();
    // The definition of `name` ("d_usuarios" reads d_usuarios.yaml); nullptr with a message.
    static std::shared_ptr<const DataObject> load(const QString& name, QString* error = nullptr);
    static void clearCache();
};

} // namespace rt
