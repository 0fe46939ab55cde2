#pragma once

#include <vector>

#include <QList>
#include <QString>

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

QString schemaDir();
QString demoDir();

// A company with a chart of two detail accounts, one open year with January and February,
// and the document types FV (sales list) and RC (applying list); keys fixed by the test.
void seedSmallBooks(rt::Transaction& t, const QString& company = QStringLiteral("E1"));

} // namespace schema_test
