/*
 * Shows a pointer shape through Qt's override cursor and takes it off again from a zero timer. A
 * flag records that one override is in place, so later calls change it instead of stacking
 * another.
 */
#include "runtime/ui/pointer.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>

namespace rt {

namespace {
bool overridden = false;

Qt::CursorShape shape(Pointer p) {
    switch (p) {
    case Pointer::HourGlass:
        return Qt::WaitCursor;
    case Pointer::Cross:
        return Qt::CrossCursor;
    case Pointer::Hand:
        return Qt::PointingHandCursor;
    case Pointer::Arrow:
        break;
    }
    return Qt::ArrowCursor;
}
} // namespace

void setPointer(Pointer pointer) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (overridden) {
        // Replaces the shape in place: the timer restores once, so a second pushed cursor would
        // stay behind.
        QApplication::changeOverrideCursor(QCursor(shape(pointer)));
        return;
    }
    // With no override in place, there is nothing to undo.
    if (pointer == Pointer::Arrow)
        return;
    QApplication::setOverrideCursor(QCursor(shape(pointer)));
    overridden = true;
    // A zero timer fires once control is back in the event loop, i.e. when the script ended.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (overridden) {
            QApplication::restoreOverrideCursor();
            overridden = false;
        }
    });
}

} // namespace rt
