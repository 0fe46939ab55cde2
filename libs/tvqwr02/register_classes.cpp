#include "libs/tvqwr02/register_classes.h"

namespace tvqwr02 {

void register_classes() {}

} // namespace tvqwr02
