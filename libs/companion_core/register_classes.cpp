#include "libs/companion_core/register_classes.h"

namespace companion_core {

void register_classes() {}

} // namespace companion_core
