#pragma once

#include <deque>
#include <functional>
#include <map>

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

class QWidget;

namespace rt::test {

// Runs posted calls (and Qt's own queued events and deferred deletes) until nothing is left;
// answers how many posted calls ran.
int processPosted();
// Runs exactly n queued posted calls (fewer when the queue empties); answers how many ran.
int runPostedSteps(int n);
// Lets the event loop run for ms milliseconds (timers tick, posted calls run).
void wait(int ms);

// Acts on response windows when they open, so modal flows run without a person: a handler
// fills the window's controls, triggers its events or closes it with a return value. First the
// window's own posted calls run (as they would in its modal loop), then the handler, then the
// posts again. A response window with no handler, or one still open afterwards, fails the test
// and is closed. Installs itself while it lives.
class ResponseHandlers {
public:
    using Handler = std::function<void(Window*)>;
    ResponseHandlers();
    ~ResponseHandlers();
    ResponseHandlers(const ResponseHandlers&) = delete;
    ResponseHandlers& operator=(const ResponseHandlers&) = delete;

    // For the next response window of the class (handlers of one class queue in order).
    ResponseHandlers& on(const QString& className, Handler handler);
    // For every response window of the class.
    ResponseHandlers& always(const QString& className, Handler handler);
    // Classes of the response windows opened, in order.
    const QStringList& opened() const { return opened_; }
    int pendingHandlers() const;

private:
    void drive(Window* window);
    std::map<QString, std::deque<Handler>> once_;
    std::map<QString, Handler> always_;
    QStringList opened_;
    ModalDriver previous_;
};

// Chooses items of popup menus instead of showing them.
class PopupChooser {
public:
    PopupChooser();
    ~PopupChooser();
    // The next popup chooses the item of that name (empty: chooses nothing).
    PopupChooser& choose(const QString& itemName);
    // Names of the menus popped up, in order.
    const QStringList& popped() const { return popped_; }

private:
    std::deque<QString> choices_;
    QStringList popped_;
    PopupDriver previous_;
};

// Sends a key sequence the way the keyboard does, so application shortcuts fire; the widget's
// window is made the active one first.
bool sendShortcut(QWidget* widget, const QKeySequence& sequence);
// Presses and releases a key (virtual-key code) on a widget with the given modifiers held.
void keyClick(QWidget* widget, int virtualKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void keyPress(QWidget* widget, int virtualKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void keyRelease(QWidget* widget, int virtualKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Closes every window still open (without closequery) and runs what is left in the queue.
void closeAllWindows();

} // namespace rt::test
