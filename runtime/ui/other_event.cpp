/*
 * Turns the key and mouse events of a widget tree into calls of one script event, "other". A
 * filter on the widget and its descendants maps the Qt event to a message number, drops repeats of
 * an event climbing through parents, and hands the call to runScript. Widgets added later are
 * picked up as they arrive.
 */
#include "runtime/ui/other_event.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "runtime/ui/keys.h"
#include "runtime/ui/object.h"

namespace rt {

namespace {

class OtherEventFilter : public QObject {
public:
    OtherEventFilter(Object* object, QWidget* over) : QObject(over), object_(object) {
        watch(over);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        int message = 0;
        int wparam = 0;
        switch (event->type()) {
        case QEvent::ChildAdded:
            if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                watch(w);
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            message = event->type() == QEvent::KeyPress ? 256 : 257;
            wparam = virtualKey(*static_cast<QKeyEvent*>(event));
            break;
        case QEvent::MouseMove:
            message = 512;
            break;
        case QEvent::MouseButtonPress:
            message = 513;
            break;
        case QEvent::MouseButtonRelease:
            message = 514;
            break;
        case QEvent::MouseButtonDblClick:
            message = 515;
            break;
        default:
            return false;
        }
        // An event a child ignored climbs to its parent, which is watched too: raise it once.
        auto* w = qobject_cast<QWidget*>(watched);
        // A press ignored by a label reaches its panel with the same address and type; the panel
        // is an ancestor of the label, so it counts as climbed.
        const bool climbed = event == last_ && event->type() == lastType_ && lastWidget_ && w &&
                             w != lastWidget_ && w->isAncestorOf(lastWidget_);
        // Recorded for a climbed event too, so a third widget further up is compared with the
        // second.
        last_ = event;
        lastType_ = event->type();
        lastWidget_ = w;
        if (climbed)
            return false;
        if (object_ && object_->isValid()) {
            QPointer<Object> target(object_);
            runScript([target, message, wparam] {
                if (target)
                    target->callEvent(QStringLiteral("other"), {Value(message), Value(wparam)});
            });
        }
        return false;
    }

private:
    void watch(QWidget* w) {
        w->installEventFilter(this);
        for (QWidget* child : w->findChildren<QWidget*>())
            child->installEventFilter(this);
    }

    QPointer<Object> object_;
    const QEvent* last_ = nullptr;
    QEvent::Type lastType_ = QEvent::None;
    QPointer<QWidget> lastWidget_;
};

} // namespace

void raiseOtherEvent(Object* object, QWidget* over) {
    if (!object || !over)
        return;
    // The widget owns the filter as its QObject parent. Each call adds another filter, so a second
    // call for the same pair raises the event twice.
    new OtherEventFilter(object, over);
}

} // namespace rt
