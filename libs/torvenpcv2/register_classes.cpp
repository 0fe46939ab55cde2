#include "libs/torvenpcv2/register_classes.h"

namespace torvenpcv2 {

void register_classes() {}

} // namespace torvenpcv2
