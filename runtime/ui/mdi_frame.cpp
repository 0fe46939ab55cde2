#include "runtime/ui/mdi_frame.h"

#include <QAction>
#include <QChildEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QShortcutEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

#include "runtime/ui/keys.h"
#include "runtime/ui/menu.h"

namespace rt {

namespace {

bool& textUnderPictures() {
    static bool on = true;
    return on;
}

bool& tipsOn() {
    static bool on = true;
    return on;
}

QList<QPointer<MdiFrame>>& frames() {
    static QList<QPointer<MdiFrame>> list;
    return list;
}

void collectToolbarItems(MenuItem* item, QList<MenuItem*>& out) {
    for (MenuItem* child : item->items()) {
        if (child->hasToolbarButton())
            out.append(child);
        // A cascading item's children are buttons of its drop-down, not of the bar.
        if (!dynamic_cast<CascadingMenuItem*>(child))
            collectToolbarItems(child, out);
    }
}

void collectShortcutItems(MenuItem* item, QList<MenuItem*>& out) {
    for (MenuItem* child : item->items()) {
        if (!shortcutSequence(child->shortcut()).isEmpty())
            out.append(child);
        collectShortcutItems(child, out);
    }
}

// The client area, whose margins keep the sheets out of the strip a floating panel stands in.
class ClientArea : public QMdiArea {
public:
    using QAbstractScrollArea::setViewportMargins;
    using QAbstractScrollArea::viewportMargins;
    using QMdiArea::QMdiArea;
};

// A window of the frame's own that floats over it (a popup such as the smart search or the
// messages), as opposed to its menus, dialogs and floating toolbar.
bool isFloatingPanel(const QWidget* w) {
    return w && w->isWindow() && w->windowType() == Qt::Tool && !qobject_cast<const QToolBar*>(w);
}

void placeSheetsBesidePanels(MdiFrame& frame);

// Watches the frame's own top-level children: a floating panel shown, moved, resized or gone
// (and the frame resized) places the sheets beside the panels again, once the event is over.
class PanelWatcher : public QObject {
public:
    explicit PanelWatcher(MdiFrame* frame) : QObject(frame), frame_(frame) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::ChildAdded:
            if (QObject* c = static_cast<QChildEvent*>(e)->child(); c && c->isWidgetType())
                c->installEventFilter(this);
            break;
        case QEvent::ChildRemoved:
            update();
            break;
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            if (o == frame_->mainWindow() || isFloatingPanel(qobject_cast<QWidget*>(o)))
                update();
            break;
        default:
            break;
        }
        return false;
    }
    void update() {
        if (pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            if (frame_)
                placeSheetsBesidePanels(*frame_);
        });
    }

private:
    QPointer<MdiFrame> frame_;
    bool pending_ = false;
};

// A top menu's letter (Alt and the letter after "&") and an item's key on the same Alt
// combination make Qt call the key ambiguous and hand it to either; the item's key wins, as
// keys of the menu go before its letters.
class MnemonicGuard : public QObject {
public:
    explicit MnemonicGuard(MdiFrame* frame) : QObject(frame), frame_(frame) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Shortcut || !frame_)
            return false;
        auto* se = static_cast<QShortcutEvent*>(e);
        return se->isAmbiguous() && frame_->chooseShortcut(se->key());
    }

private:
    QPointer<MdiFrame> frame_;
};

// The client area leaves a strip free under the floating panels the frame owns (popups over
// its left or right side), so no sheet, its title bar or its grid lies under one.
void placeSheetsBesidePanels(MdiFrame& frame) {
    auto* area = static_cast<ClientArea*>(frame.mdiArea());
    const QRect client(area->mapToGlobal(QPoint(0, 0)), area->size());
    // A panel may take at most half the client area; the sheets keep the rest.
    const int room = client.width() / 2;
    constexpr int kGap = 4;
    int left = 0, right = 0;
    for (QObject* c : frame.mainWindow()->children()) {
        auto* w = qobject_cast<QWidget*>(c);
        if (!isFloatingPanel(w) || !w->isVisible())
            continue;
        const QRect g = w->frameGeometry();
        if (!g.intersects(client))
            continue;
        if (g.center().x() >= client.center().x())
            right = std::max(right, std::min(room, client.right() - g.left() + 1 + kGap));
        else
            left = std::max(left, std::min(room, g.right() - client.left() + 1 + kGap));
    }
    const QMargins now = area->viewportMargins();
    if (now.left() == left && now.right() == right)
        return;
    area->setViewportMargins(left, 0, right, 0);
    // A sheet that stood in the strip comes back beside it, as far as its width allows.
    const QRect inside = area->viewport()->rect();
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (sub->isMaximized() || sub->isMinimized())
            continue;
        QRect g = sub->geometry();
        if (g.right() > inside.right())
            g.moveRight(inside.right());
        if (g.left() < inside.left())
            g.moveLeft(inside.left());
        sub->move(g.topLeft());
    }
}

} // namespace

MdiFrame::MdiFrame() : Window(WindowType::MdiFrame) {
    setClassName(QStringLiteral("mdiframe"));
    QMainWindow* mw = mainWindow();
    area_ = new ClientArea(mw);
    area_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    mw->setCentralWidget(area_);
    mw->statusBar();
    toolBar_ = new QToolBar(mw);
    toolBar_->setObjectName(QStringLiteral("frameToolbar"));
    mw->addToolBar(Qt::TopToolBarArea, toolBar_);
    QObject::connect(area_, &QMdiArea::subWindowActivated, this,
                     [this](QMdiSubWindow* sub) { onSubWindowActivated(sub); });
    frames().append(this);
    applyToolbarStyle();
    mw->installEventFilter(new PanelWatcher(this));
    mw->menuBar()->installEventFilter(new MnemonicGuard(this));
}

MdiFrame::~MdiFrame() {
    frames().removeAll(QPointer<MdiFrame>(this));
    frames().removeAll(QPointer<MdiFrame>());
    if (shown_)
        shown_->setLayoutListener({});
}

MdiFrame* MdiFrame::applicationFrame() {
    for (auto it = frames().rbegin(); it != frames().rend(); ++it) {
        if (*it && (*it)->isOpen())
            return it->data();
    }
    return nullptr;
}

QMainWindow* MdiFrame::mainWindow() const {
    return static_cast<QMainWindow*>(widget());
}

QMdiArea* MdiFrame::mdiArea() const {
    return area_;
}

QMenuBar* MdiFrame::menuBar() const {
    return mainWindow()->menuBar();
}

Window* MdiFrame::activeSheet() const {
    return current_ && current_->isOpen() ? current_.data() : nullptr;
}

QList<Window*> MdiFrame::sheets() const {
    QList<Window*> list;
    for (const auto& s : sheets_) {
        if (s && s->isOpen())
            list.append(s.data());
    }
    return list;
}

void MdiFrame::activateSheet(Window* sheet) {
    if (!sheet || !sheet->subWindow_)
        return;
    area_->setActiveSubWindow(sheet->subWindow_);
    // The frame gives the focus back to the widget that had it when it is active again, and
    // the sheet holding that widget comes to the front: the focus moves into this sheet so
    // that one behind a dialog (a report asking its parameters) stays in front.
    QWidget* enfocado = mainWindow()->focusWidget();
    QWidget* superficie = sheet->subWindow_->widget();
    if (superficie && (!enfocado || !superficie->isAncestorOf(enfocado))) {
        // The control it had last, else its first control that takes the focus: the sheet's
        // keys are bound to its own widgets.
        QWidget* destino = superficie->focusWidget();
        for (QWidget* w = superficie->nextInFocusChain(); !destino && w && w != superficie;
             w = w->nextInFocusChain()) {
            if (!superficie->isAncestorOf(w))
                break;
            if (w->isVisibleTo(superficie) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                destino = w;
        }
        (destino ? destino : superficie)->setFocus(Qt::OtherFocusReason);
    }
    // Qt activates sub-windows only while the frame is the active window; the sheet is the
    // current one either way.
    if (current_ != sheet)
        onSubWindowActivated(sheet->subWindow_);
}

void MdiFrame::arrangeSheets(int kind) {
    // The sheets in the order they stand in the client area, minimised ones apart: tiling and
    // layering lay out the others, arranging icons lines the minimised ones up.
    QList<QMdiSubWindow*> abiertas, minimizadas;
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isVisible() && !sub->isMinimized())
            continue;
        (sub->isMinimized() ? minimizadas : abiertas).append(sub);
    }
    const QRect area = area_->viewport()->rect();
    auto colocar = [](QMdiSubWindow* sub, const QRect& r) {
        if (sub->isMaximized())
            sub->showNormal();
        sub->setGeometry(r);
    };
    switch (kind) {
    case 0:   // side by side: one column per sheet
    case 4: { // stacked: one row per sheet
        const int n = int(abiertas.size());
        for (int i = 0; i < n; ++i) {
            QRect r;
            if (kind == 0) {
                const int x0 = area.width() * i / n, x1 = area.width() * (i + 1) / n;
                r = QRect(x0, 0, x1 - x0, area.height());
            } else {
                const int y0 = area.height() * i / n, y1 = area.height() * (i + 1) / n;
                r = QRect(0, y0, area.width(), y1 - y0);
            }
            colocar(abiertas[i], r);
        }
        break;
    }
    case 1: // layers: every sheet covers the whole client area, the active one on top
        for (QMdiSubWindow* sub : abiertas)
            colocar(sub, area);
        if (QMdiSubWindow* activa = area_->activeSubWindow())
            activa->raise();
        break;
    case 2:
        area_->cascadeSubWindows();
        break;
    case 3: { // icons: the minimised sheets in a row along the bottom, wrapping upwards
        int x = 0, y = area.height();
        for (QMdiSubWindow* sub : minimizadas) {
            const QSize s = sub->size();
            if (x > 0 && x + s.width() > area.width()) {
                x = 0;
                y -= s.height();
            }
            sub->move(x, y - s.height());
            x += s.width();
        }
        break;
    }
    default:
        break;
    }
}

void MdiFrame::setMicroHelp(const QString& text) {
    mainWindow()->statusBar()->showMessage(text);
}

QString MdiFrame::microHelp() const {
    return mainWindow()->statusBar()->currentMessage();
}

QList<QKeySequence> MdiFrame::liveShortcuts() const {
    QList<QKeySequence> list;
    for (QShortcut* s : shortcuts_) {
        if (s->isEnabled())
            list.append(s->key());
    }
    return list;
}

void MdiFrame::attachSheet(Window* sheet, QMdiSubWindow* sub) {
    sheets_.append(sheet);
    area_->addSubWindow(sub);
}

void MdiFrame::detachSheet(Window* sheet) {
    const bool wasCurrent = current_ == sheet;
    sheets_.removeAll(QPointer<Window>(sheet));
    sheets_.removeAll(QPointer<Window>());
    if (sheet->subWindow_ && area_)
        area_->removeSubWindow(sheet->subWindow_);
    if (wasCurrent) {
        current_ = nullptr;
        if (!sheets_.isEmpty())
            activateSheet(sheets_.last().data());
    }
    refreshMenu();
}

void MdiFrame::onSubWindowActivated(QMdiSubWindow* sub) {
    // A null sub-window also comes when the frame itself loses the focus; the current sheet
    // stays current then.
    if (!sub)
        return;
    Window* next = nullptr;
    for (const auto& s : sheets_) {
        if (s && s->subWindow_ == sub)
            next = s.data();
    }
    if (!next || next == current_)
        return;
    QPointer<Window> previous = current_;
    current_ = next;
    if (previous && previous->isOpen())
        previous->handleActivation(false);
    refreshMenu();
    if (current_)
        current_->handleActivation(true);
}

void MdiFrame::refreshMenu() {
    Menu* m = nullptr;
    if (Window* sheet = activeSheet())
        m = sheet->menu();
    if (!m)
        m = menu();
    showMenu(m);
}

void MdiFrame::showMenu(Menu* m) {
    if (shown_ == m && m)
        return;
    if (shown_)
        shown_->setLayoutListener({});
    shown_ = m;
    QMenuBar* bar = menuBar();
    bar->clear();
    windowListActions_.clear();
    if (m) {
        for (MenuItem* item : m->items())
            bar->addAction(item->action());
        // The window list goes into the next-to-last item of the bar.
        const int n = int(m->items().size());
        if (n >= 2) {
            QMenu* windows = m->items().at(n - 2)->submenu();
            if (windows && !windows->property("rt_window_list").toBool()) {
                windows->setProperty("rt_window_list", true);
                QObject::connect(windows, &QMenu::aboutToShow, this, [this, windows] {
                    if (shown_ && shown_->items().size() >= 2 &&
                        shown_->items().at(shown_->items().size() - 2)->submenu() == windows)
                        fillWindowList(windows);
                });
            }
        }
        QPointer<MdiFrame> self(this);
        m->setLayoutListener([self] {
            if (self) {
                self->rebuildToolbar();
                self->rebuildShortcuts();
            }
        });
    }
    const bool sheetMenu = m && m != menu();
    toolBar_->setWindowTitle(sheetMenu ? sheetToolbarTitle_ : frameToolbarTitle_);
    rebuildToolbar();
    rebuildShortcuts();
}

void MdiFrame::fillWindowList(QMenu* windows) {
    for (QAction* a : windowListActions_) {
        windows->removeAction(a);
        delete a;
    }
    windowListActions_.clear();
    const QList<Window*> list = sheets();
    if (list.isEmpty())
        return;
    QAction* sep = new QAction(windows);
    sep->setSeparator(true);
    windows->addAction(sep);
    windowListActions_.append(sep);
    int n = 1;
    for (Window* sheet : list) {
        QAction* a = new QAction(QStringLiteral("&%1 %2").arg(n++).arg(sheet->title()), windows);
        a->setCheckable(true);
        a->setChecked(sheet == activeSheet());
        QPointer<Window> target(sheet);
        QObject::connect(a, &QAction::triggered, this, [this, target] {
            if (target && target->isOpen())
                activateSheet(target.data());
        });
        windows->addAction(a);
        windowListActions_.append(a);
    }
}

void MdiFrame::rebuildToolbar() {
    toolBar_->clear();
    if (!shown_)
        return;
    QList<MenuItem*> items;
    collectToolbarItems(shown_, items);
    std::stable_sort(items.begin(), items.end(), [](MenuItem* a, MenuItem* b) {
        return a->toolbarItemOrder() < b->toolbarItemOrder();
    });
    for (MenuItem* item : items) {
        if (item->toolbarItemSpace() > 0 && !toolBar_->actions().isEmpty()) {
            auto* gap = new QWidget(toolBar_);
            gap->setFixedWidth(item->toolbarItemSpace() > 1 ? 12 : 4);
            toolBar_->addWidget(gap);
        }
        if (auto* cascading = dynamic_cast<CascadingMenuItem*>(item))
            cascading->rebuildDropDown();
        QAction* action = item->toolbarAction();
        toolBar_->addAction(action);
        if (auto* cascading = dynamic_cast<CascadingMenuItem*>(item)) {
            if (auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(action)))
                button->setPopupMode(cascading->dropDown() ? QToolButton::InstantPopup
                                                           : QToolButton::MenuButtonPopup);
        }
    }
    applyToolbarStyle();
}

void MdiFrame::rebuildShortcuts() {
    qDeleteAll(shortcuts_);
    shortcuts_.clear();
    if (!shown_)
        return;
    QList<MenuItem*> items;
    collectShortcutItems(shown_, items);
    for (MenuItem* item : items) {
        auto* sc = new QShortcut(shortcutSequence(item->shortcut()), mainWindow());
        sc->setContext(Qt::WindowShortcut);
        QPointer<MenuItem> target(item);
        QObject::connect(sc, &QShortcut::activated, this, [target] {
            if (target)
                target->choose();
        });
        QObject::connect(sc, &QShortcut::activatedAmbiguously, this,
                         [this, key = sc->key()] { chooseShortcut(key); });
        shortcuts_.append(sc);
    }
}

bool MdiFrame::chooseShortcut(const QKeySequence& key) {
    for (QShortcut* s : shortcuts_) {
        if (s->isEnabled() && s->key() == key) {
            emit s->activated();
            return true;
        }
    }
    return false;
}

void MdiFrame::placeToolbar() {
    QMainWindow* mw = mainWindow();
    const bool shown = toolBar_->isVisible() || toolbarVisible_;
    mw->removeToolBar(toolBar_);
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    switch (alignment_) {
    case 0:
        area = Qt::LeftToolBarArea;
        break;
    case 2:
        area = Qt::RightToolBarArea;
        break;
    case 3:
        area = Qt::BottomToolBarArea;
        break;
    default:
        break;
    }
    mw->addToolBar(area, toolBar_);
    if (alignment_ == 4) {
        // Floating: the bar leaves the dock areas as a small tool window over the frame.
        toolBar_->setParent(mw, Qt::Tool);
        toolBar_->move(mw->mapToGlobal(QPoint(40, 60)));
    }
    toolBar_->setVisible(shown && toolbarVisible_);
}

void MdiFrame::setToolbarAlignment(int alignment) {
    if (alignment < 0 || alignment > 4)
        return;
    alignment_ = alignment;
    placeToolbar();
}

int MdiFrame::toolbarAlignment() const {
    if (toolBar_->isFloating() || toolBar_->isWindow())
        return 4;
    switch (mainWindow()->toolBarArea(toolBar_)) {
    case Qt::LeftToolBarArea:
        return 0;
    case Qt::TopToolBarArea:
        return 1;
    case Qt::RightToolBarArea:
        return 2;
    case Qt::BottomToolBarArea:
        return 3;
    default:
        return alignment_;
    }
}

void MdiFrame::setToolbarVisible(bool visible) {
    toolbarVisible_ = visible;
    toolBar_->setVisible(visible);
}

void MdiFrame::setToolbarTitle(const QString& title) {
    frameToolbarTitle_ = title;
    if (!shown_ || shown_ == menu())
        toolBar_->setWindowTitle(title);
}

void MdiFrame::setSheetToolbarTitle(const QString& title) {
    sheetToolbarTitle_ = title;
    if (shown_ && shown_ != menu())
        toolBar_->setWindowTitle(title);
}

void MdiFrame::applyToolbarStyle() {
    toolBar_->setToolButtonStyle(textUnderPictures() ? Qt::ToolButtonTextUnderIcon
                                                     : Qt::ToolButtonIconOnly);
    for (QAction* a : toolBar_->actions()) {
        if (auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(a)))
            button->setToolTip(tipsOn() ? a->toolTip() : QString());
    }
}

void MdiFrame::setToolbarText(bool on) {
    textUnderPictures() = on;
    for (const auto& f : frames()) {
        if (f)
            f->applyToolbarStyle();
    }
}

bool MdiFrame::toolbarText() {
    return textUnderPictures();
}

void MdiFrame::setToolbarTips(bool on) {
    tipsOn() = on;
    for (const auto& f : frames()) {
        if (f)
            f->applyToolbarStyle();
    }
}

bool MdiFrame::toolbarTips() {
    return tipsOn();
}

} // namespace rt
