/*
 * Stands in for the person at the screen during tests: it empties the posted queue, answers
 * response windows and popup menus, sends keys and removes leftover windows. processPosted() is
 * the common base, which wait(), the response window driver and closeAllWindows() use to let the
 * program settle. ResponseHandlers and PopupChooser replace the modal and popup drivers while they
 * live and put the earlier ones back on destruction, so nested instances must go in the reverse
 * order of their creation.
 */
#include "runtime/test/drivers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include "runtime/ui/keys.h"
#include "runtime/ui/object.h"

// Qt's own entry for delivering a key through the shortcut map (what QTest uses).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

namespace rt::test {

// Works in rounds because an event can post a call and a call can raise an event. It ends after a
// round in which the step counter did not move and nothing is pending: if three calls run in the
// first round and post nothing, the second sees no change and the answer is 3.
int processPosted() {
    const long long start = PostQueue::steps();
    // The cap turns a queue that keeps refilling itself into a test failure instead of an endless
    // loop here.
    for (int round = 0; round < 10000; ++round) {
        const long long before = PostQueue::steps();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        PostQueue::drain();
        // processEvents() can leave objects released with deleteLater() alive, so their deletion
        // is asked for explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (PostQueue::steps() == before && PostQueue::pending() == 0)
            return int(PostQueue::steps() - start);
    }
    const int ran = int(PostQueue::steps() - start);
    ADD_FAILURE() << "La cola de llamadas diferidas no se vacía";
    return ran;
}

int runPostedSteps(int n) {
    int ran = 0;
    while (ran < n && PostQueue::runOne())
        ++ran;
    return ran;
}

void wait(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QEventLoop loop;
        // Waits in slices of at most 20 ms: 50 ms take about 20, 20 and 10. The floor of 1 covers
        // the clock passing ms between the loop test and this line, when the difference would be
        // zero or negative.
        QTimer::singleShot(std::max<qint64>(1, std::min<qint64>(20, ms - clock.elapsed())), &loop,
                           &QEventLoop::quit);
        loop.exec();
    }
    processPosted();
}

ResponseHandlers::ResponseHandlers() {
    previous_ = setModalDriver([this](Window* w) { drive(w); });
}

// An on() handler that no window took fails the test; an always() handler may go unused.
ResponseHandlers::~ResponseHandlers() {
    setModalDriver(previous_);
    for (const auto& [name, queue] : once_) {
        if (!queue.empty())
            ADD_FAILURE() << "Manejador sin usar para la ventana " << name.toStdString();
    }
}

// The key is stored in lower case, while drive() looks up className() as it comes, so a match
// depends on that name being lower case too.
ResponseHandlers& ResponseHandlers::on(const QString& className, Handler handler) {
    once_[className.toLower()].push_back(std::move(handler));
    return *this;
}

ResponseHandlers& ResponseHandlers::always(const QString& className, Handler handler) {
    always_[className.toLower()] = std::move(handler);
    return *this;
}

int ResponseHandlers::pendingHandlers() const {
    int n = 0;
    for (const auto& [name, queue] : once_)
        n += int(queue.size());
    return n;
}

void ResponseHandlers::drive(Window* window) {
    // Posted calls and the handler can close or destroy the window, so it is watched through a
    // QPointer and tested again after each. The name is copied first because the failure messages
    // need it later.
    QPointer<Window> w(window);
    const QString name = window->className();
    opened_ << name;
    processPosted();
    if (!w || !w->isOpen())
        return;
    Handler handler;
    // A queued handler goes before the standing one and leaves the queue before it runs, so a
    // window of the same class opened from inside it gets the next. With one on() and one always()
    // for a class, the first opening uses the former and the second the latter.
    if (auto it = once_.find(name); it != once_.end() && !it->second.empty()) {
        handler = std::move(it->second.front());
        it->second.pop_front();
    } else if (auto a = always_.find(name); a != always_.end()) {
        handler = a->second;
    }
    if (!handler) {
        ADD_FAILURE() << "Ventana de respuesta inesperada: " << name.toStdString();
        return;
    }
    runScript([&] { handler(w.data()); });
    // The handler may have posted the closing call, so the queue is run before the window counts
    // as left open.
    if (w && w->isOpen())
        processPosted();
    if (w && w->isOpen())
        ADD_FAILURE() << "La ventana de respuesta " << name.toStdString() << " quedó abierta";
}

PopupChooser::PopupChooser() {
    // Each popup uses up one choice, an empty name included. Returning nullptr chooses nothing,
    // which is also the outcome when no choice is left, after failing the test.
    previous_ = setPopupDriver([this](MenuItem* menu) -> MenuItem* {
        popped_ << menu->className();
        if (choices_.empty()) {
            ADD_FAILURE() << "Menú emergente inesperado: " << menu->className().toStdString();
            return nullptr;
        }
        const QString name = choices_.front();
        choices_.pop_front();
        return name.isEmpty() ? nullptr : menu->find(name);
    });
}

PopupChooser::~PopupChooser() {
    setPopupDriver(previous_);
}

PopupChooser& PopupChooser::choose(const QString& itemName) {
    choices_.push_back(itemName);
    return *this;
}

bool sendShortcut(QWidget* widget, const QKeySequence& sequence) {
    if (!widget || sequence.isEmpty())
        return false;
    // Shortcuts are matched against the active window, so the activation has to be processed
    // before the key is sent.
    QWidget* top = widget->window();
    top->show();
    top->activateWindow();
    QApplication::processEvents();
    // The first combination alone is sent: of Ctrl+K, Ctrl+C it is Ctrl+K.
    const QKeyCombination combo = sequence[0];
    return qt_sendShortcutOverrideEvent(widget, 0, combo.key(), combo.keyboardModifiers(),
                                        QString(), false, 1);
}

void keyPress(QWidget* widget, int code, Qt::KeyboardModifiers modifiers) {
    // qtKey() can add modifiers of its own through pad, which starts empty; they are joined to the
    // caller's.
    Qt::KeyboardModifiers pad;
    const int key = qtKey(code, &pad);
    QKeyEvent e(QEvent::KeyPress, key, modifiers | pad);
    QApplication::sendEvent(widget, &e);
}

void keyRelease(QWidget* widget, int code, Qt::KeyboardModifiers modifiers) {
    Qt::KeyboardModifiers pad;
    const int key = qtKey(code, &pad);
    QKeyEvent e(QEvent::KeyRelease, key, modifiers | pad);
    QApplication::sendEvent(widget, &e);
}

void keyClick(QWidget* widget, int code, Qt::KeyboardModifiers modifiers) {
    keyPress(widget, code, modifiers);
    keyRelease(widget, code, modifiers);
    // The held modifiers go up after the key, as on a keyboard; the releases go to a bare object
    // so only the application-wide key tracking sees them, not the widget's key handlers.
    static QObject sink;
    Qt::KeyboardModifiers held = modifiers;
    const std::pair<Qt::KeyboardModifier, Qt::Key> mods[] = {{Qt::ShiftModifier, Qt::Key_Shift},
                                                             {Qt::ControlModifier, Qt::Key_Control},
                                                             {Qt::AltModifier, Qt::Key_Alt}};
    // Each release still carries its own modifier, which is dropped afterwards. For Ctrl+Shift,
    // Shift goes up with both flags set, then Control with Control alone.
    for (const auto& [flag, key] : mods) {
        if (!held.testFlag(flag))
            continue;
        QKeyEvent e(QEvent::KeyRelease, key, held);
        QApplication::sendEvent(&sink, &e);
        held.setFlag(flag, false);
    }
}

void closeAllWindows() {
    // Deletes the windows from the last listed to the first, then runs whatever their destruction
    // left in the queue.
    const QList<Window*> windows = openWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QPointer<Window> w(*it);
        if (w && w->isOpen())
            delete w.data();
    }
    processPosted();
}

} // namespace rt::test
