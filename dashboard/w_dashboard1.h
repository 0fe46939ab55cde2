#pragma once

#include <array>
#include <functional>

#include <QList>
#include <QRect>
#include <QString>

#include "companion/ui/w_tablero.h"
#include "runtime/core/value.h"

class QGroupBox;
class QRadioButton;
class QWidget;

namespace rt {
class DataWindow;
class PictureButton;
} // namespace rt

// The dashboard of the current company: its income, costs, expenses and profit year on year
// (tabpage_1), one year month by month (tabpage_2), and three detail pages for the year and
// months chosen there: sales by client (tabpage_3), purchases by supplier (tabpage_proveedor)
// and costs and expenses by account (tabpage_gastos_x_cuenta), each down to the journal lines
// and their documents. The pages reach each other only through events fired by name.
class w_dashboard1 : public w_tablero {
public:
    w_dashboard1();

    // One detail page: a list, the month table of its current row with the year graph and the
    // cross-year table, and the journal lines of the month row; the differences between the
    // three pages are data.
    struct PaginaDeDetalle {
        QWidget* pagina = nullptr;
        rt::DataWindow* lista = nullptr;
        rt::DataWindow* mes = nullptr;
        rt::DataWindow* detalle = nullptr;
        rt::DataWindow* grafica = nullptr;
        rt::DataWindow* cruzado = nullptr;
        rt::PictureButton* vista = nullptr;
        rt::PictureButton* regreso = nullptr;
        QString serie;        // the series code the list and month table pass
        QString claveDelMes;  // list column the month table reads ("nit", "cuenta")
        QString claveDetalle; // list column the journal lines read ("NIT", "id")
        bool cruzadoPrimero;  // the cross-year table retrieved before the graph
        bool avisarAntes;     // the lines told before the month row is highlighted
    };

    // The filter texts of the two pages' flags: "" when no row is "N", else
    // " <column> not in (a , b)" with the rows' numbers in row order.
    static QString wf_filtro_de_excluidos(rt::DataWindow* lista, const QString& columnaNumero,
                                          const QString& columnaFiltro);
    // Where the year graph and the cross-year table of a detail page go (layout units), from
    // the list, month table and lines as they stand.
    static QRect wf_lugar_de_grafica(const QRect& mes, const QRect& detalle);
    static QRect wf_lugar_de_cruzado(const QRect& lista, const QRect& detalle);

    // --- tabpage_1 ---------------------------------------------------------------------------
    rt::DataWindow* dw_2 = nullptr;
    rt::DataWindow* dw_4 = nullptr;
    QRadioButton* rb_ingresos = nullptr;
    QRadioButton* rb_costosygastos = nullptr;
    QRadioButton* rb_utilidad = nullptr;
    QGroupBox* gb_1 = nullptr;
    QRadioButton* rb_costos = nullptr;
    QRadioButton* rb_gastos = nullptr;

    // --- tabpage_2 ---------------------------------------------------------------------------
    QWidget* tabpage_2 = nullptr;
    rt::PictureButton* pb_proveedor = nullptr;
    rt::DataWindow* dw_ia_numeros = nullptr;
    rt::PictureButton* pb_ianumeros = nullptr;
    rt::PictureButton* pb_ventas = nullptr;
    rt::DataWindow* dw_8 = nullptr;
    rt::DataWindow* dw_7 = nullptr;
    rt::DataWindow* dw_6 = nullptr;
    rt::DataWindow* dw_5 = nullptr;
    rt::PictureButton* pb_compras = nullptr;

    // --- tabpage_3: sales by client ------------------------------------------------------------
    QWidget* tabpage_3 = nullptr;
    rt::PictureButton* pb_3 = nullptr;
    rt::DataWindow* dw_grafica_venta_ano = nullptr;
    rt::DataWindow* dw_cross_ventas_interanuales = nullptr;
    rt::DataWindow* dw_detalle_contable_ventas = nullptr;
    rt::DataWindow* dw_detalle_mes_ventas = nullptr;
    rt::PictureButton* pb_regresar_3 = nullptr;
    rt::DataWindow* dw_clientes = nullptr;

    // --- tabpage_proveedor: purchases by supplier ----------------------------------------------
    QWidget* tabpage_proveedor = nullptr;
    rt::PictureButton* pb_6 = nullptr;
    rt::PictureButton* pb_5 = nullptr;
    rt::DataWindow* dw_grafica_compras_ano = nullptr;
    rt::DataWindow* dw_cross_compras_interanuales = nullptr;
    rt::DataWindow* dw_detalle_contable_compras = nullptr;
    rt::DataWindow* dw_detalle_mes_compras = nullptr;
    rt::DataWindow* dw_proveedores = nullptr;

    // --- tabpage_gastos_x_cuenta: costs and expenses by account --------------------------------
    QWidget* tabpage_gastos_x_cuenta = nullptr;
    rt::DataWindow* dw_crosstab_compara_anos = nullptr;
    rt::PictureButton* pb_1 = nullptr;
    rt::DataWindow* dw_grafica_cuenta_ano = nullptr;
    rt::DataWindow* dw_detalle_contable = nullptr;
    rt::DataWindow* dw_gastos = nullptr;
    rt::PictureButton* pb_2 = nullptr;
    rt::DataWindow* dw_detalle_mes_gastos = nullptr;

    // The month flags the detail pages pass, month 1 first; a null entry is passed as null.
    std::array<QString, 12> is_incluir_mes;
    // The company whose years and months the lists hold.
    QString is_empresa;

    // Watches every retrieval the dashboard makes (the control's name and its arguments), as
    // the benchmarks and tests follow them; empty by default.
    std::function<void(const QString& control, const QList<rt::Value>& args)> alRecuperar;

    const PaginaDeDetalle& pagina(int indice) const { return paginas_[size_t(indice - 3)]; }

protected:
    void wf_construir_controles() override;

private:
    void wf_crear_pagina_1();
    void wf_crear_pagina_2();
    PaginaDeDetalle wf_crear_pagina_de_detalle(const QString& nombre, const QString& titulo,
                                               const QStringList& controles,
                                               const QStringList& objetos);
    void wf_eventos_pagina_1();
    void wf_eventos_pagina_2();
    void wf_eventos_de_detalle(PaginaDeDetalle& p);
    void wf_ir_a_detalle(PaginaDeDetalle& p, bool seleccionarPrimero);

    long wf_recuperar(rt::DataWindow* dw, const QList<rt::Value>& args);
    // The year of dw_6's current row, truncated (null when there is none).
    rt::Value wf_ano();
    // Copies the flags of dw_8's rows 1 to 12 into is_incluir_mes.
    void wf_leer_meses();
    QList<rt::Value> wf_argumentos(const rt::Value& clave, const QString& serie, bool conClave);
    // The lists hold the company selected now: after a change of company the years and months
    // are loaded again and the detail pages emptied before anything else is retrieved.
    void wf_revisar_empresa();
    static void wf_resaltar(rt::DataWindow* dw, long fila);
    void wf_abrir_documento(rt::DataWindow* dw, long fila);

    std::array<PaginaDeDetalle, 3> paginas_;
    bool cambiandoEmpresa_ = false;
    bool empresaCargada_ = false;
    bool construyendo_ = false;
};
