#pragma once

#include <vector>

#include <QMap>
#include <QString>
#include <QStringList>

#include "runtime/core/value.h"

class QPainter;

namespace rt {

class DataStore;

// What a crosstab data object summarises: the columns whose values make its rows, the
// column(s) whose values make its columns, and the values shown in each cell with their
// aggregate. Written in the definition as datawindow properties:
//   crosstab.rows: "cuenta, descripcion"
//   crosstab.columns: "anio"
//   crosstab.values: "sum(monto for crosstab), count(monto for crosstab)"
// A value without an aggregate is summed.
struct CrosstabDefinition {
    struct Measure {
        QString aggregate;  // sum count avg min max
        QString expression; // evaluated on each source row
        QString text;       // as written, for headings
    };
    QStringList rows;
    QStringList columns;
    std::vector<Measure> values;

    bool isValid() const { return !rows.isEmpty() && !columns.isEmpty() && !values.empty(); }
    static CrosstabDefinition fromProperties(const QMap<QString, QString>& props);
};

// The crosstab built from a data store's rows: one line per distinct row key, one cell group
// per distinct column key, in ascending order of the keys, with totals per line, per column
// and overall. A cell no source row falls into is null. Totals aggregate the source rows
// themselves, so an average total is the average of the rows, not of the cell averages.
class Crosstab {
public:
    // Empty (and `error` set) when the definition names unknown columns or bad expressions.
    static Crosstab build(DataStore& ds, const CrosstabDefinition& def, QString* error = nullptr);

    const CrosstabDefinition& definition() const { return def_; }
    int rowCount() const { return int(rowKeys_.size()); }
    int columnCount() const { return int(columnKeys_.size()); }
    int valueCount() const { return int(def_.values.size()); }
    // The values of the row columns of line r (1-based) and their text.
    const QList<Value>& rowKey(int r) const;
    QString rowKeyText(int r, int part) const;
    // The column key of column c (1-based): its values joined by a blank.
    QString columnKey(int c) const;
    // 1-based line of a row key text ("2101" or "2101 Bancos"), 0 when none; same for columns.
    int findRow(const QString& key) const;
    int findColumn(const QString& key) const;

    Value cell(int r, int c, int value = 1) const;
    Value rowTotal(int r, int value = 1) const;
    Value columnTotal(int c, int value = 1) const;
    Value grandTotal(int value = 1) const;

private:
    struct Acc {
        Decimal sum;
        bool decimalOk = true;
        double dsum = 0;
        long count = 0;
        Value min, max;
        void add(const Value& v);
        Value result(const QString& aggregate) const;
    };
    const Acc* acc(int r, int c, int v) const;

    CrosstabDefinition def_;
    std::vector<QList<Value>> rowKeys_;
    std::vector<QList<Value>> columnKeys_;
    // [(r * (columns + 1) + c) * values + v], r in 0..rows (rows = column totals), c likewise.
    std::vector<Acc> acc_;
};

// How a crosstab is drawn like a grid: a heading line, one line per crosstab row and a totals
// line. Screen, preview, printer and PDF draw these lines through the renderer.
class CrosstabLayout {
public:
    CrosstabLayout(DataStore& ds, Crosstab crosstab);
    const Crosstab& crosstab() const { return xt_; }
    // Lines: 0 heading, 1..rowCount() the rows, rowCount() + 1 the totals.
    int lineCount() const { return xt_.rowCount() + 2; }
    double lineHeight() const { return lineHeight_; }
    double width() const;
    // The row keys at the left, and the cells of one column key (all its values) after them:
    // a page continued across is cut between those.
    double keysWidth() const;
    double columnWidth() const { return cellWidth_ * std::max(1, xt_.valueCount()); }
    int fontPixels() const;
    // The texts of a line, one per drawn cell, left to right.
    QStringList lineTexts(int line) const;
    // Draws the cells that meet [from, to) of the line (x before the offset); the others are
    // left out, so a page continued across holds only its own.
    void paintLine(QPainter& p, int line, double y, double xOffset, bool screen, double from = -1e9,
                   double to = 1e9) const;

private:
    QString valueText(const Value& v, int measure) const;

    Crosstab xt_;
    std::vector<double> keyWidths_;
    double cellWidth_ = 90;
    double lineHeight_ = 20;
    QStringList keyHeadings_;
    QStringList formats_; // per measure
};

} // namespace rt
