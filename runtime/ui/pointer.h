#pragma once

namespace rt {

enum class Pointer { Arrow, HourGlass, Cross, Hand };

// Sets the mouse pointer for the running script; it returns to the arrow when the outermost
// script has gone back to the event loop.
void setPointer(Pointer pointer);

} // namespace rt
