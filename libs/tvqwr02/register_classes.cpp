#include "libs/tvqwr02/register_classes.h"

#include "reports/definidos/wr_reporte_definido.h"

namespace tvqwr02 {

void register_classes() {
    // one class per report given as data
    f_registrar_reportes_definidos();
}

} // namespace tvqwr02
