/*
 * Delivers key messages to widgets as Qt key events and reports the pointer position in layout
 * units. An Object is first resolved to its widget by handle(); a null result is passed on to
 * send(), which answers -1 for it.
 */
#include "runtime/ui/control.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QWidget>

#include "runtime/ui/keys.h"
#include "runtime/ui/units.h"
#include "runtime/ui/window.h"

namespace rt {

QWidget* handle(QWidget* widget) {
    return widget;
}

QWidget* handle(Object* object) {
    if (auto* w = dynamic_cast<Window*>(object))
        return w->widget();
    return nullptr;
}

long send(QWidget* target, int message, long wparam, long) {
    if (!target || (message != msg::KeyDown && message != msg::KeyUp))
        return -1;
    Qt::KeyboardModifiers pad;
    const int key = qtKey(int(wparam), &pad);
    if (key == 0)
        return -1;
    const QString text = key == Qt::Key_Tab ? QStringLiteral("\t") : QString();
    bool taken = false;
    if (message == msg::KeyDown) {
        QKeyEvent press(QEvent::KeyPress, key, pad, text);
        QApplication::sendEvent(target, &press);
        // sendEvent() returns after delivery, so the flag is final here. A key-down is answered by
        // its press; the release sent below does not change that.
        taken = press.isAccepted();
    }
    QKeyEvent release(QEvent::KeyRelease, key, pad, text);
    QApplication::sendEvent(target, &release);
    if (message == msg::KeyUp)
        taken = release.isAccepted();
    return taken ? 1 : 0;
}

long send(Object* target, int message, long wparam, long lparam) {
    return send(handle(target), message, wparam, lparam);
}

int pointerX(const QWidget* control) {
    // Negative while the pointer is to the left of the control.
    return control ? pixelsToUnitsX(control->mapFromGlobal(QCursor::pos()).x()) : 0;
}

int pointerY(const QWidget* control) {
    return control ? pixelsToUnitsY(control->mapFromGlobal(QCursor::pos()).y()) : 0;
}

} // namespace rt
