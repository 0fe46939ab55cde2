#include "libs/tvqwin02/register_classes.h"

namespace tvqwin02 {

void register_classes() {}

} // namespace tvqwin02
