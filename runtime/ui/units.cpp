#include "runtime/ui/units.h"

#include <cmath>

namespace rt {

namespace {
// One layout unit is a quarter of the dialog base unit: about 1/4.57 px across, 1/4 px down.
constexpr double kUnitsPerPixelX = 4.57;
constexpr double kUnitsPerPixelY = 4.0;
} // namespace

int unitsToPixelsX(int units) {
    return int(std::lround(units / kUnitsPerPixelX));
}
int unitsToPixelsY(int units) {
    return int(std::lround(units / kUnitsPerPixelY));
}
int pixelsToUnitsX(int pixels) {
    return int(std::lround(pixels * kUnitsPerPixelX));
}
int pixelsToUnitsY(int pixels) {
    return int(std::lround(pixels * kUnitsPerPixelY));
}

} // namespace rt
