#pragma once

#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

#include "runtime/core/value.h"

namespace rt {
class Transaction;
}

namespace schema_test {

using Row = std::vector<rt::Value>;

// Every row of a select; a failing statement gives no rows and records a test failure.
QList<Row> rows(rt::Transaction& t, const QString& sql, const QList<rt::Value>& params = {});
// The first column of the single row (null when there is none).
rt::Value scalar(rt::Transaction& t, const QString& sql, const QList<rt::Value>& params = {});
// Runs a statement; true when the database took it.
bool exec(rt::Transaction& t, const QString& sql, const QList<rt::Value>& params = {});

// The tax authority's NIT rule: the body's digits weighted from the right by 2, 3, 4, ...,
// check = (11 - sum mod 11) mod 11, where 10 is written "K".
bool nitCheckDigitValid(const QString& nit);

// The statement of a released script that creates procedure or function `object`, with each
// name of `renamed` followed by `suffix`, so the earlier body can stand beside the current one.
QString releasedBody(const QString& script, const QString& object, const QStringList& renamed,
                     const QString& suffix = QStringLiteral("_ant"));
// Every row of a statement, each as one text ("<null>" for a null).
QStringList rowTexts(rt::Transaction& t, const QString& sql, const QList<rt::Value>& params = {});
// A statement read in parts, its last two parameters the part and the number of parts, its
// last column each row's number in the whole: every part's rows, checked to come in ascending
// numbers and only numbers k of that part (k - 1 mod n = part - 1), merged by (number, part,
// place in its part), each as rowTexts gives it; and how many rows each part gave.
struct RowsInParts {
    QStringList rows;
    QList<qsizetype> perPart;
};
RowsInParts rowsInParts(rt::Transaction& t, const QString& sql, const QList<rt::Value>& params,
                        int parts);
// A statement read in parts, `sql` holding %1 where its part and number of parts go (after
// `lead`, the arguments before them): parts outside 1..n give no rows, a part or a number left
// null counts as 1, and both given as 1 or left null give the rows of both left out.
void expectPartsOutsideGiveNothingAndNullsOne(rt::Transaction& t, const QString& sql,
                                              const QString& lead, const QList<rt::Value>& params);
// The first row where two lists part, for a failure's message; empty when they are equal.
QString firstDifference(const QStringList& a, const QStringList& b);
// A statement's plan with each index the engine named itself written as its table and columns
// in order, so it reads the same in every file; the indexes the schema names keep their names.
QString readablePlan(rt::Transaction& t, const QString& sql);

// One statement inside a reader, prepared alone, and the plan it must keep.
struct PlanInterno {
    const char* lector;
    const char* sql;
    const char* plan;
};

QString schemaDir();
QString demoDir();

// A company with a chart of two detail accounts, one open year with January and February,
// and the document types FV (sales list) and RC (applying list); keys fixed by the test.
void seedSmallBooks(rt::Transaction& t, const QString& company = QStringLiteral("E1"));

} // namespace schema_test
