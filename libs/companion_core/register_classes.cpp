#include "libs/companion_core/register_classes.h"

#include "companion/core/n_auxiliar.h"
#include "companion/core/n_lector_web.h"
#include "companion/core/n_menu_por_seleccion.h"
#include "runtime/ui/class_registry.h"

namespace companion_core {

void register_classes() {
    rt::registerClass<n_auxiliar>("n_auxiliar");
    rt::registerClass<n_lector_web>("n_lector_web");
    rt::registerClass<n_menu_por_seleccion>("n_menu_por_seleccion");
}

} // namespace companion_core
