/*
 * Shared support for the data window tests: a fixture that shows a DataWindow on a host widget,
 * and helpers that send it key and mouse events through QApplication::sendEvent. Delivery is
 * synchronous, so a handler has run by the time a helper returns and a test can check its effects
 * at once. record() turns raised events into lines of log, which tests compare in order.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "runtime/dw/dataobject.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/scripted_dialogs.h"
#include "tests/support/rutas.h"

namespace rt::test {

inline void useViewDataObjects() {
    // The static is initialised once per process, so the path is added a single time although
    // SetUp calls this for each test.
    static const bool once = [] {
        DataObjectLibrary::addSearchPath(
            test_support::testDataDir() + QStringLiteral("/runtime/dwview/dataobjects"));
        return true;
    }();
    (void)once;
}

// Keys and the mouse as the window system delivers them.
inline void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString& text = {}) {
    ASSERT_NE(w, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

inline void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        // Qt's codes for A to Z and 0 to 9 are consecutive: 'c' gives Key_A + 2. The offset holds
        // for unaccented letters alone.
        const int key = c.isLetter()  ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                        : c.isDigit() ? Qt::Key_0 + (c.unicode() - '0')
                                      : int(c.unicode());
        pressKey(w, key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
    }
}

inline void click(QWidget* w, const QPoint& pos, Qt::MouseButton b = Qt::LeftButton,
                  bool dbl = false) {
    const QPointF global = w->mapToGlobal(QPointF(pos));
    QMouseEvent press(dbl ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, QPointF(pos),
                      global, b, b, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    // At the release b is the button that changed, and no button is held any more.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), global, b, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// The viewport of a data window's widget: where it draws and takes the mouse.
inline QWidget* surfaceOf(DataWindow& dw) {
    auto* area = qobject_cast<QAbstractScrollArea*>(dw.widget());
    return area ? area->viewport() : dw.widget();
}

// A shown data window on its own top-level host.
class ShownDataWindow : public ::testing::Test {
protected:
    void SetUp() override {
        useViewDataObjects();
        host.resize(1100, 400);
        dw = new DataWindow(&host);
        dw->widget()->setGeometry(0, 0, 1100, 400);
        host.show();
    }
    // dw goes while its host still exists; host is a member and is destroyed later.
    void TearDown() override { delete dw; }

    // Records every event raised with its arguments as "name(a,b,c)".
    void record(const QStringList& events) {
        // e is captured by value because the handler outlives the loop. It returns an empty Value,
        // so it gives no answer code of its own.
        for (const QString& e : events)
            dw->on(e, [this, e](const Args& a) {
                QStringList parts;
                for (const Value& v : a)
                    parts << (v.isNull() ? QStringLiteral("null") : v.toString());
                log << e + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
                return Value();
            });
    }

    ScriptedDialogs dialogs;
    QWidget host;
    DataWindow* dw = nullptr;
    QStringList log;
};

} // namespace rt::test
