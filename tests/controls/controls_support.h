#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>

#include "runtime/test/ui_test.h"
#include "runtime/ui/object.h"

namespace controls_test {

// The window that places a control: it records every event fired on it, by name.
class Holder : public rt::Object {
public:
    explicit Holder(const QStringList& events) {
        for (const QString& e : events)
            on(e, [this, e](const rt::Args&) {
                log << e;
                return rt::Value();
            });
    }
    QStringList log;
};

// A shown surface for the control and the holder that receives its events.
class ControlTest : public rt::test::UiTest {
protected:
    void SetUp() override {
        host.resize(900, 500);
        host.show();
    }
    QWidget host;
};

inline void mouseClick(QWidget* w, const QPoint& pos, bool doubleClick = false) {
    const QPointF global = w->mapToGlobal(QPointF(pos));
    QMouseEvent press(doubleClick ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress,
                      QPointF(pos), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

} // namespace controls_test
