#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QColor>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QRectF>
#include <QSet>
#include <QString>

#include "runtime/core/value.h"

class QObject;
class QPainter;

namespace rt {

class CrosstabLayout;
class DataStore;
class PagedContext;

// One band instance placed on a surface: the band ("header", "detail", "header.1",
// "trailer.1", "summary", "footer"), the row it shows (0 for none) and its vertical place.
struct PlacedBand {
    QString band;
    long row = 0;
    double y = 0;
    double height = 0;
};

// What differs between the data window on screen and a printed page.
struct RenderOptions {
    bool screen = true; // draws the current-row marker and selection highlight
    long currentRow = 0;
    int editingObject = -1; // the cell under the edit control is left to it
    bool gridLines = false; // grid style: cell lines
    double xOffset = 0;     // horizontal scroll (screen), or where a page across starts
    // A page continued across draws only the objects that meet [from, to) (x before the
    // offset); of a page header or footer, only its column headings or only the rest, the
    // rest narrowed by `squeeze` to the printed width.
    enum class Part { All, Headings, Rest };
    Part part = Part::All;
    double from = -1e9;
    double to = 1e9;
    double squeeze = 1;
};

// A drawn object of the data object with the properties that do not change per row read
// once; the ones written as "default\texpression" are evaluated per row.
struct RenderObject {
    int index = -1; // in DataObject::objects
    QString name;
    QString type; // column, text, compute, line, rectangle, ...
    QString band;
    int column = 0;   // columns: 1-based column number
    int compute = -1; // computes: index in DataObject::computes
    QRectF rect;      // pixels within the band
    QLineF line;      // lines
    QSet<QString> dynamic;
    QString editStyle; // edit, editmask, dddw, ddlb, checkbox, radiobuttons
    QString mask;
    std::vector<std::pair<QString, QString>> values; // display, data (ddlb, radio buttons)
    int tabSequence = 0;
};

// The geometry, per-row properties and text of everything a data object draws, shared by the
// data window on screen, its print preview, the printer and PDF pages: one place decides what a
// band looks like. Positions are pixels at 96 dpi; printing scales the painter.
class Renderer {
public:
    explicit Renderer(DataStore& ds);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    DataStore& store() { return ds_; }
    // Rereads the definition (after SetDataObject or Modify).
    void invalidate();

    const std::vector<RenderObject>& objects();
    const RenderObject* object(int index);
    const RenderObject* columnObject(int column);
    std::vector<int> objectsOf(const QString& band);
    double bandHeight(const QString& band);
    // The height of one instance of a band: its own height, or, for a band whose
    // "<band>.height.autosize" is yes, what its visible objects at that row take (objects with
    // "height.autosize" yes grow to their wrapped text); 0 when nothing in it is visible.
    double bandHeightAt(const QString& band, long row);
    // Some band sizes itself per row (the screen then lays rows out one by one).
    bool hasAutosizeBand();
    // Where object `o` stands at `row`: x, y and width may be expressions (an indent by level,
    // a line that moves up when the one above it is hidden).
    QRectF rectAt(const RenderObject& o, long row);
    int groupCount();
    bool isGrid();
    QString style();
    double contentWidth();
    // Grid columns the user resized; the header text above follows.
    void setObjectWidth(int index, double width);
    // A page header or footer object named after an object of the other bands ("debe_t"):
    // the heading of that column, which goes where the column goes.
    bool isColumnHeading(int index);

    // Property of object `index` at `row`: its expression evaluated when it has one.
    QString property(int index, const QString& prop, long row);
    bool isVisible(int index, long row);
    bool isProtected(int index, long row);
    QFont font(int index, long row);
    // What a column, compute or text object shows at `row`.
    QString displayText(int index, long row);
    // The text the edit control starts with for a column.
    QString editText(int column, long row);
    // Display of a drop-down data window value, and the data value of a display text.
    QString dddwDisplay(int column, const QString& dataText);
    // Value of a computed field with page() and pagecount() of the page being drawn.
    Value computeValue(int computeIndex, long row);
    // `countPending`: the page count is not known yet (pagecount() reads "…").
    void setPage(long page, long pageCount, bool countPending = false);
    // The outermost group level whose rows may show only once all of them have arrived: a
    // total over that group (or a rowcount()) stands somewhere other than that group's own
    // trailer or the summary. 0: over all rows (nothing shows before the last row); -1: none.
    int completeGroupLevel();

    // The crosstab of a crosstab data object, built again when the rows change; null for other
    // styles or a definition it cannot build (crosstabError() says why). Its lines are drawn
    // as band "crosstab" with row = line (0 heading, rows, then the totals line).
    CrosstabLayout* crosstab();
    void rowsChanged() { xtBuilt_ = false; }
    QString crosstabError() const { return xtError_; }

    void paintBand(QPainter& p, const PlacedBand& placed, const RenderOptions& options);
    // The object under a point of a band (pixels within the band), -1 when none.
    int objectAt(const QString& band, long row, const QPointF& pos);

private:
    void build();
    QString rawProperty(const RenderObject& o, const QString& prop) const;
    // cellLines: the band has the grid's cell lines, which a text is kept clear of.
    // printed: a page of the preview, the printer or a PDF.
    void paintObject(QPainter& p, const RenderObject& o, long row, const QPointF& origin,
                     bool cellLines, bool printed);
    void paintBorder(QPainter& p, const RenderObject& o, long row, const QPointF& origin);
    bool autosizes(const RenderObject& o) const;
    // Height of an object at a row: a growing one as tall as its wrapped text.
    double heightAt(const RenderObject& o, long row);

    DataStore& ds_;
    bool built_ = false;
    std::vector<RenderObject> objects_;
    QHash<QString, std::vector<int>> byBand_;
    QHash<QString, double> bandHeights_;
    QHash<int, double> widthOverride_;
    // Properties as written (or their defaults) and fonts of objects whose font is fixed.
    mutable QHash<int, QHash<QString, QString>> rawCache_;
    QHash<int, QFont> fonts_;
    // What the band being printed has drawn so far (a white fill over nothing is left out).
    std::vector<QRectF> paintedInBand_;
    std::unique_ptr<PagedContext> ctx_;
    std::unique_ptr<QObject> guard_;
    QHash<int, QHash<QString, QString>> dddwCache_;
    // Headings cut to their width, by object and text: (width, text shown).
    QHash<std::pair<int, QString>, std::pair<double, QString>> elided_;
    QSet<const DataStore*> watched_; // drop-down children whose row changes empty the cache
    // Picture buttons' icons by file name: looking a file up lists folders, too slow per paint.
    QHash<QString, QIcon> buttonPictures_;
    std::unique_ptr<CrosstabLayout> xt_;
    int completeLevel_ = -2; // not worked out yet
    quint64 xtVersion_ = 0;
    bool xtBuilt_ = false;
    QString xtError_;
};

// A colour as the data object writes it (BGR number); transparent and system colours give
// `fallback`.
QColor dwColor(const QString& value, const QColor& fallback = QColor());
// The (display, data) pairs of a values list "Uno\t1/Dos\t2/".
std::vector<std::pair<QString, QString>> parseValueList(const QString& values);
// The entries of a value list, "~/" read as a slash inside an entry.
QStringList splitValueList(const QString& values);

} // namespace rt
