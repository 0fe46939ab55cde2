/*
 * Translates keys between Qt's numbering and Windows virtual-key codes, in both directions, and
 * builds menu key sequences from packed shortcut codes. The functions keep no state, and 0 stands
 * for a key without a mapping; shortcutSequence turns that 0 into an empty sequence, which the
 * frame's menu code skips. The two directions are separate tables, so a key added to one needs its
 * counterpart in the other. Going there and back can change the key where several Qt keys share
 * one code.
 */
#include "runtime/ui/keys.h"

#include <QKeyEvent>

namespace rt {

int virtualKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    // Qt gives keypad digits the same key values as the main row, so the modifier has to be tested
    // before the general ranges: keypad 5 becomes 96 + 5 = 101, main 5 becomes 53. Keypad keys not
    // listed here, such as arrows, fall through to the common mappings.
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return vk::Numpad0 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk:
            return vk::Multiply;
        case Qt::Key_Plus:
            return vk::Add;
        case Qt::Key_Minus:
            return vk::Subtract;
        case Qt::Key_Slash:
            return vk::Divide;
        // Some layouts have a comma on the decimal key; both give one code, which qtKey turns back
        // into a period.
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return vk::Decimal;
        case Qt::Key_Enter:
            return vk::Enter;
        default:
            break;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return vk::KeyA + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return vk::Key0 + (key - Qt::Key_0);
    // The function keys are consecutive on both sides, so F5 gives 112 + 4 = 116; F13 and above
    // end as 0.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return vk::F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return vk::Back;
    // Qt reports Shift+Tab as Backtab; the Shift state still reaches callers through keyFlags.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vk::Enter;
    case Qt::Key_Shift:
        return vk::Shift;
    case Qt::Key_Control:
        return vk::Control;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return vk::Alt;
    case Qt::Key_Escape:
        return vk::Escape;
    case Qt::Key_Space:
        return vk::Space;
    case Qt::Key_PageUp:
        return vk::PageUp;
    case Qt::Key_PageDown:
        return vk::PageDown;
    case Qt::Key_End:
        return vk::End;
    case Qt::Key_Home:
        return vk::Home;
    case Qt::Key_Left:
        return vk::Left;
    case Qt::Key_Up:
        return vk::Up;
    case Qt::Key_Right:
        return vk::Right;
    case Qt::Key_Down:
        return vk::Down;
    case Qt::Key_Insert:
        return vk::Insert;
    case Qt::Key_Delete:
        return vk::Delete;
    default:
        return 0;
    }
}

int virtualKey(const QKeyEvent& event) {
    return virtualKey(event.key(), event.modifiers());
}

int keyFlags(Qt::KeyboardModifiers modifiers) {
    int flags = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        flags |= 1;
    if (modifiers.testFlag(Qt::ControlModifier))
        flags |= 2;
    return flags;
}

int qtKey(int code, Qt::KeyboardModifiers* keypad) {
    // Cleared first, so a caller's variable holds no stale modifier when the code is unmapped or
    // belongs to a main key.
    if (keypad)
        *keypad = Qt::NoModifier;
    auto pad = [keypad](int key) {
        if (keypad)
            *keypad = Qt::KeypadModifier;
        return key;
    };
    if (code >= vk::KeyA && code <= vk::KeyA + 25)
        return Qt::Key_A + (code - vk::KeyA);
    if (code >= vk::Key0 && code <= vk::Key0 + 9)
        return Qt::Key_0 + (code - vk::Key0);
    if (code >= vk::Numpad0 && code <= vk::Numpad0 + 9)
        return pad(Qt::Key_0 + (code - vk::Numpad0));
    if (code >= vk::F1 && code <= vk::F12)
        return Qt::Key_F1 + (code - vk::F1);
    switch (code) {
    case vk::Back:
        return Qt::Key_Backspace;
    case vk::Tab:
        return Qt::Key_Tab;
    case vk::Enter:
        return Qt::Key_Return;
    case vk::Shift:
        return Qt::Key_Shift;
    case vk::Control:
        return Qt::Key_Control;
    case vk::Alt:
        return Qt::Key_Alt;
    case vk::Escape:
        return Qt::Key_Escape;
    case vk::Space:
        return Qt::Key_Space;
    case vk::PageUp:
        return Qt::Key_PageUp;
    case vk::PageDown:
        return Qt::Key_PageDown;
    case vk::End:
        return Qt::Key_End;
    case vk::Home:
        return Qt::Key_Home;
    case vk::Left:
        return Qt::Key_Left;
    case vk::Up:
        return Qt::Key_Up;
    case vk::Right:
        return Qt::Key_Right;
    case vk::Down:
        return Qt::Key_Down;
    case vk::Insert:
        return Qt::Key_Insert;
    case vk::Delete:
        return Qt::Key_Delete;
    case vk::Multiply:
        return pad(Qt::Key_Asterisk);
    case vk::Add:
        return pad(Qt::Key_Plus);
    case vk::Subtract:
        return pad(Qt::Key_Minus);
    case vk::Divide:
        return pad(Qt::Key_Slash);
    case vk::Decimal:
        return pad(Qt::Key_Period);
    default:
        return 0;
    }
}

QKeySequence shortcutSequence(int code) {
    // The low byte is the key and the modifier bits lie above it: 339 is 256 + 83, which gives
    // Ctrl+S. A bare 256 leaves 0 here and binds nothing.
    const int key = code & 0xFF;
    if (key == 0)
        return {};
    // The keypad modifier is not requested, so codes 49 and 97 both yield the sequence for 1.
    const int qt = qtKey(key);
    if (qt == 0)
        return {};
    Qt::KeyboardModifiers mods;
    if (code & 256)
        mods |= Qt::ControlModifier;
    if (code & 512)
        mods |= Qt::AltModifier;
    if (code & 1024)
        mods |= Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(mods, Qt::Key(qt)));
}

} // namespace rt
