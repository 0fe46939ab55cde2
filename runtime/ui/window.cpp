#include "runtime/ui/window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "runtime/sys/key_state.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/mdi_frame.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/units.h"

namespace rt {

namespace {

QList<QPointer<Window>>& registry() {
    static QList<QPointer<Window>> list;
    return list;
}

ModalDriver& modalDriver() {
    static ModalDriver driver;
    return driver;
}

// Sheet sub-windows hand the desktop's close request to the window's own close.
class SubWindowFilter : public QObject {
public:
    SubWindowFilter(Window* w, QObject* parent) : QObject(parent), window_(w) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Close && window_) {
            e->ignore();
            window_->handleCloseRequest();
            return true;
        }
        return false;
    }

private:
    QPointer<Window> window_;
};

} // namespace

// The Qt side of a window: forwards what the desktop does to the window's events.
class WindowSurface : public QWidget {
public:
    explicit WindowSurface(Window* w) : window_(w) {}

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (window_)
            window_->handleResize();
    }
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (window_)
            window_->handleCloseRequest();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (window_)
            window_->handleKey(virtualKey(*e), keyFlags(e->modifiers()));
        QWidget::keyPressEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (window_)
            window_->handleDoubleClick(keyFlags(e->modifiers()),
                                       pixelsToUnitsX(int(e->position().x())),
                                       pixelsToUnitsY(int(e->position().y())));
    }
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (e->type() == QEvent::ActivationChange && window_ && !window_->isSheet() && isWindow())
            window_->handleActivation(isActiveWindow());
    }

private:
    QPointer<Window> window_;
};

// The frame's main window forwards the same requests.
class FrameMainWindow : public QMainWindow {
public:
    explicit FrameMainWindow(Window* w) : window_(w) {}

protected:
    void resizeEvent(QResizeEvent* e) override {
        QMainWindow::resizeEvent(e);
        if (window_)
            window_->handleResize();
    }
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (window_)
            window_->handleCloseRequest();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (window_)
            window_->handleKey(virtualKey(*e), keyFlags(e->modifiers()));
        QMainWindow::keyPressEvent(e);
    }
    void changeEvent(QEvent* e) override {
        QMainWindow::changeEvent(e);
        if (e->type() == QEvent::ActivationChange && window_)
            window_->handleActivation(isActiveWindow());
    }

private:
    QPointer<Window> window_;
};

QWidget* createFrameMainWindow(Window* w) {
    return new FrameMainWindow(w);
}

Window::Window(WindowType type) : type_(type) {
    setClassName(QStringLiteral("window"));
    if (type == WindowType::MdiFrame)
        surface_ = createFrameMainWindow(this);
    else
        surface_ = new WindowSurface(this);
    surface_->setAttribute(Qt::WA_DeleteOnClose, false);
    registry().append(this);
}

Window::~Window() {
    invalidate();
    registry().removeAll(QPointer<Window>(this));
    registry().removeAll(QPointer<Window>());
    if (sheetOf_)
        sheetOf_->detachSheet(this);
    if (subWindow_)
        delete subWindow_.data(); // holds the surface
    else if (surface_)
        delete surface_.data();
}

bool Window::isSheet() const {
    return !sheetOf_.isNull();
}

MdiFrame* Window::frame() const {
    return sheetOf_.data();
}

QWidget* Window::widget() const {
    return surface_.data();
}

QWidget* Window::topWidget() const {
    if (subWindow_)
        return subWindow_.data();
    return surface_.data();
}

void Window::setTitle(const QString& title) {
    title_ = title;
    if (QWidget* top = topWidget())
        top->setWindowTitle(title);
}

bool Window::visible() const {
    QWidget* top = topWidget();
    return top && top->isVisible();
}

void Window::setVisible(bool visible) {
    if (QWidget* top = topWidget())
        top->setVisible(visible);
}

bool Window::enabled() const {
    QWidget* top = topWidget();
    return top && top->isEnabled();
}

void Window::setEnabled(bool enabled) {
    if (QWidget* top = topWidget())
        top->setEnabled(enabled);
}

int Window::windowState() const {
    QWidget* top = topWidget();
    if (!top)
        return 0;
    if (top->isMinimized())
        return int(WindowState::Minimized);
    if (top->isMaximized())
        return int(WindowState::Maximized);
    return int(WindowState::Normal);
}

void Window::setWindowState(int state) {
    QWidget* top = topWidget();
    if (!top)
        return;
    switch (state) {
    case 1:
        top->showMinimized();
        break;
    case 2:
        top->showMaximized();
        break;
    default:
        top->showNormal();
        break;
    }
}

namespace {
// A panel floating over the frame (a popup the frame owns): its place is given from the frame's
// top left corner, as a sheet's is from the client area's.
bool isFramePanel(const Window* w) {
    const QWidget* top = w->topWidget();
    if (w->windowType() != WindowType::Popup || !top || !top->isWindow() ||
        top->windowType() != Qt::Tool)
        return false;
    const MdiFrame* f = MdiFrame::applicationFrame();
    return f && f != w && top->parentWidget() == f->mainWindow();
}

QPoint placeOrigin(const Window* w) {
    if (!isFramePanel(w))
        return QPoint(0, 0);
    return MdiFrame::applicationFrame()->mainWindow()->mapToGlobal(QPoint(0, 0));
}
} // namespace

int Window::x() const {
    return topWidget() ? pixelsToUnitsX(topWidget()->x() - placeOrigin(this).x()) : 0;
}
int Window::y() const {
    return topWidget() ? pixelsToUnitsY(topWidget()->y() - placeOrigin(this).y()) : 0;
}
int Window::width() const {
    return topWidget() ? pixelsToUnitsX(topWidget()->width()) : 0;
}
int Window::height() const {
    return topWidget() ? pixelsToUnitsY(topWidget()->height()) : 0;
}

void Window::move(int x, int y) {
    moved_ = true;
    if (QWidget* top = topWidget())
        top->move(placeOrigin(this) + QPoint(unitsToPixelsX(x), unitsToPixelsY(y)));
    // A shown sheet that its script moves or widens past the client area comes back inside.
    if (subWindow_ && subWindow_->isVisible())
        keepInsideClientArea();
}

void Window::resize(int width, int height) {
    if (QWidget* top = topWidget())
        top->resize(unitsToPixelsX(width), unitsToPixelsY(height));
    if (subWindow_ && subWindow_->isVisible())
        keepInsideClientArea();
}

void Window::setBackColor(long colour) {
    backColor_ = colour;
    if (!surface_ || colour < 0 || colour > 0xFFFFFF)
        return;
    QPalette pal = surface_->palette();
    pal.setColor(QPalette::Window,
                 QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)));
    surface_->setPalette(pal);
    surface_->setAutoFillBackground(true);
}

void Window::setTopMost(bool topMost) {
    QWidget* top = topWidget();
    if (!top)
        return;
    if (subWindow_) {
        if (topMost)
            subWindow_->raise();
        return;
    }
    // Setting the flag again would hide and show the window, taking the focus from whoever had
    // it: a window kept in front by a timer (the splash) would steal every tick.
    if (top->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != topMost) {
        const bool shown = top->isVisible();
        top->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
        if (shown)
            top->show();
    }
    if (!topMost)
        return;
    // Never in front of the question the user is answering: it is kept on top as well, and
    // raised over this one.
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == top) {
        top->raise();
        return;
    }
    if (!modal->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        QWidget* focus = modal->focusWidget();
        modal->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        modal->show();
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
    }
    modal->raise();
    modal->activateWindow();
}

void Window::setFocus() {
    if (sheetOf_ && subWindow_)
        sheetOf_->activateSheet(this);
    if (QWidget* top = topWidget()) {
        top->raise();
        top->activateWindow();
    }
    if (surface_)
        surface_->setFocus();
}

Menu* Window::menu() const { return menu_.data(); }

void Window::setMenu(Menu* menu) {
    if (menu_ == menu)
        return;
    menu_ = menu;
    if (menu) {
        menu->setParent(this);
        menu->setParentWindow(this);
    }
    if (auto* f = dynamic_cast<MdiFrame*>(this))
        f->refreshMenu();
    else if (sheetOf_)
        sheetOf_->refreshMenu();
}

int Window::pointerX() const {
    return surface_ ? pixelsToUnitsX(surface_->mapFromGlobal(QCursor::pos()).x()) : 0;
}

int Window::pointerY() const {
    return surface_ ? pixelsToUnitsY(surface_->mapFromGlobal(QCursor::pos()).y()) : 0;
}

void Window::timer(double seconds) {
    if (seconds <= 0) {
        if (timer_)
            timer_->stop();
        return;
    }
    if (!timer_) {
        timer_ = new QTimer(this);
        QObject::connect(timer_, &QTimer::timeout, this, [this] {
            if (isOpen())
                runScript([this] { callEvent(QStringLiteral("timer")); });
        });
    }
    timer_->start(int(seconds * 1000));
}

bool Window::timerActive() const {
    return timer_ && timer_->isActive();
}

void Window::handleResize() {
    if (!isOpen())
        return;
    QWidget* top = topWidget();
    const int state = windowState();
    const int w = surface_ ? pixelsToUnitsX(surface_->width()) : 0;
    const int h = surface_ ? pixelsToUnitsY(surface_->height()) : 0;
    (void)top;
    runScript([&] { callEvent(QStringLiteral("resize"), {Value(state), Value(w), Value(h)}); });
}

void Window::handleKey(int virtualKey, int flags) {
    if (!isOpen() || virtualKey == 0)
        return;
    runScript([&] { callEvent(QStringLiteral("key"), {Value(virtualKey), Value(flags)}); });
}

void Window::handleDoubleClick(int flags, int x, int y) {
    if (!isOpen())
        return;
    runScript([&] {
        callEvent(QStringLiteral("doubleclicked"), {Value(flags), Value(x), Value(y)});
    });
}

void Window::handleActivation(bool active) {
    if (!isOpen() || active == lastActive_)
        return;
    lastActive_ = active;
    runScript(
        [&] { callEvent(active ? QStringLiteral("activate") : QStringLiteral("deactivate")); });
}

void Window::handleCloseRequest() {
    if (!isOpen() || closing_)
        return;
    QPointer<Window> self(this);
    runScript([self] { close(self.data()); });
}

void Window::showAsOpened(int arrange) {
    QWidget* top = topWidget();
    if (!top)
        return;
    if (subWindow_) {
        switch (arrange) {
        case 0:
        case 2:
            subWindow_->showNormal();
            keepSheetSize();
            keepInsideClientArea();
            break;
        default:
            subWindow_->showMaximized();
            break;
        }
        if (sheetOf_)
            sheetOf_->activateSheet(this);
        return;
    }
    const bool own = type_ != WindowType::Child && type_ != WindowType::MdiFrame;
    if (own)
        placeOverFrame();
    // A response window stands in front of every window kept on top (a splash still counting):
    // the user answers what is asked, not a picture over it.
    if (type_ == WindowType::Response) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != top && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
                top->setWindowFlag(Qt::WindowStaysOnTopHint, true);
                break;
            }
    }
    top->show();
    // Where the platform knows the decoration at once, the place is measured again with it.
    if (own && top->frameGeometry() != top->geometry())
        placeOverFrame();
    top->raise();
    top->activateWindow();
}

// A size the window gave its surface before it opened is the sheet's, as far as the client area
// allows: the sub-window would otherwise take what the surface's layout asks, far too little for
// a window that places its controls itself.
void Window::keepSheetSize() {
    QMdiArea* area = subWindow_ ? subWindow_->mdiArea() : nullptr;
    if (!area || !surface_ || !sheetSize_.isValid())
        return;
    const QSize marco = subWindow_->size() - surface_->size();
    subWindow_->resize((sheetSize_ + marco).boundedTo(area->viewport()->size()));
}

// A sheet the client area placed past its right or bottom edge (no free room left) is moved
// back inside as far as its size allows, so no part of it is out of the user's reach.
void Window::keepInsideClientArea() {
    QMdiArea* area = subWindow_ ? subWindow_->mdiArea() : nullptr;
    if (!area)
        return;
    const QRect room = area->viewport()->rect();
    QRect g = subWindow_->geometry();
    if (g.right() > room.right())
        g.moveRight(room.right());
    if (g.bottom() > room.bottom())
        g.moveBottom(room.bottom());
    g.moveTopLeft(QPoint(std::max(g.left(), 0), std::max(g.top(), 0)));
    if (g.topLeft() != subWindow_->pos())
        subWindow_->move(g.topLeft());
}

// A window of its own stands in front of the frame: centred on it unless its script placed it,
// and never over the frame's menu bar, which stays reachable whatever is open.
void Window::placeOverFrame() {
    QWidget* top = topWidget();
    MdiFrame* f = MdiFrame::applicationFrame();
    QWidget* owner = top->parentWidget() ? top->parentWidget()->window() : nullptr;
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (QScreen* screen = top->screen())
        area = screen->availableGeometry();
    QSize size = top->frameGeometry().size();
    QPoint pos = top->pos();
    // Not shown yet, the window has no decoration of its own: the window manager puts its title
    // bar above the position given and its borders around it, as large as the frame's own.
    QMargins decoration;
    if (f && f != this && top->frameGeometry() == top->geometry()) {
        const QWidget* fm = f->mainWindow();
        const QRect inner = fm->geometry(), outer = fm->frameGeometry();
        decoration = QMargins(std::max(0, inner.left() - outer.left()),
                              std::max(0, inner.top() - outer.top()),
                              std::max(0, outer.right() - inner.right()),
                              std::max(0, outer.bottom() - inner.bottom()));
        size += QSize(decoration.left() + decoration.right(),
                      decoration.top() + decoration.bottom());
    }
    if (!moved_ && area.isValid())
        pos = area.center() - QPoint(size.width() / 2, size.height() / 2) +
              QPoint(decoration.left(), decoration.top());
    if (f && f != this && f->mainWindow()->isVisible()) {
        QWidget* bar = f->menuBar();
        const int below = bar->mapToGlobal(QPoint(0, bar->height())).y() + decoration.top();
        if (pos.y() < below)
            pos.setY(below);
    }
    if (moved_ && isFramePanel(this) && f->mainWindow()->isVisible()) {
        // A panel stands docked inside the client area, at the edge its script chose: below the
        // menu and the toolbars, where the client area keeps the sheets beside it, and never
        // over a sheet's title bar.
        const QMdiArea* client = f->mdiArea();
        area = QRect(client->mapToGlobal(QPoint(0, 0)), client->size());
        pos.setY(std::max(pos.y(), area.top() + decoration.top()));
    }
    if (area.isValid()) {
        // Never out of the frame sideways, so it cannot be lost past the frame's edge.
        if (pos.x() + size.width() - decoration.left() > area.right() + 1)
            pos.setX(area.right() + 1 - size.width() + decoration.left());
        pos.setX(std::max(pos.x(), area.left() + decoration.left()));
    }
    top->move(pos);
}

void Window::runModal() {
    // The window under this one is blocked from here on: a key pressed there is released here.
    forgetHeldKeys();
    if (modalDriver()) {
        ModalDriver driver = modalDriver();
        driver(this);
        if (isOpen())
            destroyNow(); // the driver left it open: no person is there to close it
        return;
    }
    QEventLoop loop;
    modalLoop_ = &loop;
    QPointer<Window> self(this);
    loop.exec(QEventLoop::DialogExec);
    if (self)
        self->modalLoop_ = nullptr;
}

bool Window::closeChildren() {
    const QList<Window*> all = openWindows();
    for (Window* w : all) {
        if (w != this && w->parentWindow() == this && !w->isSheet())
            w->destroyNow();
    }
    return true;
}

void Window::destroyNow() {
    if (!isValid())
        return;
    closing_ = true;
    if (timer_)
        timer_->stop();
    invalidate();
    if (QWidget* top = topWidget())
        top->hide();
    if (sheetOf_)
        sheetOf_->detachSheet(this);
    if (modalLoop_)
        modalLoop_->quit();
    registry().removeAll(QPointer<Window>(this));
    closeChildren();
    deleteLater();
}

namespace {
// The frame a window opened on its own belongs to: its parent's, else the program's frame.
MdiFrame* hostFrame(Window* parent) {
    if (auto* f = dynamic_cast<MdiFrame*>(parent); f && f->isOpen())
        return f;
    if (parent && parent->frame())
        return parent->frame();
    return MdiFrame::applicationFrame();
}
} // namespace

int openWindow(Window* w, Window* parent, MdiFrame* frame, int arrange) {
    if (!w)
        return -1;
    if (!frame && w->windowType() == WindowType::Main && w->sheetOnOpen()) {
        frame = hostFrame(parent);
        if (frame) {
            parent = nullptr;
            arrange = 2;
        }
    }
    noteMessageOpen();
    w->parentWindow_ = parent ? parent : frame;
    QWidget* surface = w->widget();
    if (frame) {
        if (surface && surface->testAttribute(Qt::WA_Resized))
            w->sheetSize_ = surface->size();
        auto* sub = new QMdiSubWindow;
        sub->setWidget(surface);
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        sub->installEventFilter(new SubWindowFilter(w, sub));
        // The sheet's keys are those of its menu: the sub-window's own Ctrl+F4/Ctrl+W would
        // make them ambiguous.
        for (QAction* a : sub->systemMenu()->actions())
            a->setShortcut(QKeySequence());
        w->subWindow_ = sub;
        w->sheetOf_ = frame;
        frame->attachSheet(w, sub);
    } else if (surface) {
        // Windows of their own belong to the frame, so they stay in front of it.
        QWidget* owner = parent && parent->topWidget() ? parent->topWidget()->window() : nullptr;
        if (!owner && w->windowType() != WindowType::MdiFrame) {
            if (MdiFrame* f = MdiFrame::applicationFrame(); f && f != w)
                owner = f->mainWindow();
        }
        switch (w->windowType()) {
        case WindowType::Response:
            surface->setParent(owner, Qt::Dialog);
            surface->setWindowModality(Qt::ApplicationModal);
            break;
        case WindowType::Child:
            if (parent && parent->widget())
                surface->setParent(parent->widget(), Qt::SubWindow);
            break;
        case WindowType::Popup:
            if (owner) {
                // A popup stays in front of its owner whatever the user clicks: a plain window
                // would go behind the frame at the first click on it. A kind the window chose
                // itself (a splash) is kept.
                Qt::WindowFlags flags = surface->windowFlags();
                const Qt::WindowFlags kind = flags & Qt::WindowType_Mask;
                if (kind == Qt::Widget || kind == Qt::Window)
                    flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool;
                surface->setParent(owner, flags);
            }
            break;
        case WindowType::Main:
            if (owner)
                surface->setParent(owner, surface->windowFlags() | Qt::Window);
            break;
        default:
            break;
        }
    }
    if (!w->title_.isEmpty())
        w->topWidget()->setWindowTitle(w->title_);
    w->opened_ = true;
    QPointer<Window> self(w);
    runScript([self] { self->callEvent(QStringLiteral("open")); });
    if (self && self->isOpen()) {
        self->showAsOpened(arrange);
        if (self->windowType() == WindowType::Response && !frame)
            self->runModal();
    }
    postMessageClear();
    return 1;
}

int open(Window* window, Window* parent) {
    if (!window)
        return -1;
    if (window->isOpen()) {
        window->setVisible(true);
        window->setFocus();
        return 1;
    }
    return openWindow(window, parent, nullptr, 0);
}

namespace {
Window* createWindow(const QString& className) {
    // The runtime's own error, as for any failing call of a script: never a silent -1.
    if (!ClassRegistry::contains(className)) {
        reportScriptError(
            QStringLiteral("No se puede abrir la ventana: la clase «%1» no existe.").arg(className));
        return nullptr;
    }
    Object* o = ClassRegistry::create(className);
    auto* w = dynamic_cast<Window*>(o);
    if (!w)
        delete o;
    return w;
}

void putParm(const Value& parm) {
    Message& m = message();
    switch (parm.type()) {
    case Value::Type::String:
    case Value::Type::Null:
        m.stringParm = parm.isNull() ? QString() : parm.toString();
        break;
    case Value::Type::Decimal:
    case Value::Type::Double:
        m.doubleParm = parm.toDouble();
        break;
    default:
        m.longParm = int32_t(parm.toLongLong());
        break;
    }
}
} // namespace

int open(WindowPtr& var, const QString& className, Window* parent) {
    if (var && var->isOpen())
        return open(var.data(), parent);
    Window* w = createWindow(className);
    if (!w)
        return -1;
    var = w;
    return openWindow(w, parent, nullptr, 0);
}

int openWithParm(WindowPtr& var, const Value& parm, const QString& className, Window* parent) {
    putParm(parm);
    return open(var, className, parent);
}

int openWithParm(WindowPtr& var, const PowerObject& parm, const QString& className,
                 Window* parent) {
    message().powerObjectParm = parm;
    return open(var, className, parent);
}

int openSheet(WindowPtr& var, const QString& className, Window* frame, int, int arrange) {
    auto* f = dynamic_cast<MdiFrame*>(frame);
    if (!f || !f->isOpen())
        return -1;
    Window* w = createWindow(className);
    if (!w)
        return -1;
    var = w;
    return openWindow(w, nullptr, f, arrange);
}

int openSheetWithParm(WindowPtr& var, const Value& parm, const QString& className, Window* frame,
                      int position, int arrange) {
    putParm(parm);
    return openSheet(var, className, frame, position, arrange);
}

int openSheetWithParm(WindowPtr& var, const PowerObject& parm, const QString& className,
                      Window* frame, int position, int arrange) {
    message().powerObjectParm = parm;
    return openSheet(var, className, frame, position, arrange);
}

int close(Window* w) {
    if (!w || !w->isOpen() || w->closing_)
        return -1;
    QPointer<Window> self(w);
    w->closing_ = true;
    const Value refuse = w->callEvent(QStringLiteral("closequery"));
    if (!self)
        return 1;
    if (!refuse.isNull() && refuse.toLongLong() == 1) {
        w->closing_ = false;
        w->returned_ = false;
        return -1;
    }
    // A frame goes only when every sheet agreed to go.
    if (auto* f = dynamic_cast<MdiFrame*>(w)) {
        for (Window* sheet : f->sheets()) {
            sheet->closing_ = false;
            if (close(sheet) != 1) {
                w->closing_ = false;
                return -1;
            }
        }
    }
    if (w->windowType() == WindowType::Response && !w->returned_) {
        message().stringParm = QStringLiteral("");
        message().powerObjectParm = PowerObject();
    }
    w->callEvent(QStringLiteral("close"));
    // Closing the frame ends the program: no panel or window of its own outlives it.
    if (self && dynamic_cast<MdiFrame*>(w)) {
        QList<QPointer<Window>> others;
        for (Window* other : openWindows()) {
            if (other != w && !other->isSheet() && !dynamic_cast<MdiFrame*>(other))
                others.append(other);
        }
        for (const QPointer<Window>& o : others) {
            if (o && o->isOpen() && close(o.data()) != 1 && o && o->isOpen())
                o->destroyNow();
        }
    }
    if (self)
        self->destroyNow();
    return 1;
}

int closeWithReturn(Window* w, const Value& answer) {
    if (!w || !w->isOpen())
        return -1;
    Message& m = message();
    if (answer.isNumber()) {
        m.doubleParm = answer.toDouble();
    } else {
        m.stringParm = answer.isNull() ? QString() : answer.toString();
        m.powerObjectParm = PowerObject();
    }
    w->returned_ = true;
    const int result = close(w);
    if (result != 1 && w)
        w->returned_ = false;
    return result;
}

int closeWithReturn(Window* w, const PowerObject& answer) {
    if (!w || !w->isOpen())
        return -1;
    message().powerObjectParm = answer;
    message().stringParm = QStringLiteral("");
    w->returned_ = true;
    QPointer<Window> self(w);
    const int result = close(w);
    if (result != 1 && self)
        self->returned_ = false;
    return result;
}

QList<Window*> openWindows() {
    QList<Window*> list;
    for (const auto& w : registry()) {
        if (w && w->isOpen())
            list.append(w.data());
    }
    return list;
}

ModalDriver setModalDriver(ModalDriver driver) {
    ModalDriver previous = modalDriver();
    modalDriver() = std::move(driver);
    return previous;
}

} // namespace rt
