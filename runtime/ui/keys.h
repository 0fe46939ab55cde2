#pragma once

#include <QKeySequence>
#include <Qt>

class QKeyEvent;

namespace rt {

// Keys travel as Windows virtual-key codes; keypad keys stay apart from the main keys.
namespace vk {
enum : int {
    Back = 8,
    Tab = 9,
    Enter = 13,
    Shift = 16,
    Control = 17,
    Alt = 18,
    Escape = 27,
    Space = 32,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Insert = 45,
    Delete = 46,
    Key0 = 48,
    KeyA = 65,
    Numpad0 = 96,
    Multiply = 106,
    Add = 107,
    Subtract = 109,
    Decimal = 110,
    Divide = 111,
    F1 = 112,
    F12 = 123,
};
}

// The virtual-key code of a Qt key (keypad flag from the event's modifiers); 0 when unmapped.
int virtualKey(int qtKey, Qt::KeyboardModifiers modifiers);
int virtualKey(const QKeyEvent& event);
// Key flags of key events: 1 Shift, 2 Ctrl, 3 both (Alt not in the flags).
int keyFlags(Qt::KeyboardModifiers modifiers);
// The Qt key of a virtual-key code, with the keypad modifier for keypad codes.
int qtKey(int virtualKeyCode, Qt::KeyboardModifiers* keypad = nullptr);

// A menu shortcut code (VK + 256 Ctrl + 512 Alt + 1024 Shift) as a key sequence; empty when it
// binds nothing (0, or a modifier alone).
QKeySequence shortcutSequence(int code);

} // namespace rt
