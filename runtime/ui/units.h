#pragma once

namespace rt {

// Layout units (the positions and sizes the windows are written in) to pixels and back: the one
// conversion of the whole program, tuned so a layout drawn for an 8-point UI font fits ours.
int unitsToPixelsX(int units);
int unitsToPixelsY(int units);
int pixelsToUnitsX(int pixels);
int pixelsToUnitsY(int pixels);

} // namespace rt
