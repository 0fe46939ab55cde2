#include <limits>

#include "reports/definidos/wr_reporte_definido.h"

// The pages just printed carried the folios from the run's folio on; the book's next run
// starts after the last of them. A folio past the largest the form takes is not offered.
void wr_reporte_definido::wf_entregado() {
    if (def_->folio_parametro.isEmpty() || il_folio_de_la_corrida < 0)
        return;
    const long long paginas = dw_1->pageCount();
    if (paginas <= 0)
        return;
    const long long siguiente = il_folio_de_la_corrida + paginas;
    if (siguiente > std::numeric_limits<int>::max())
        return;
    for (const DefinicionDeReporte::Parametro& p : def_->parametros)
        if (p.columna == def_->folio_parametro) {
            recordar(p, rt::Value(int(siguiente)));
            return;
        }
}
