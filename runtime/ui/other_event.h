#pragma once

class QWidget;

namespace rt {

class Object;

// The "other" event of a user object: raised (triggered at once) for the key and mouse events
// over the object's widget and its child widgets, which have no event of their own. Handlers
// get (message, wparam): the window-message number (256 key down, 257 key up, 512 mouse move,
// 513 button down, 514 button up, 515 double click) and the virtual key for key messages; most
// handlers read the keyboard's state instead (rt::keyDown). The event never consumes what it
// sees. Stops when the object or the widget is destroyed.
void raiseOtherEvent(Object* object, QWidget* over);

} // namespace rt
