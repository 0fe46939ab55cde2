#pragma once

#include <concepts>
#include <type_traits>

class QWidget;

namespace rt {

class Object;

// Window messages that system code sends to a control's handle.
namespace msg {
enum : int {
    KeyDown = 256,
    KeyUp = 257,
};
}

// Handle(control): the widget behind a control. A plain Qt control is its own handle; a window
// answers its surface; any other runtime object has none (null).
QWidget* handle(QWidget* widget);
QWidget* handle(Object* object);
// Runtime controls that carry a widget (data windows, windows).
template <class T>
requires(!std::is_base_of_v<QWidget, T>) && requires(T* t) {
    { t->widget() } -> std::convertible_to<QWidget*>;
}
QWidget* handle(T* control) {
    return control ? control->widget() : nullptr;
}

// Send(handle, message, wparam, lparam): key-down (256) and key-up (257) arrive at the widget
// as real key events with wparam as the virtual key, so a data window takes a sent Tab exactly
// like a typed one. Key-down delivers the press and its release, so no key is left held.
// Answers 1 when the widget took the key, 0 when it ignored it, -1 for no widget or a message
// the runtime does not deliver.
long send(QWidget* target, int message, long wparam, long lparam);
long send(Object* target, int message, long wparam, long lparam);
template <class T>
requires(!std::is_base_of_v<QWidget, T>) && requires(T* t) {
    { t->widget() } -> std::convertible_to<QWidget*>;
}
long send(T* control, int message, long wparam, long lparam) {
    return send(handle(control), message, wparam, lparam);
}

// PointerX()/PointerY() of a control: the pointer relative to it, in layout units (0 without a
// widget).
int pointerX(const QWidget* control);
int pointerY(const QWidget* control);
template <class T>
requires(!std::is_base_of_v<QWidget, T>) && requires(T* t) {
    { t->widget() } -> std::convertible_to<QWidget*>;
}
int pointerX(T* control) {
    return pointerX(handle(control));
}
template <class T>
requires(!std::is_base_of_v<QWidget, T>) && requires(T* t) {
    { t->widget() } -> std::convertible_to<QWidget*>;
}
int pointerY(T* control) {
    return pointerY(handle(control));
}

} // namespace rt
