#include "libs/tvqwin02/register_classes.h"

#include "documents/w_documentos_contables.h"
#include "runtime/ui/class_registry.h"

namespace tvqwin02 {

void register_classes() {
    rt::registerClass<w_documentos_contables>("w_documentos_contables");
}

} // namespace tvqwin02
