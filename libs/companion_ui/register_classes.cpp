#include "libs/companion_ui/register_classes.h"

namespace companion_ui {

void register_classes() {}

} // namespace companion_ui
