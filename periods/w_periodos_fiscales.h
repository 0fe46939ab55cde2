#pragma once

#include <QDate>
#include <QString>

#include "companion/ui/w_mantenimiento.h"

class QTabWidget;
class QWidget;

namespace rt {
class DataStore;
class DataWindow;
} // namespace rt

// The company's fiscal years (dw_1) and, below them, the periods of the selected year
// (dw_meses). A new year is numbered by the window (the first one asked through w_primer_ano)
// and saved with all its periods in one commit; the import button adds the closing period to a
// year of twelve months.
class w_periodos_fiscales : public w_mantenimiento {
public:
    w_periodos_fiscales();

    void wf_ajustar_ventana() override;
    // The import step: the ancestor's, then the closing period of the selected year.
    int wf_importar() override;
    void wf_agregar_periodo_de_cierre();
    // The new year and its periods (dw_1's "ue_insertar").
    void wf_crear_ano();
    // Both lists written and committed: years first, then periods. 1 / -1.
    int wf_salvar_listas();
    // The system's account types, each added when its id is missing; never changes one.
    int wf_agregar_tipo_de_cuenta(rt::DataStore& lista, const QString& id, const QString& nombre,
                                  int clasificacion);
    int wf_cargar_tipos_de_cuenta(rt::DataStore& lista);

    // Dates of the periods: period 13 of a new year is the last day of month 12; the closing
    // period added later is dated from period 12 by the 40-day rule.
    static QDate wf_fecha_siguiente(const QDate& fecha, int correlativo);
    static QDate wf_fecha_de_cierre(const QDate& mes_12);

    QTabWidget* tab_detalle = nullptr;
    QWidget* tabpage_meses = nullptr;
    rt::DataWindow* dw_meses = nullptr;
    rt::DataWindow* idw_anos = nullptr;
    rt::DataWindow* idw_meses = nullptr;

    // b_recalc: the counter of the current period rebuilt from its documents, after asking.
    void wf_recontar();

private:
    void wf_colocar_listas();
    void wf_recuperar_meses();
    // pb_importar as the closing-period command: shown, with its picture and tip.
    void wf_mostrar_boton_de_cierre();
    // Drops the row from the list as if never inserted.
    static void wf_descartar(rt::DataWindow* dw, long fila);
};
