/*
 * Fills the runtime's class registry with the document windows, their small dialogs and the
 * dashboard. Each registration ties a C++ type to the text name under which the registry holds it.
 */
#include "libs/tvqwin02/register_classes.h"

#include "dashboard/w_dashboard1.h"
#include "documents/w_documentos_contables.h"
#include "documents/w_a_torvenalpc_about.h"
#include "documents/w_a_torvenalpc_toolbars.h"
#include "documents/w_activacion_de_una_empresa.h"
#include "documents/w_actualiza_pequenos_contribuyentes.h"
#include "documents/w_documentos.h"
#include "runtime/ui/class_registry.h"

namespace tvqwin02 {

void register_classes() {
    // The text is not derived from the type, so renaming a class means changing its string here
    // too.
    rt::registerClass<w_documentos_contables>("w_documentos_contables");
    // Document types and the small dialogs of the document windows.
    rt::registerClass<w_documentos>("w_documentos");
    rt::registerClass<w_a_torvenalpc_toolbars>("w_a_torvenalpc_toolbars");
    rt::registerClass<w_activacion_de_una_empresa>("w_activacion_de_una_empresa");
    rt::registerClass<w_actualiza_pequenos_contribuyentes>("w_actualiza_pequenos_contribuyentes");
    rt::registerClass<w_a_torvenalpc_about>("w_a_torvenalpc_about");
    // The dashboard of the Tableros menu.
    rt::registerClass<w_dashboard1>("w_dashboard1");
}

} // namespace tvqwin02
