#pragma once

#include <QObject>
#include <QSet>

namespace rt {

// Which keys are held now (KeyDown), tracked by an application-wide event filter so the answer
// is right at click time and key time, also for releases that happen while a modal dialog has
// the focus. Modifiers, letters, digits (main keyboard apart from the keypad) and F-keys.
class KeyState : public QObject {
public:
    // The tracker, installed on the application on first use.
    static KeyState& instance();
    static bool keyDown(int virtualKey);
    // Forgets every held key (the application lost the focus).
    void clear() { held_.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyState();
    void syncModifiers(Qt::KeyboardModifiers modifiers);
    void forgetKeys();
    friend void forgetHeldKeys();
    QSet<int> held_;
};

bool keyDown(int virtualKey);

// Keys held until now count as released (modifiers excepted): their release goes to a window a
// modal one blocks, and never arrives.
void forgetHeldKeys();

} // namespace rt
