#pragma once

#include <functional>

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>

#include "runtime/ui/message.h"
#include "runtime/ui/object.h"

class QEventLoop;
class QMdiSubWindow;
class QTimer;
class QWidget;

namespace rt {

class MdiFrame;
class Menu;
class WindowSurface;

enum class WindowType { Main, MdiFrame, Response, Popup, Child };
enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

// A window of the system. Its events go by name: "open", "close", "closequery" (answer 1 refuses
// the close), "activate", "deactivate", "resize" (size type, new width, new height in layout
// units), "timer", "key" (virtual key, flags), "doubleclicked" (flags, x, y) and user events.
class Window : public Object {
public:
    explicit Window(WindowType type = WindowType::Main);
    ~Window() override;

    WindowType windowType() const { return type_; }
    bool isSheet() const;
    // Opened and not yet closed.
    bool isOpen() const { return opened_ && isValid(); }
    // The surface the controls are placed on.
    QWidget* widget() const;
    // What the desktop shows: the surface, or the MDI sub-window around a sheet.
    QWidget* topWidget() const;

    QString title() const { return title_; }
    void setTitle(const QString& title);
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    bool visible() const;
    void setVisible(bool visible);
    bool enabled() const;
    void setEnabled(bool enabled);
    int windowState() const;
    void setWindowState(int state);
    // Position and size in layout units.
    int x() const;
    int y() const;
    int width() const;
    int height() const;
    void move(int x, int y);
    void resize(int width, int height);
    long backColor() const { return backColor_; }
    void setBackColor(long colour);
    // Keeps the window above the others (SetPosition(ToTop!)) or not.
    void setTopMost(bool topMost);
    // A main window that the plain open places in the frame's client area as a sheet of its
    // own size, so it cannot get lost behind the frame or cover its menu bar.
    void setSheetOnOpen(bool on) { sheetOnOpen_ = on; }
    bool sheetOnOpen() const { return sheetOnOpen_; }
    void setFocus();

    // The window's menu (owned by the window from then on).
    Menu* menu() const;
    void setMenu(Menu* menu);
    Window* parentWindow() const { return parentWindow_.data(); }
    // The frame a sheet was opened in.
    MdiFrame* frame() const;

    // The pointer position relative to the window, in layout units.
    int pointerX() const;
    int pointerY() const;

    // A repeating timer raising "timer" every seconds; 0 stops it.
    void timer(double seconds);
    bool timerActive() const;

    // Runtime entry points of the window's life; system code uses rt::open / rt::close.
    void handleResize();
    void handleKey(int virtualKey, int flags);
    void handleDoubleClick(int flags, int x, int y);
    void handleActivation(bool active);
    // A request from the desktop to close (title-bar button, Alt+F4).
    void handleCloseRequest();

private:
    friend int openWindow(Window*, Window*, MdiFrame*, int);
    friend int close(Window*);
    friend int closeWithReturn(Window*, const Value&);
    friend int closeWithReturn(Window*, const PowerObject&);
    friend class MdiFrame;
    void destroyNow();
    void showAsOpened(int arrange);
    void placeOverFrame();
    void keepInsideClientArea();
    void keepSheetSize();
    void runModal();
    bool closeChildren();

    WindowType type_;
    QPointer<QWidget> surface_;
    QPointer<QMdiSubWindow> subWindow_;
    QPointer<MdiFrame> sheetOf_;
    QSize sheetSize_; // the surface's own size when it became a sheet, if it was given one
    QPointer<Window> parentWindow_;
    QPointer<Menu> menu_;
    QTimer* timer_ = nullptr;
    QEventLoop* modalLoop_ = nullptr;
    QString title_;
    QString tag_;
    long backColor_ = -1;
    bool opened_ = false;
    bool closing_ = false;
    bool returned_ = false;
    bool lastActive_ = false;
    bool sheetOnOpen_ = false;
    bool moved_ = false; // placed by its own script
};

using WindowPtr = QPointer<Window>;

// Open(var, "class"): a window already open in var comes to the front, else a new instance of
// the class is opened into var. -1 for a class that is not registered (var untouched).
int open(WindowPtr& var, const QString& className, Window* parent = nullptr);
// Opens an instance created by the caller.
int open(Window* window, Window* parent = nullptr);
int openWithParm(WindowPtr& var, const Value& parm, const QString& className,
                 Window* parent = nullptr);
int openWithParm(WindowPtr& var, const PowerObject& parm, const QString& className,
                 Window* parent = nullptr);
// Always a new instance, opened into the frame's MDI client; arrange 0 cascade, 1 layered
// (maximised), 2 the sheet's own size. The window-list position is accepted and ignored.
int openSheet(WindowPtr& var, const QString& className, Window* frame, int position = 0,
              int arrange = 1);
int openSheetWithParm(WindowPtr& var, const Value& parm, const QString& className, Window* frame,
                      int position = 0, int arrange = 1);
int openSheetWithParm(WindowPtr& var, const PowerObject& parm, const QString& className,
                      Window* frame, int position = 0, int arrange = 1);
// Runs closequery (answer 1 refuses: -1), then close, and destroys the window; 1 when closed.
int close(Window* window);
// Puts the answer into the message object (a string into stringParm, a number into doubleParm,
// an object into powerObjectParm), then closes.
int closeWithReturn(Window* window, const Value& answer);
int closeWithReturn(Window* window, const PowerObject& answer);

// The open core shared by every form above.
int openWindow(Window* window, Window* parent, MdiFrame* frame, int arrange);

// Windows open now, in the order they were opened.
QList<Window*> openWindows();

// Runs a response window's modal part instead of an event loop (the test drivers install one).
// The driver must close the window; one left open is closed without its closequery.
using ModalDriver = std::function<void(Window*)>;
ModalDriver setModalDriver(ModalDriver driver);

// Typed window variables (gw_… of a concrete class).
template <class W> int open(QPointer<W>& var, const QString& className, Window* parent = nullptr) {
    WindowPtr w = var.data();
    const int result = open(w, className, parent);
    var = dynamic_cast<W*>(w.data());
    return result;
}

template <class W> int open(QPointer<W>& var, Window* parent = nullptr) {
    if (var && var->isOpen()) {
        WindowPtr w = var.data();
        return open(w, var->className(), parent);
    }
    W* w = new W();
    var = w;
    return open(static_cast<Window*>(w), parent);
}

} // namespace rt
