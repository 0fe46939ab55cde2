#pragma once

#include <memory>

#include <QPointer>
#include <QString>

#include "runtime/core/value.h"
#include "runtime/dw/datastore.h"
#include "runtime/ui/object.h"

class QPrinter;
class QWidget;

namespace rt {

class DataWindowView;
class DataWindowEditor;
class CrosstabLayout;
class PageRenderer;
class Renderer;

// The object of a data window an event is about (the dwo argument): its name, kind, band and,
// for columns, the column number. Events carry its name; handlers that need more read
// DataWindow::eventObject().
struct DwObjectRef {
    QString name;
    QString type; // column, text, compute, button, ... ; "datawindow" outside every object
    QString band; // header, detail, header.1, trailer.1, summary, footer
    int column = 0;
    bool isNull() const { return name.isEmpty(); }
};

// The data window control: a DataStore shown, edited and printed. System code talks to it by
// name like every control (triggerEvent("ue_recuperar")) and handles its events:
//   itemchanged(row, dwo, data)      0 store, 1 reject (then itemerror), 2 reject the text but
//                                    keep what the handler set
//   itemerror(row, dwo, data)        0 standard message, 1 silent, 2 accept, 3 reject silently
//                                    and let the focus move
//   itemfocuschanged(row, dwo), rowfocuschanging(current, new) 1 refuses,
//   rowfocuschanged(row), clicked/doubleclicked/rbuttondown(x, y, row, dwo, type, band),
//   buttonclicked(row, actionreturncode, dwo), editchanged(row, dwo, text), getfocus, losefocus,
//   the key event (keyEventName(), default "key") with (virtual key, key flags) where 1 swallows
//   the key, the Enter event (enterEventName(), default "ue_enter") where 1 suppresses Enter,
//   dberror(code, text, sql, buffer, row) 0 shows the database's text, retrievestart,
//   retrieveend(rows), updatestart, updateend(inserted, updated, deleted), scrollvertical(pos).
// x and y are layout units of the control; rows are 1-based, 0 outside every row.
class DataWindow : public Object {
public:
    explicit DataWindow(QWidget* parent = nullptr);
    ~DataWindow() override;

    QWidget* widget() const;
    DataStore& store() { return *ds_; }
    Renderer& renderer() { return *renderer_; }

    // --- the data store's calls through the control ------------------------------------------
    int setDataObject(const QString& name);
    QString dataObject() const { return ds_->dataObject(); }
    int create(const QString& syntax, QString* error = nullptr);
    int setTransObject(Transaction* t) { return ds_->setTransObject(t); }
    long retrieve(const QList<Value>& args = {});
    // In print preview: the retrieval whose first pages show while the rest of its rows arrive
    // (DataStore::retrieveInSlices); otherwise retrieve(). The rows of the first slice, or -1.
    long retrieveInSlices(const QList<Value>& args = {});
    // Rows are still arriving.
    bool isFetching() const { return ds_->isFetching(); }
    int update(bool accept = true, bool resetFlags = true);
    int resetUpdate() { return ds_->resetUpdate(); }
    long insertRow(long beforeRow);
    int deleteRow(long row);
    int reset();
    long rowCount() const { return ds_->rowCount(); }
    long modifiedCount() const { return ds_->modifiedCount(); }
    long deletedCount() const { return ds_->deletedCount(); }
    Value getItem(long row, const QString& col) const { return ds_->getItem(row, col); }
    Value getItem(long row, int col) const { return ds_->getItem(row, col); }
    int setItem(long row, const QString& col, const Value& v);
    int setItem(long row, int col, const Value& v);
    ItemStatus getItemStatus(long row, int col, DwBuffer b = DwBuffer::Primary) const {
        return ds_->getItemStatus(row, col, b);
    }
    QString describe(const QString& request);
    QString modify(const QString& text);
    int setFilter(const QString& expr) { return ds_->setFilter(expr); }
    int filter();
    int setSort(const QString& criteria) { return ds_->setSort(criteria); }
    int sort();
    long find(const QString& expr, long start, long end) { return ds_->find(expr, start, end); }
    int groupCalc() { return ds_->groupCalc(); }
    int selectRow(long row, bool select);
    bool isSelected(long row) const { return ds_->isSelected(row); }
    long getSelectedRow(long after) const { return ds_->getSelectedRow(after); }
    DataStore* getChild(const QString& column) { return ds_->getChild(column); }
    int shareData(DataWindow* target) { return target ? ds_->shareData(target->ds_.get()) : -1; }
    int shareData(DataStore* target) { return ds_->shareData(target); }
    // PDF through the page renderer; every other type through the data store.
    int saveAs(const QString& path, SaveAsType type, bool headings = true);
    // SaveAs() without arguments: the file and its type (by extension: txt, csv, xlsx, pdf,
    // html) asked with the save dialog. 1 written, 0 cancelled, -1 not written (lastError()).
    int saveAsDialog();
    // SetSort(null) and SetFilter(null): the criteria asked of the user, starting from those in
    // force. 1 set, 0 cancelled, -1 refused (the parser's message was shown; nothing changed).
    int setSortDialog();
    int setFilterDialog();

    // --- the edit control --------------------------------------------------------------------
    // Validates and stores the text being edited: 1, or -1 when it was refused (after
    // itemchanged 1 or the itemerror path).
    int acceptText();
    QString getText() const;
    int setText(const QString& text);
    int getColumn() const { return column_; }
    QString getColumnName() const;
    int setColumn(int column);
    int setColumn(const QString& name);
    long getRow() const { return ds_->getRow(); }
    int setRow(long row);
    int scrollToRow(long row);
    int selectText(int start, int length);
    int setFocus();
    int setRedraw(bool on);
    // The edit control over the current cell (null when the cell is not editable).
    QWidget* editWidget() const;
    // Enter moves to the next column as Tab does (off: Enter goes to the next row).
    void setEnterMovesLikeTab(bool on) { enterAsTab_ = on; }
    void setKeyEventName(const QString& name) { keyEvent_ = name; }
    QString keyEventName() const { return keyEvent_; }
    void setEnterEventName(const QString& name) { enterEvent_ = name; }
    QString enterEventName() const { return enterEvent_; }
    // The object of the event being raised (dwo of clicked, itemchanged ...).
    DwObjectRef eventObject() const { return eventObject_; }
    // The object and row under a point of the control (pixels); row 0 outside rows.
    DwObjectRef objectAt(const QPoint& pos, long* row = nullptr);
    // Where a column cell of a row is on the control (pixels); empty when not shown.
    QRect cellRect(long row, int column);
    long firstVisibleRow() const;
    long lastVisibleRow() const;

    // --- print preview, printing, clipboard --------------------------------------------------
    bool isPreview() const { return preview_; }
    int previewZoom() const { return zoom_; }
    // Page n of the preview on the control at the current zoom and scroll (pixels).
    QRect previewPageRect(int page);
    int page(); // the page shown (preview) or holding the current row
    // Every page: the rest of a retrieval still arriving is read first.
    int pageCount();
    // Pages laid out so far while rows arrive (all of them once they have); never reads more.
    int pagesReady();
    // Page commands. In preview they show the next, previous, first or last page (at the
    // first or last page the preview stays where it is); otherwise they scroll the rows by one
    // screen. They answer the row at the top afterwards (datawindow.firstrowonpage), -1 when
    // there is nothing to scroll.
    long scrollNextPage();
    long scrollPriorPage();
    long scrollFirstPage();
    long scrollLastPage();
    // The crosstab a crosstab data object shows (null for other styles).
    CrosstabLayout* crosstab();
    PageRenderer& pages();
    // Prints with the print.* properties; the print dialog first when `prompt`. 1, -1 on
    // failure, 0 when the dialog was cancelled.
    int print(bool cancelDialog = true, bool prompt = false);
    // Rows as tab-separated text with a heading line; copy() puts them on the clipboard.
    QString rowsText(bool headings = true);
    int copy();

private:
    friend class DataWindowView;
    friend class DataWindowEditor;

    struct Line {
        QString band;
        long row = 0;
    };

    void definitionChanged();
    void propertiesChanged();
    void rowsChanged();
    void rowsArrived();
    void fetchEnded();
    void layoutLines() const;
    long lineCount() const;
    Line lineAt(long index) const;
    double lineY(long index) const;
    long lineOfY(double y) const;
    double lineHeight(long index) const;
    double headerHeight() const;
    double footerHeight() const;
    double bodyHeight() const;
    long lineOfRow(long row) const;
    void updateScrollBars();
    void updateScrollBarsLater();
    void ensureVisible(long row);
    // Reads the rows still to come (see DataStore::finishFetchInSlices).
    void readRest();
    void paint(QPainter& p, const QRect& area);
    void paintPreview(QPainter& p, const QRect& area);
    long showPage(int page);
    long scrollScreens(int delta);
    long noteFirstRowOnPage();

    // editing
    bool isEditable(int column, long row);
    std::vector<int> tabOrder();
    void placeEditor();
    void removeEditor();
    bool moveTo(long row, int column, bool fireItemFocus = true);
    bool moveByTab(bool backward);
    bool moveByRows(long delta);
    int raiseItemError(long row, int column, const QString& data, const QString& message);
    int storeText(long row, int column, const QString& text, bool fromEditor);
    void toggleItem(long row, int column, const QPointF& posInCell);
    DwObjectRef refOf(int objectIndex, const QString& band) const;

    // input from the view
    bool keyPress(int qtKey, Qt::KeyboardModifiers mods, const QString& text);
    void mousePress(QMouseEvent* e);
    void mouseDoubleClick(QMouseEvent* e);
    void focusChanged(bool in);

    Value raise(const QString& event, const Args& args, const DwObjectRef& dwo = {});
    void installHooks();

    std::unique_ptr<DataStore> ds_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<PageRenderer> pages_;
    QPointer<DataWindowView> view_;
    QPointer<DataWindowEditor> editor_;
    int column_ = 0;
    long editRow_ = 0;
    int editColumn_ = 0;
    QString editOriginal_;
    bool editDirty_ = false;
    bool enterAsTab_ = false;
    bool redraw_ = true;
    bool scrollBarsPending_ = false;
    bool inAccept_ = false;
    bool preview_ = false;
    int zoom_ = 100;
    bool rulers_ = false;
    bool pagesDirty_ = true;
    bool focused_ = false;
    QString keyEvent_ = QStringLiteral("key");
    QString enterEvent_ = QStringLiteral("ue_enter");
    DwObjectRef eventObject_;
    // Laid out when first asked after a change, so a run of edits (a report's steps over its
    // rows) lays the lines out once, not once per edit.
    void ensureLines() const;
    mutable bool linesDirty_ = true;
    mutable bool grouped_ = false;
    mutable std::vector<Line> lines_; // grouped styles: every band instance in order
    mutable std::vector<double> lineTops_;
};

} // namespace rt
