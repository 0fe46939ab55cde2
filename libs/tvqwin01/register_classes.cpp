#include "libs/tvqwin01/register_classes.h"

namespace tvqwin01 {

void register_classes() {}

} // namespace tvqwin01
