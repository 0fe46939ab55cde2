// Editing in a DataWindow: the edit control over the current cell, the accept path with its
// events (itemchanged, itemerror), navigation by keys and the widgets' input.

#include <QApplication>
#include <QCompleter>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>
#include <QHelpEvent>
#include <QToolTip>

#include "runtime/core/convert.h"
#include "runtime/core/datetime.h"
#include "runtime/core/masks.h"
#include "runtime/dw/datawindow.h"
#include "runtime/dw/datawindow_view.h"
#include "runtime/dw/dwcell.h"
#include "runtime/dw/render.h"
#include "runtime/ui/dialog_service.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/units.h"

namespace rt {

namespace {

// A null result counts as 0, which the callers here treat as "go on". Only a number given by a
// handler changes the course, such as 1 from rowfocuschanging, which stops the move.
int answer(const Value& v) {
    return v.isNull() ? 0 : v.toInt();
}

// Numeric is defined by exclusion, so a new kind that is not a number must be added here.
// Otherwise storeText would read its masked text as a number and report conversion failures as an
// invalid number.
bool isNumericKind(ColumnKind k) {
    return k != ColumnKind::Char && k != ColumnKind::Date && k != ColumnKind::DateTime &&
           k != ColumnKind::Time;
}

// These styles get no edit control. Their value changes through toggleItem, so placeEditor and the
// Space key both test for them. A null object is simply not a toggle.
bool isToggle(const RenderObject* o) {
    return o && (o->editStyle == QLatin1String("checkbox") ||
                 o->editStyle == QLatin1String("radiobuttons"));
}

// A key goes to the data window's own keys (`own`), then to the widget (`base`). One the
// control's key event runs goes no further: the window's key event would run it a second time
// (F12 twice, Ctrl+digit pressing its button once per key map).
template <class Own, class Base> bool deliverKey(DataWindow& dw, QKeyEvent& k, Own own, Base base) {
    // Worked out before own() runs, since the handlers raised there may change the state it
    // depends on. It needs both a virtual key code and a handler for the window's key event.
    const bool seen = virtualKey(k.key(), k.modifiers()) != 0 && dw.hasEvent(dw.keyEventName());
    if (own()) {
        k.accept();
        return true;
    }
    // A key that the data window did not use still reaches the widget; this is how typed letters
    // get into the line edit. If the key event has already seen it, the key is reported as handled
    // even when the widget ignored it.
    const bool handled = base();
    if (!seen)
        return handled;
    k.accept();
    return true;
}

// Strips one pair of equal quotes, so 'Y' in quotes gives Y. A lone quote or two different ones
// stay as they are; the size test keeps a single character from matching itself as both ends.
QString unquote(QString s) {
    s = s.trimmed();
    if (s.size() >= 2 && (s.front() == QLatin1Char('\'') || s.front() == QLatin1Char('"')) &&
        s.back() == s.front())
        return s.mid(1, s.size() - 2);
    return s;
}

} // namespace

// --- widgets --------------------------------------------------------------------------------

DataWindowView::DataWindowView(DataWindow* dw, QWidget* parent)
    : QAbstractScrollArea(parent), dw_(dw) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is down, and the mousemove event
    // would not be raised for a plain hover.
    viewport()->setMouseTracking(true);
    setFrameShape(QFrame::StyledPanel);
    resize(400, 300);
}

// Keys are caught here and not in keyPressEvent because QWidget::event uses Tab and Backtab to
// change the focus before keyPressEvent is called. Cell navigation has to see them first.
bool DataWindowView::event(QEvent* e) {
    if (dw_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        return deliverKey(
            *dw_, *k, [&] { return dw_->keyPress(k->key(), k->modifiers(), k->text()); },
            [&] { return QAbstractScrollArea::event(e); });
    }
    return QAbstractScrollArea::event(e);
}

// The tool tip of the object under the pointer (tooltip.text), as the platform shows it.
bool DataWindowView::viewportEvent(QEvent* e) {
    // A scroll bar appearing shrinks the viewport only: the ranges follow, so the last row can
    // still be scrolled into view.
    if (dw_ && e->type() == QEvent::Resize) {
        // The base class handles the resize first; the scroll ranges and the position of the edit
        // control are then worked out from the new size.
        const bool handled = QAbstractScrollArea::viewportEvent(e);
        dw_->updateScrollBars();
        dw_->placeEditor();
        return handled;
    }
    if (dw_ && e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        long row = 0;
        const DwObjectRef ref = dw_->objectAt(h->pos(), &row);
        // An object without a name cannot be looked up and gives -1, which ends as an empty tip.
        // The empty tip hides the one still showing for the previous object.
        const int i = ref.name.isEmpty() ? -1 : dw_->store().definition().objectIndex(ref.name);
        const QString tip =
            i >= 0 ? dw_->renderer().property(i, QStringLiteral("tooltip.text"), row) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(h->globalPos(), tip, this);
        // Handled even when there is no tip, so the event does not go on to the default handling.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

void DataWindowView::paintEvent(QPaintEvent* e) {
    if (!dw_)
        return;
    QPainter p(viewport());
    dw_->paint(p, e->rect());
}

void DataWindowView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    if (dw_) {
        dw_->updateScrollBars();
        dw_->placeEditor();
    }
}

// The base class is not called: the whole viewport is repainted at its new offset. The edit
// control is a real child widget with viewport coordinates, so it has to be placed again after
// each scroll.
void DataWindowView::scrollContentsBy(int, int dy) {
    viewport()->update();
    if (!dw_)
        return;
    dw_->placeEditor();
    // Only a vertical change raises the event, and it carries the new scroll position in units,
    // not in pixels.
    if (dy)
        dw_->raise(QStringLiteral("scrollvertical"),
                   {Value(pixelsToUnitsY(verticalScrollBar()->value()))});
}

void DataWindowView::keyPressEvent(QKeyEvent* e) {
    QAbstractScrollArea::keyPressEvent(e);
}

void DataWindowView::mousePressEvent(QMouseEvent* e) {
    if (!dw_)
        return;
    // A press on the right edge of a grid header cell starts resizing that column.
    const double x = e->position().x() + horizontalScrollBar()->value();
    // The pointer's x has the horizontal scroll added because object rectangles are in unscrolled
    // coordinates. The y is compared directly, as the header stays at the top of the viewport.
    if (dw_->renderer().isGrid() && !dw_->isPreview() && e->position().y() < dw_->headerHeight()) {
        for (const RenderObject& o : dw_->renderer().objects()) {
            // The edge tested is that of the column object in the detail band, with 3 pixels of
            // tolerance: for a right edge at 120, a press from 117 to 123 starts the drag.
            if (o.type == QLatin1String("column") && o.band == QLatin1String("detail") &&
                std::abs(o.rect.right() - x) <= 3) {
                // From here until the button is released, moves resize the column. The early
                // return keeps this press from setting the focus or reaching mousePress as a click
                // on a cell.
                resizing_ = o.index;
                resizeStart_ = x;
                resizeWidth_ = o.rect.width();
                return;
            }
        }
    }
    setFocus(Qt::MouseFocusReason);
    dw_->mousePress(e);
}

void DataWindowView::mouseMoveEvent(QMouseEvent* e) {
    if (!dw_)
        return;
    const double x = e->position().x() + horizontalScrollBar()->value();
    if (resizing_ >= 0) {
        // The width comes from the starting width plus the whole distance dragged, so rounding
        // does not add up from move to move. A column 100 wide pressed at x 120 and dragged to 150
        // becomes 130.
        dw_->renderer().setObjectWidth(resizing_, resizeWidth_ + (x - resizeStart_));
        dw_->placeEditor();
        dw_->updateScrollBars();
        viewport()->update();
        return;
    }
    // The row starts at 0, so a pointer over no row has a defined value to report.
    long row = 0;
    const DwObjectRef ref = dw_->objectAt(e->position().toPoint(), &row);
    dw_->raise(QStringLiteral("mousemove"),
               {Value(pixelsToUnitsX(int(e->position().x()))),
                Value(pixelsToUnitsY(int(e->position().y()))), Value(int(row)), Value(ref.name)},
               ref);
}

void DataWindowView::mouseReleaseEvent(QMouseEvent*) {
    // -1 means that no column is being resized. It is set on every release, whether or not a drag
    // was going on.
    resizing_ = -1;
}

void DataWindowView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (dw_)
        dw_->mouseDoubleClick(e);
}

namespace {
constexpr const char* kAwayWithWindow = "tvFocoFueraConLaVentana";

// The focus leaves with the window when another one (a chooser, a question) is activated, and
// comes back with it: the control kept it all along inside its window. Moving between sheets
// of the frame, or to a menu, is a change of focus as any other.
bool leavesWithWindow(const QWidget* w, const QFocusEvent* e) {
    // The reason alone is not enough: the active window must also be another one, or none.
    // Otherwise the control would be taken as still focused while the user works elsewhere in the
    // same window.
    return e->reason() == Qt::ActiveWindowFocusReason && QApplication::activeWindow() != w->window();
}

// True when the control takes the focus it kept while its window was away.
bool backWithWindow(QObject* dw) {
    // The mark is kept on the DataWindow, not on a widget, because the view and the edit control
    // share it: one may lose the focus and the other get it back. Reading it also clears it, so it
    // serves for one return only.
    const bool away = dw->property(kAwayWithWindow).toBool();
    // Setting an invalid QVariant removes the dynamic property.
    dw->setProperty(kAwayWithWindow, QVariant());
    return away;
}
} // namespace

void DataWindowView::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    if (!dw_)
        return;
    // backWithWindow stands first so that the mark is cleared whatever focused_ says. If the focus
    // was kept while the window was away, getfocus is not raised again.
    if (!backWithWindow(dw_) || !dw_->focused_)
        dw_->focusChanged(true);
    // The view hands the focus on to the visible edit control. The focus-out this causes in the
    // view raises no losefocus, because focusChanged sees that the focus stayed inside.
    if (dw_->editor_ && dw_->editor_->isVisible())
        dw_->editor_->setFocus(Qt::OtherFocusReason);
}

void DataWindowView::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    // Only the mark is set here; focused_ stays true and losefocus is not raised, so the return
    // can be recognised in focusInEvent.
    if (dw_ && leavesWithWindow(this, e))
        dw_->setProperty(kAwayWithWindow, true);
    else if (dw_)
        dw_->focusChanged(false);
}

DataWindowEditor::DataWindowEditor(DataWindow* dw, QWidget* parent) : QLineEdit(parent), dw_(dw) {
    setFrame(false);
}

bool DataWindowEditor::event(QEvent* e) {
    if (dw_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The completer's popup keeps its own keys while it is open.
        const bool popup = completer() && completer()->popup() && completer()->popup()->isVisible();
        // Passed on, a key would also reach the control a second time through its view.
        if (!popup)
            return deliverKey(
                *dw_, *k, [&] { return dw_->keyPress(k->key(), k->modifiers(), k->text()); },
                [&] { return QLineEdit::event(e); });
    }
    return QLineEdit::event(e);
}

void DataWindowEditor::keyPressEvent(QKeyEvent* e) {
    // A paste keeps every line, so a many-line paste is refused when accepted, not cut short.
    if (e->matches(QKeySequence::Paste) && QGuiApplication::clipboard()) {
        const QString clip = QGuiApplication::clipboard()->text();
        // Any line break takes this path, even a single one at the end of the clipboard text.
        // storeText later refuses text with line breaks through its normal error path.
        if (clip.contains(QLatin1Char('\n'))) {
            const QString t = text();
            const int pos = hasSelectedText() ? selectionStart() : cursorPosition();
            const int len = hasSelectedText() ? selectedText().size() : 0;
            // The paste is spliced in by hand, replacing the selection if there is one. With
            // "abcd" and "bc" selected, pos is 1 and len is 2, which gives "a" + clip + "d".
            const QString next = t.left(pos) + clip + t.mid(pos + len);
            setText(next);
            // setText does not emit textEdited, so it is emitted here. Without it the edit would
            // not be marked dirty, editchanged would not be raised and acceptText would skip the
            // pasted text.
            emit textEdited(next);
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void DataWindowEditor::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (dw_ && (!backWithWindow(dw_) || !dw_->focused_))
        dw_->focusChanged(true);
}

void DataWindowEditor::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (dw_ && leavesWithWindow(this, e))
        dw_->setProperty(kAwayWithWindow, true);
    else if (dw_)
        dw_->focusChanged(false);
}

// --- focus ----------------------------------------------------------------------------------

void DataWindow::focusChanged(bool in) {
    // The view and the edit control both report here, so repeated reports of the same state are
    // dropped. This keeps getfocus and losefocus alternating.
    if (in == focused_)
        return;
    if (!in) {
        // Focus moving between the control and its edit control stays inside.
        QWidget* now = QApplication::focusWidget();
        // Qt has already set the new focus widget when the focus-out event arrives, so this test
        // sees where the focus went. A null widget means it left the application's widgets, and
        // losefocus follows.
        if (now && view_ && (now == view_ || view_->isAncestorOf(now)))
            return;
    }
    // Set before the event is raised, so a handler that moves the focus again meets the new state.
    focused_ = in;
    raise(in ? QStringLiteral("getfocus") : QStringLiteral("losefocus"), {});
}

// A hidden edit control counts as none. The object itself is kept and reused after it is hidden,
// so the pointer alone does not tell whether a cell is being edited.
QWidget* DataWindow::editWidget() const {
    return editor_ && editor_->isVisible() ? editor_.data() : nullptr;
}

// --- what may be edited ---------------------------------------------------------------------

bool DataWindow::isEditable(int column, long row) {
    const RenderObject* o = (renderer_->objects(), renderer_->columnObject(column));
    if (!o || row < 1 || row > ds_->rowCount())
        return false;
    const QString ro = ds_->definition().props.value(QStringLiteral("readonly")).toLower();
    if (ro == QLatin1String("yes") || ro == QLatin1String("1"))
        return false;
    // Visibility and protection are asked for this row, so the same column may be editable in one
    // row and not in the next. Callers must not reuse the answer for another row.
    if (o->band != QLatin1String("detail") || !renderer_->isVisible(o->index, row) ||
        renderer_->isProtected(o->index, row))
        return false;
    if (renderer_->property(o->index, QStringLiteral("edit.displayonly"), row) ==
        QLatin1String("yes"))
        return false;
    // A definition that sets no tab order lets every column be edited; one that does sets 0
    // on the columns that are not.
    bool anyTab = false;
    for (const RenderObject& c : renderer_->objects())
        anyTab = anyTab || (c.type == QLatin1String("column") && c.tabSequence > 0);
    return !anyTab || o->tabSequence > 0;
}

// Returns column numbers, not object indexes. Being in the order does not make a cell editable:
// moveByTab still asks isEditable for each row.
std::vector<int> DataWindow::tabOrder() {
    std::vector<const RenderObject*> cols;
    bool anyTab = false;
    for (const RenderObject& c : renderer_->objects()) {
        if (c.type != QLatin1String("column") || c.band != QLatin1String("detail"))
            continue;
        anyTab = anyTab || c.tabSequence > 0;
        cols.push_back(&c);
    }
    if (anyTab)
        cols.erase(std::remove_if(cols.begin(), cols.end(),
                                  [](const RenderObject* c) { return c->tabSequence <= 0; }),
                   cols.end());
    // The sort is stable, so columns with the same tab sequence keep the order in which the
    // renderer lists them.
    std::stable_sort(cols.begin(), cols.end(),
                     [anyTab](const RenderObject* a, const RenderObject* b) {
                         if (anyTab)
                             return a->tabSequence < b->tabSequence;
                         if (std::abs(a->rect.y() - b->rect.y()) > 4)
                             return a->rect.y() < b->rect.y();
                         return a->rect.x() < b->rect.x();
                     });
    std::vector<int> out;
    for (const RenderObject* c : cols)
        out.push_back(c->column);
    return out;
}

// --- the edit control -----------------------------------------------------------------------

void DataWindow::removeEditor() {
    if (!editor_)
        return;
    // Read before hide(), because hiding a widget takes the focus away from it and the answer
    // would then be false.
    const bool hadFocus = editor_->hasFocus();
    editor_->hide();
    // Typed text that has not been accepted is dropped here. Zero for row and column marks "no
    // cell", so getText falls back on the renderer, acceptText has nothing to store and the next
    // placeEditor loads its cell as a new one.
    editDirty_ = false;
    editRow_ = 0;
    editColumn_ = 0;
    if (hadFocus && view_)
        view_->setFocus(Qt::OtherFocusReason);
}

// Brings the edit control in line with the current row and column. It may be called at any time,
// as after a scroll, a resize or a store: text being typed in the same cell survives, while
// anything else is reloaded from the store.
void DataWindow::placeEditor() {
    if (!view_)
        return;
    const long row = ds_->getRow();
    const int col = column_;
    const RenderObject* o = (renderer_->objects(), renderer_->columnObject(col));
    if (preview_ || !redraw_ || !o || isToggle(o) || !isEditable(col, row)) {
        removeEditor();
        view_->viewport()->update();
        return;
    }
    if (!editor_) {
        // Created once, on first need, then hidden and shown. As a child of the viewport it uses
        // the coordinates of cellRect and is clipped with the rows.
        editor_ = new DataWindowEditor(this, view_->viewport());
        QObject::connect(editor_, &QLineEdit::textEdited, this, [this](const QString& t) {
            const RenderObject* c = renderer_->columnObject(editColumn_);
            const QString style =
                c ? renderer_->property(c->index, QStringLiteral("edit.case"), editRow_)
                  : QString();
            if (style == QLatin1String("upper") || style == QLatin1String("lower")) {
                // setText moves the cursor to the end, so its place is saved and restored;
                // otherwise typing in the middle of a word would jump. setText does not emit
                // textEdited, so this slot does not call itself.
                const int pos = editor_->cursorPosition();
                editor_->setText(style == QLatin1String("upper") ? t.toUpper() : t.toLower());
                editor_->setCursorPosition(pos);
            }
            // Marked before the event is raised, so a handler that calls acceptText finds the edit
            // pending. The event carries the text after the case change.
            editDirty_ = true;
            raise(QStringLiteral("editchanged"),
                  {Value(int(editRow_)), Value(c ? c->name : QString()), Value(editor_->text())},
                  c ? refOf(c->index, c->band) : DwObjectRef{});
        });
    }
    // Reloads when the cell is another one or nothing has been typed. A dirty edit in the same
    // cell is left alone, which is why code that wants the stored value shown must clear
    // editDirty_ before calling here.
    if (editRow_ != row || editColumn_ != col || !editDirty_) {
        const bool moved = editRow_ != row || editColumn_ != col;
        editRow_ = row;
        editColumn_ = col;
        editDirty_ = false;
        // The text as loaded is the reference for two later decisions: acceptText raises nothing
        // when the text still equals it, and Esc puts it back.
        editOriginal_ = renderer_->editText(col, row);
        editor_->setText(editOriginal_);
        const bool password = renderer_->property(o->index, QStringLiteral("edit.password"), row) ==
                              QLatin1String("yes");
        editor_->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
        const int align = renderer_->property(o->index, QStringLiteral("alignment"), row).toInt();
        editor_->setAlignment(align == 1   ? Qt::AlignRight
                              : align == 2 ? Qt::AlignHCenter
                                           : Qt::AlignLeft);
        editor_->setFont(renderer_->font(o->index, row));
        // The list and the selection are set up only on entering a cell, so a mere refresh does
        // not read the child rows again.
        if (moved) {
            // Drop-downs: typing searches the display values.
            QStringList items;
            if (o->editStyle == QLatin1String("ddlb")) {
                for (const auto& v : o->values)
                    items << v.first;
            } else if (o->editStyle == QLatin1String("dddw")) {
                if (DataStore* child = ds_->getChild(o->name)) {
                    // A display column that is not found gives 0, and the loop then adds nothing,
                    // so the cell ends without a completer.
                    const int sc = child->columnNumber(
                        renderer_->property(o->index, QStringLiteral("dddw.displaycolumn"), 0));
                    for (long r = 1; sc && r <= child->rowCount(); ++r)
                        items << child->getItem(r, sc).toString();
                }
            }
            if (items.isEmpty()) {
                editor_->setCompleter(nullptr);
            } else {
                // The edit control is the parent, and QLineEdit deletes a completer it owns when
                // another is set, so the lists do not pile up from cell to cell.
                auto* c = new QCompleter(items, editor_);
                c->setCaseSensitivity(Qt::CaseInsensitive);
                c->setCompletionMode(QCompleter::PopupCompletion);
                editor_->setCompleter(c);
                // A choice from the popup sets the text without emitting textEdited, so it is
                // marked as an edit here; otherwise acceptText would ignore it.
                QObject::connect(c, qOverload<const QString&>(&QCompleter::activated), this,
                                 [this](const QString&) { editDirty_ = true; });
            }
            // With everything selected, the first key typed replaces the old value.
            editor_->selectAll();
        }
    }
    const QRect r = cellRect(row, col);
    const double top = headerHeight(), bottom = view_->viewport()->height() - footerHeight();
    // A cell scrolled under the header or footer, or out of view, only hides the control. Row,
    // column, text and editDirty_ stay, unlike in removeEditor, so an unfinished edit can still be
    // accepted or scrolled back into view.
    if (r.isEmpty() || r.bottom() < top || r.top() > bottom) {
        editor_->hide();
    } else {
        // A bordered column keeps its border visible around the frameless edit control.
        const bool border =
            renderer_->property(o->index, QStringLiteral("border"), row).toInt() > 0;
        // One pixel is left on each side: a cell of 80 by 20 gets an edit control of 78 by 18. The
        // size test keeps very small cells from ending with an empty rectangle.
        editor_->setGeometry(border && r.width() > 2 && r.height() > 2 ? r.adjusted(1, 1, -1, -1)
                                                                       : r);
        editor_->show();
    }
    view_->viewport()->update();
}

QString DataWindow::getText() const {
    // While the edit control belongs to the current cell, its text is returned even if not yet
    // accepted. Otherwise the answer is the stored value as the renderer formats it for editing.
    if (editor_ && editRow_ == ds_->getRow() && editColumn_ == column_ && editRow_ > 0)
        return editor_->text();
    return renderer_->editText(column_, ds_->getRow());
}

int DataWindow::setText(const QString& text) {
    // Works only on the edit control of the current cell. The store is not touched: the text goes
    // through validation and events later, in acceptText.
    if (!editor_ || editRow_ != ds_->getRow() || editColumn_ != column_ || editRow_ < 1)
        return -1;
    editor_->setText(text);
    // Marked by hand because setText does not emit textEdited; for the same reason editchanged is
    // not raised.
    editDirty_ = true;
    return 1;
}

int DataWindow::selectText(int start, int length) {
    if (!editor_ || editRow_ < 1)
        return 0;
    // Positions are counted from 1 for the caller and from 0 in QLineEdit, so start 1 becomes 0.
    editor_->setSelection(std::max(0, start - 1), length);
    return length;
}

QString DataWindow::getColumnName() const {
    return column_ ? ds_->columnName(column_) : QString();
}

// --- accept path ----------------------------------------------------------------------------

int DataWindow::raiseItemError(long row, int column, const QString& data, const QString& message) {
    const RenderObject* o = renderer_->columnObject(column);
    const DwObjectRef ref = o ? refOf(o->index, o->band) : DwObjectRef{};
    // The handler's answer decides: 0 refuses the value and shows the message, and any other
    // number keeps the message away. The caller gives 2 and 3 their meaning: store the value all
    // the same, or give it up and let the user go on.
    const int rc = answer(
        raise(QStringLiteral("itemerror"), {Value(int(row)), Value(ref.name), Value(data)}, ref));
    if (rc == 0)
        messageBox(QStringLiteral("Valor no válido"),
                   message.isEmpty()
                       ? QStringLiteral("El valor «%1» no es válido para %2.").arg(data, ref.name)
                       : message,
                   Icon::StopSign);
    return rc;
}

// Takes text to the store in a fixed order: conversion, validation rule, itemchanged, setItem.
// Returns 1 when the matter is settled and the focus may move on, which does not always mean that
// the value was stored, and -1 when it was refused. fromEditor tells whether the edit control has
// to be reset.
int DataWindow::storeText(long row, int column, const QString& typed, bool fromEditor) {
    const RenderObject* o = (renderer_->objects(), renderer_->columnObject(column));
    if (!o || row < 1 || row > ds_->rowCount())
        return -1;
    const ColumnType t = ds_->columnType(column);
    const DwObjectRef ref = refOf(o->index, o->band);
    QString s = typed;
    QString err;
    std::optional<Value> candidate;
    // Does more than test: it turns s from what was typed into what is to be stored (list data,
    // text without mask, changed case), fills candidate with the converted value and leaves the
    // reason for a refusal in err.
    auto fits = [&]() -> bool {
        if (s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'))) {
            err = QStringLiteral("El valor no puede tener varias líneas.");
            return false;
        }
        if (o->editStyle == QLatin1String("ddlb") || o->editStyle == QLatin1String("dddw")) {
            if (s.trimmed().isEmpty()) {
                s.clear();
                return true;
            }
            bool found = false;
            if (o->editStyle == QLatin1String("ddlb")) {
                for (const auto& [disp, data] : o->values)
                    if (disp.compare(s.trimmed(), Qt::CaseInsensitive) == 0 || data == s) {
                        s = data;
                        found = true;
                        break;
                    }
            } else if (DataStore* child = ds_->getChild(o->name)) {
                const int dc = child->columnNumber(
                    renderer_->property(o->index, QStringLiteral("dddw.datacolumn"), row));
                const int sc = child->columnNumber(
                    renderer_->property(o->index, QStringLiteral("dddw.displaycolumn"), row));
                // All display values are tried before any data value, so a text that is the
                // display of one row and the code of another means the first. Both loops stop at
                // the first match.
                for (long r = 1; dc && sc && r <= child->rowCount() && !found; ++r)
                    if (child->getItem(r, sc).toString().compare(s.trimmed(),
                                                                 Qt::CaseInsensitive) == 0) {
                        s = child->getItem(r, dc).toString();
                        found = true;
                    }
                for (long r = 1; dc && r <= child->rowCount() && !found; ++r)
                    if (child->getItem(r, dc).toString() == s.trimmed()) {
                        s = s.trimmed();
                        found = true;
                    }
            }
            // The property name is built from the style, giving ddlb.allowedit or dddw.allowedit.
            // With "yes", text that is not in the list goes on as typed to the checks below.
            const QString allow =
                renderer_->property(o->index, o->editStyle + QStringLiteral(".allowedit"), row);
            if (!found && allow != QLatin1String("yes")) {
                err = QStringLiteral("«%1» no está en la lista de %2.").arg(typed, o->name);
                return false;
            }
        }
        if (o->editStyle == QLatin1String("editmask") && !o->mask.isEmpty() &&
            o->mask != QLatin1String("?")) {
            if (isNumericKind(t.kind)) {
                if (s.trimmed().isEmpty())
                    return true;
                // The text as the mask shows it: its literals, "(...)" and "%" read back.
                auto d = parseNumberWithMask(s.trimmed(), o->mask);
                if (!d) {
                    err = QStringLiteral("«%1» no es un número válido.").arg(typed);
                    return false;
                }
                // The parsed number still has to fit the column's own type. This branch returns at
                // once, so the case and length checks below do not apply to masked numbers.
                candidate = dwcell::convert(t, Value(*d), &err);
                return bool(candidate);
            }
            if (t.kind == ColumnKind::Date) {
                QString digits = s;
                digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
                // No digits, or only zeros, means an empty date: "00/00/0000" left in the mask is
                // stored as null and not refused as an invalid date.
                if (digits.isEmpty() || digits.count(QLatin1Char('0')) == digits.size()) {
                    candidate = Value::null(Value::Type::Date);
                    return true;
                }
                auto d = parseDateWithMask(s.trimmed(), o->mask);
                if (!d) {
                    err = QStringLiteral("«%1» no es una fecha válida (%2).").arg(typed, o->mask);
                    return false;
                }
                candidate = Value(*d);
                return true;
            }
            if (t.kind == ColumnKind::Char) {
                // The text is stored without the mask's literals. The case and length checks that
                // follow therefore count only the raw characters.
                const QString raw = stripStringMask(s, o->mask);
                if (!fitsStringMask(raw, o->mask)) {
                    err = QStringLiteral("«%1» no tiene el formato %2.").arg(typed, o->mask);
                    return false;
                }
                s = raw;
            }
        }
        const QString c = renderer_->property(o->index, QStringLiteral("edit.case"), row);
        if (c == QLatin1String("upper"))
            s = s.toUpper();
        else if (c == QLatin1String("lower"))
            s = s.toLower();
        const int limit = renderer_->property(o->index, QStringLiteral("edit.limit"), row).toInt();
        // A limit of 0, or none set, means no limit. It is a separate rule from the column's own
        // size, tested next; both must hold.
        if (limit > 0 && s.size() > limit) {
            err = QStringLiteral("El valor tiene %1 caracteres; el máximo es %2.")
                      .arg(s.size())
                      .arg(limit);
            return false;
        }
        if (t.kind == ColumnKind::Char && t.size > 0 && s.size() > t.size) {
            err = QStringLiteral("El valor tiene %1 caracteres; el máximo es %2.")
                      .arg(s.size())
                      .arg(t.size);
            return false;
        }
        // Tested before the conversion so that the message can name the expected format.
        if (t.kind == ColumnKind::Date && !s.trimmed().isEmpty() && !parseDate(s.trimmed())) {
            err = QStringLiteral("«%1» no es una fecha válida (dd/mm/aaaa).").arg(typed);
            return false;
        }
        candidate = dwcell::fromText(t, s, &err);
        // For numbers, the message of the conversion is replaced by one that quotes the text as
        // the user typed it.
        if (!candidate && isNumericKind(t.kind))
            err = QStringLiteral("«%1» no es un número válido.").arg(typed);
        return bool(candidate);
    };
    if (!fits()) {
        // Here an answer of 2 refuses like 0 and 1, because the text gave no converted value that
        // could be stored.
        const int rc = raiseItemError(row, column, s, err);
        if (rc == 3) {
            if (fromEditor) {
                // Must come before placeEditor, which would otherwise keep the refused text
                // because the cell has not changed. The old value is shown again and the 1
                // returned lets the focus leave.
                editDirty_ = false;
                placeEditor();
            }
            return 1;
        }
        return -1;
    }
    const QString rule = ds_->validate(row, column, *candidate);
    if (!rule.isEmpty()) {
        const int rc = raiseItemError(row, column, s, rule);
        // The value converted well and only broke the rule, so the handler may have it stored
        // anyway. itemchanged is not raised on this path.
        if (rc == 2)
            return ds_->setItem(row, column, *candidate) == 1 ? 1 : -1;
        if (rc == 3) {
            if (fromEditor) {
                editDirty_ = false;
                placeEditor();
            }
            return 1;
        }
        return -1;
    }
    // A null value reaches the handlers as empty text, so a date typed as "00/00/0000" is
    // announced as "" and not with its zeros.
    const QString data = candidate->isNull() ? QString() : s;
    // Raised before setItem, so a handler that reads the column still finds the old value there
    // and gets the new one as data.
    const int rc = answer(
        raise(QStringLiteral("itemchanged"), {Value(int(row)), Value(ref.name), Value(data)}, ref));
    if (rc == 1) {
        // A refusal by itemchanged passes through itemerror too, with no text of its own, so the
        // general message is used. The answer 2 stores the value after all; 3 restores the old one
        // only if the text came from the edit control.
        const int erc = raiseItemError(row, column, data, QString());
        if (erc == 2)
            return ds_->setItem(row, column, *candidate) == 1 ? 1 : -1;
        if (erc == 3 && fromEditor) {
            editDirty_ = false;
            placeEditor();
            return 1;
        }
        return -1;
    }
    if (rc == 2) {
        // The handler wrote the column itself: show what it stored.
        if (fromEditor) {
            editDirty_ = false;
            placeEditor();
        }
        return 1;
    }
    if (ds_->setItem(row, column, *candidate) != 1) {
        // The store itself refused the value. The event is raised for the message, but its answer
        // no longer changes the result.
        raiseItemError(row, column, data, ds_->lastError());
        return -1;
    }
    if (fromEditor) {
        editDirty_ = false;
        placeEditor();
    }
    return 1;
}

// Returns 1 also when there is nothing to accept, so callers can read any other result as "stay in
// this cell".
int DataWindow::acceptText() {
    // The events raised by storeText may call back here, directly or through moveTo. The nested
    // call returns at once, so the same text is not stored and announced twice.
    if (inAccept_)
        return 1;
    if (!editor_ || !editDirty_ || editRow_ < 1 || editRow_ > ds_->rowCount())
        return 1;
    const QString text = editor_->text();
    if (text == editOriginal_) {
        editDirty_ = false;
        return 1; // unchanged text raises nothing
    }
    inAccept_ = true;
    const int rc = storeText(editRow_, editColumn_, text, true);
    inAccept_ = false;
    // After a refusal the cursor goes back to the edit control, where the refused text can be
    // corrected.
    if (rc != 1 && editor_ && editor_->isVisible())
        editor_->setFocus(Qt::OtherFocusReason);
    return rc;
}

// pos is the point clicked, relative to the object; a negative x means that the keyboard asked. An
// edit pending in another cell is accepted first, and if it is refused nothing is toggled.
void DataWindow::toggleItem(long row, int column, const QPointF& pos) {
    const RenderObject* o = renderer_->columnObject(column);
    if (!o || acceptText() != 1)
        return;
    QString next;
    if (o->editStyle == QLatin1String("checkbox")) {
        const QString on =
            unquote(renderer_->property(o->index, QStringLiteral("checkbox.on"), row));
        const QString off =
            unquote(renderer_->property(o->index, QStringLiteral("checkbox.off"), row));
        // Anything other than the "on" value, not only the "off" one, turns the box on.
        next = ds_->getItem(row, column).toString() == on ? off : on;
    } else {
        const int n = int(o->values.size());
        if (n == 0)
            return;
        // At least one column, so that the divisions below do not divide by zero when the property
        // is missing.
        const int cols = std::max(
            1, renderer_->property(o->index, QStringLiteral("radiobuttons.columns"), row).toInt());
        // Rounds up: 5 buttons in 2 columns take (5 + 1) / 2 = 3 lines.
        const int lines = (n + cols - 1) / cols;
        int k = 0;
        if (pos.x() >= 0) {
            const int cx = std::clamp(int(pos.x() / (o->rect.width() / cols)), 0, cols - 1);
            const int cy = std::clamp(int(pos.y() / (o->rect.height() / lines)), 0, lines - 1);
            // Buttons are numbered line by line. In a box 200 wide with 2 columns, x 130 gives
            // column 1; on the third line that is 2 * 2 + 1 = 5, and with 5 buttons it is capped
            // at 4, the last one.
            k = std::min(n - 1, cy * cols + cx);
        } else {
            // Space: the next button.
            const QString cur = ds_->getItem(row, column).toString();
            // After the last button it wraps round to the first: with 3 buttons, (2 + 1) % 3 = 0.
            // A value that matches no button leaves k at 0, so the first is chosen.
            for (int i = 0; i < n; ++i)
                if (o->values[size_t(i)].second == cur)
                    k = (i + 1) % n;
        }
        next = o->values[size_t(k)].second;
    }
    // Pressing the button already chosen raises no events and stores nothing.
    if (next == ds_->getItem(row, column).toString())
        return;
    // Follows the same path as typed text, with its rule and events, but leaves the edit control
    // alone.
    storeText(row, column, next, false);
    if (view_)
        view_->viewport()->update();
}

// --- navigation -----------------------------------------------------------------------------

bool DataWindow::moveTo(long row, int column, bool fireItemFocus) {
    // A value the cell refuses stops the move before anything else happens. The order matters: the
    // edit is stored while its cell is still the current one, and only then do row and column
    // change.
    if (acceptText() != 1)
        return false;
    const long current = ds_->getRow();
    const bool rowMoves = row != current;
    if (rowMoves) {
        if (row < 1 || row > ds_->rowCount())
            return false;
        // Asked before the row or column is touched, so a veto leaves the position as it was. An
        // edit accepted above stays stored.
        if (answer(raise(QStringLiteral("rowfocuschanging"),
                         {Value(int(current)), Value(int(row))})) == 1)
            return false;
    }
    const bool colMoves = column != column_;
    // Set before the row, so handlers of rowfocuschanged already find the new column.
    column_ = column;
    if (rowMoves)
        ds_->setRow(row); // raises rowfocuschanged through the store's hook
    placeEditor();
    if (fireItemFocus && (colMoves || rowMoves)) {
        const RenderObject* o = renderer_->columnObject(column_);
        raise(QStringLiteral("itemfocuschanged"),
              {Value(int(ds_->getRow())), Value(o ? o->name : QString())},
              o ? refOf(o->index, o->band) : DwObjectRef{});
    }
    // The edit control takes the focus only if the control already has it, so a move made by a
    // program does not pull the cursor away from another control.
    if (editor_ && editor_->isVisible() && view_ && (view_->hasFocus() || focused_))
        editor_->setFocus(Qt::OtherFocusReason);
    return true;
}

int DataWindow::setColumn(int column) {
    if (column < 1 || column > ds_->columnCount() || !renderer_->columnObject(column))
        return -1;
    return moveTo(ds_->getRow(), column) ? 1 : -1;
}

int DataWindow::setColumn(const QString& name) {
    return setColumn(ds_->columnNumber(name));
}

int DataWindow::setRow(long row) {
    if (row < 1 || row > ds_->rowCount())
        return -1;
    return moveTo(row, column_) ? 1 : -1;
}

int DataWindow::scrollToRow(long row) {
    // Rows not read yet are fetched before the clamp below, which would otherwise stop at the last
    // row loaded so far.
    if (row > ds_->rowsRead())
        readRest();
    if (ds_->rowCount() == 0)
        return -1;
    // A row past the end goes to the last one: 900 of 500 becomes 500. The check for an empty
    // store above must come first, as the range needs at least one row.
    row = std::clamp<long>(row, 1, ds_->rowCount());
    if (!moveTo(row, column_))
        return -1;
    ensureVisible(row);
    // ensureVisible may scroll after moveTo has placed the edit control, so it is placed again.
    placeEditor();
    return 1;
}

bool DataWindow::moveByTab(bool backward) {
    const long row = ds_->getRow();
    if (row < 1)
        return false;
    const std::vector<int> order = tabOrder();
    if (order.empty())
        return false;
    auto at = std::find(order.begin(), order.end(), column_);
    long r = row;
    // If the current column is not in the order, -1 lets a forward step begin with the first
    // column of the same row.
    long i = at == order.end() ? -1 : long(at - order.begin());
    // The next editable column, moving on to the next row after the last one.
    for (size_t step = 0; step < order.size() * 2; ++step) {
        i += backward ? -1 : 1;
        if (i >= long(order.size())) {
            if (r >= ds_->rowCount())
                return false;
            ++r;
            i = 0;
        } else if (i < 0) {
            if (r <= 1)
                return false;
            --r;
            i = long(order.size()) - 1;
        }
        if (isEditable(order[size_t(i)], r))
            return moveTo(r, order[size_t(i)]);
    }
    return false;
}

bool DataWindow::moveByRows(long delta) {
    const long row = ds_->getRow();
    const long target = std::clamp<long>(row + delta, 1, ds_->rowCount());
    // At the first or last row there is nowhere to go, but the key still accepts what was typed,
    // so Down on the last row stores the edit.
    if (target == row || target < 1)
        return acceptText() == 1;
    return moveTo(target, column_);
}

bool DataWindow::keyPress(int qtKey, Qt::KeyboardModifiers mods, const QString&) {
    // Esc over an edit gives the cell the value it had before the typing, and frees it: a value
    // the cell refused no longer holds the cursor.
    if (qtKey == Qt::Key_Escape && editor_ && editor_->isVisible() && editDirty_) {
        editor_->setText(editOriginal_);
        editor_->selectAll();
        editDirty_ = false;
        return true;
    }
    const int vkey = virtualKey(qtKey, mods);
    // The handler sees the key before any built-in action, and an answer of 1 keeps that action
    // from running.
    if (vkey && answer(raise(keyEvent_, {Value(vkey), Value(keyFlags(mods))})) == 1)
        return true;
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    // In preview the keys only scroll; there is no cell to move to or edit.
    if (preview_) {
        QScrollBar* v = view_ ? view_->verticalScrollBar() : nullptr;
        if (!v)
            return false;
        if (qtKey == Qt::Key_PageDown || qtKey == Qt::Key_Down) {
            v->setValue(v->value() + (qtKey == Qt::Key_Down ? v->singleStep() : v->pageStep()));
            return true;
        }
        if (qtKey == Qt::Key_PageUp || qtKey == Qt::Key_Up) {
            v->setValue(v->value() - (qtKey == Qt::Key_Up ? v->singleStep() : v->pageStep()));
            return true;
        }
        return false;
    }
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (answer(raise(enterEvent_, {})) == 1)
            return true;
        // Shift reverses the direction only when Enter acts as Tab. The key counts as used even if
        // the move was refused, so it does not go on to the line edit.
        if (enterAsTab_)
            moveByTab(mods.testFlag(Qt::ShiftModifier));
        else
            moveByRows(1);
        return true;
    case Qt::Key_Tab:
        if (ctrl)
            return false;
        // Used even when there is no further cell, so Tab does not take the focus out of the
        // control. Ctrl+Tab is left to the widgets.
        moveByTab(mods.testFlag(Qt::ShiftModifier));
        return true;
    // Qt reports Shift+Tab as this key of its own.
    case Qt::Key_Backtab:
        moveByTab(true);
        return true;
    case Qt::Key_Up:
        moveByRows(-1);
        return true;
    case Qt::Key_Down:
        if (mods.testFlag(Qt::AltModifier) && editor_ && editor_->completer()) {
            // An empty prefix opens the whole list and not just the entries that match the text in
            // the cell.
            editor_->completer()->setCompletionPrefix(QString());
            editor_->completer()->complete();
            return true;
        }
        moveByRows(1);
        return true;
    case Qt::Key_F4:
        if (editor_ && editor_->completer()) {
            editor_->completer()->setCompletionPrefix(QString());
            editor_->completer()->complete();
            return true;
        }
        return false;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
        // One less than the rows in view, so a row of the old page stays as a reference: with rows
        // 3 to 12 visible the move is 9. It is at least 1, so the key moves even when a single row
        // fits.
        const long page = std::max<long>(1, lastVisibleRow() - firstVisibleRow());
        moveByRows(qtKey == Qt::Key_PageDown ? page : -page);
        return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End:
        // Without Ctrl these keys belong to the text cursor inside the edit control.
        if (!ctrl)
            return false;
        moveTo(qtKey == Qt::Key_Home ? 1 : ds_->rowCount(), column_);
        ensureVisible(ds_->getRow());
        return true;
    case Qt::Key_Space: {
        const RenderObject* o = renderer_->columnObject(column_);
        // Only toggles take the space bar; in any other column it has to reach the edit control as
        // a character. The negative point tells toggleItem that there was no click.
        if (isToggle(o) && isEditable(column_, ds_->getRow())) {
            toggleItem(ds_->getRow(), column_, QPointF(-1, -1));
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace rt
