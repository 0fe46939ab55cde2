#include "libs/companion_ui/register_classes.h"

#include "companion/ui/w_definicion_empresa.h"
#include "companion/ui/w_resultados_busqueda.h"
#include "companion/ui/w_seleccion_empresa.h"
#include "companion/ui/ws_busqueda_inteligente.h"
#include "runtime/ui/class_registry.h"

namespace companion_ui {

void register_classes() {
    // One chooser class serves both window variables and both protocols.
    rt::registerClass<w_seleccion_empresa>("w_seleccion_empresa");
    rt::registerClass<w_seleccion_empresa>("w_seleccion_de_empresa");
    rt::registerClass<w_definicion_empresa>("w_definicion_empresa");
    rt::registerClass<w_resultados_busqueda>("w_resultados_busqueda");
    rt::registerClass<ws_busqueda_inteligente>("ws_busqueda_inteligente");
}

} // namespace companion_ui
