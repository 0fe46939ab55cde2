#include "libs/companion_ui/register_classes.h"

#include "companion/ui/w_seleccion_empresa.h"
#include "runtime/ui/class_registry.h"

namespace companion_ui {

void register_classes() {
    // One chooser class serves both window variables and both protocols.
    rt::registerClass<w_seleccion_empresa>("w_seleccion_empresa");
    rt::registerClass<w_seleccion_empresa>("w_seleccion_de_empresa");
}

} // namespace companion_ui
