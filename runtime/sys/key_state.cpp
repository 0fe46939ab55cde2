#include "runtime/sys/key_state.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "runtime/ui/keys.h"

namespace rt {

KeyState::KeyState() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

KeyState& KeyState::instance() {
    static KeyState* state = new KeyState; // lives as long as the application's filters
    return *state;
}

void KeyState::syncModifiers(Qt::KeyboardModifiers m) {
    auto set = [this](int key, bool on) {
        if (on)
            held_.insert(key);
        else
            held_.remove(key);
    };
    set(vk::Shift, m.testFlag(Qt::ShiftModifier));
    set(vk::Control, m.testFlag(Qt::ControlModifier));
    set(vk::Alt, m.testFlag(Qt::AltModifier));
}

bool KeyState::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->isAutoRepeat())
            break;
        const bool press = event->type() == QEvent::KeyPress;
        const int code = virtualKey(*k);
        // The event's modifiers are the state before this key, so the key itself goes after.
        Qt::KeyboardModifiers mods = k->modifiers();
        if (code == vk::Shift)
            mods.setFlag(Qt::ShiftModifier, press);
        else if (code == vk::Control)
            mods.setFlag(Qt::ControlModifier, press);
        else if (code == vk::Alt)
            mods.setFlag(Qt::AltModifier, press);
        syncModifiers(mods);
        if (code != 0) {
            if (press)
                held_.insert(code);
            else
                held_.remove(code);
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        syncModifiers(static_cast<QMouseEvent*>(event)->modifiers());
        break;
    case QEvent::ApplicationDeactivate:
        held_.clear();
        break;
    case QEvent::WindowBlocked:
    case QEvent::WindowUnblocked:
        // A key released while a modal window opens or closes is never delivered (the window
        // it was pressed in is blocked, or the one it went to is gone): keys held until now
        // count as released, or a key that opened a chooser would stay down for ever.
        // Modifiers come back with the next key or click, which carries them.
        forgetKeys();
        break;
    case QEvent::ApplicationActivate:
        // Modifiers pressed while another program had the focus.
        syncModifiers(QGuiApplication::queryKeyboardModifiers());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool KeyState::keyDown(int code) {
    return instance().held_.contains(code);
}

bool keyDown(int virtualKey) {
    return KeyState::keyDown(virtualKey);
}

void KeyState::forgetKeys() {
    for (auto it = held_.begin(); it != held_.end();) {
        if (*it == vk::Shift || *it == vk::Control || *it == vk::Alt)
            ++it;
        else
            it = held_.erase(it);
    }
}

void forgetHeldKeys() {
    KeyState::instance().forgetKeys();
}

} // namespace rt
