/*
 * Builds a tabbed results window: a yearly graph, a monthly graph and three detail pages of one
 * shared design, all driven by events on their data windows. The years loaded into dw_2 are copied
 * to dw_6, whose current row sets the year for the months in dw_8 and for the other queries. On a
 * detail page the list's current row selects the month table, and that table's current row selects
 * the accounting detail. The constructor creates the controls before attaching handlers that
 * capture them, and wf_construir_controles relies on those handlers being attached. Retrievals
 * first call wf_revisar_empresa, which reloads the window's lists when the selected company has
 * changed.
 */
#include "dashboard/w_dashboard1.h"

#include <cmath>

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/periodos.h"
#include "connection/n_administrador_de_conexiones.h"
#include "controls/picture_button.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/message.h"
#include "runtime/ui/units.h"
#include "shell/w_torvenalpc_frame_base.h"

namespace {

const QString kRecuperar = QStringLiteral("ue_recuperar");
const QString kRowFocus = QStringLiteral("rowfocuschanged");
// Name of the dynamic property in which colocar stores a widget's rectangle and from which
// unidades reads it back.
const char* kUnidades = "tv_unidades";

// Null when there is no connection manager; enlazar then passes that null on to the data window.
rt::Transaction* transaccion() {
    return gnv_conexion ? gnv_conexion->of_transaccion() : nullptr;
}

void enlazar(rt::DataWindow* dw) {
    dw->setTransObject(transaccion());
}

// Places a control at its design position (layout units) and keeps that position, which the
// graphs and cross-year tables read when they are constructed.
void colocar(QWidget* w, const QRect& unidades) {
    // Kept in layout units because later places are calculated from the design rectangles, not
    // from converted pixels.
    w->setProperty(kUnidades, unidades);
    w->setGeometry(rt::unitsToPixelsX(unidades.x()), rt::unitsToPixelsY(unidades.y()),
                   rt::unitsToPixelsX(unidades.width()), rt::unitsToPixelsY(unidades.height()));
}

// A widget that colocar has not placed has no such property, and the result is then a null
// rectangle.
QRect unidades(QWidget* w) {
    return w->property(kUnidades).toRect();
}

// The data window and its widget get the same name, and wf_recuperar reports the data window's
// name to alRecuperar.
rt::DataWindow* nuevaLista(QWidget* pagina, const QString& nombre, const QString& objeto,
                           const QRect& lugar) {
    auto* dw = new rt::DataWindow(pagina);
    dw->setObjectName(nombre);
    dw->widget()->setObjectName(nombre);
    dw->setDataObject(objeto);
    colocar(dw->widget(), lugar);
    return dw;
}

// imagenOtra goes into the disabled-picture slot, which cambiarImagenes uses as the store for the
// picture to show next. Buttons that do not switch pass the same picture twice.
rt::PictureButton* nuevoBoton(QWidget* pagina, const QString& nombre, const QString& texto,
                              const QString& imagen, const QString& imagenOtra,
                              const QString& ayuda, const QRect& lugar) {
    auto* b = new rt::PictureButton(nombre, pagina, pagina);
    b->setPictureName(imagen);
    b->setDisabledName(imagenOtra);
    b->setTipText(ayuda);
    b->widget()->setText(texto);
    colocar(b->widget(), lugar);
    return b;
}

// The graph types of a type list, in order.
struct TipoDeGrafica {
    // The code written to the "graphtype" column and later put into gr_1.graphtype.
    int tipo;
    const char* descripcion;
};

// Each row keeps the caption beside its code, so the lists passed here are what ties a visible
// name to a graph type.
void llenarTipos(rt::DataWindow* dw, std::initializer_list<TipoDeGrafica> tipos) {
    for (const TipoDeGrafica& t : tipos) {
        const long fila = dw->insertRow(0);
        dw->setItem(fila, QStringLiteral("graphtype"), rt::Value(t.tipo));
        dw->setItem(fila, QStringLiteral("descripcion"),
                    rt::Value(QString::fromUtf8(t.descripcion)));
    }
}

int tipoDeFila(rt::DataWindow* dw, long fila) {
    return int(dw->store().getItemNumber(fila, QStringLiteral("graphtype")).toLongLong());
}

// Gives 0, meaning no row, when the argument is missing or null. Positions count from 0:
// row-change handlers read their row from argument 0, click and double-click handlers from
// argument 2.
long filaDe(const rt::Args& a, size_t i) {
    return a.size() > i && !a[i].isNull() ? long(a[i].toLongLong()) : 0;
}

// Swaps the shown picture with the one kept in the disabled slot, so a second call restores the
// first state. The copy is needed because setPictureName overwrites the name that must go into the
// other slot.
void cambiarImagenes(rt::PictureButton* b) {
    const QString copia = b->pictureName();
    b->setPictureName(b->disabledName());
    b->setDisabledName(copia);
}

// b_todos and b_ninguno: every flag "S" or "N", then the list's item-changed is posted so the
// graph is filtered once the flags are stored (also on an empty list).
void marcarTodas(rt::DataWindow* dw, const QString& boton) {
    // Any other button name leaves the rows alone and posts nothing.
    QString marca;
    if (boton == QLatin1String("b_todos"))
        marca = QStringLiteral("S");
    else if (boton == QLatin1String("b_ninguno"))
        marca = QStringLiteral("N");
    else
        return;
    for (long fila = 1; fila <= dw->rowCount(); ++fila)
        dw->setItem(fila, QStringLiteral("incluir"), rt::Value(marca));
    dw->postEvent(QStringLiteral("itemchanged"));
}

// A null text comes back as a null of type String, so a query argument keeps its type even when
// the column has no value.
rt::Value texto(rt::DataWindow* dw, long fila, const QString& columna) {
    const rt::Value v = dw->store().getItemString(fila, columna);
    return v.isNull() ? rt::Value::null(rt::Value::Type::String) : v;
}

} // namespace

w_dashboard1::w_dashboard1() {
    setClassName(QStringLiteral("w_dashboard1"));
    setTitle(QStringLiteral("Tablero de análisis de resultados"));
    resize(5560, 2920);
    // The tab's other pages come before the ancestor's first in creation, after it in order.
    tabpage_2 = new QWidget;
    tabpage_2->setObjectName(QStringLiteral("tabpage_2"));
    tabpage_3 = new QWidget;
    tabpage_3->setObjectName(QStringLiteral("tabpage_3"));
    tabpage_proveedor = new QWidget;
    tabpage_proveedor->setObjectName(QStringLiteral("tabpage_proveedor"));
    tabpage_gastos_x_cuenta = new QWidget;
    tabpage_gastos_x_cuenta->setObjectName(QStringLiteral("tabpage_gastos_x_cuenta"));
    // The order matters: the handlers use the number 2 for tabpage_2, both in selectTab(2) and in
    // the test for its first visit.
    tab_1->addPage(tabpage_2, QStringLiteral("Mes por mes"));
    tab_1->addPage(tabpage_3, QStringLiteral("Ventas por cliente"));
    tab_1->addPage(tabpage_proveedor, QStringLiteral("Compras por proveedor"));
    tab_1->addPage(tabpage_gastos_x_cuenta, QStringLiteral("Costos y gastos por cuenta"));

    wf_crear_pagina_1();
    wf_crear_pagina_2();

    // The three detail pages: one design, their controls in their own creation order.
    paginas_[0] = wf_crear_pagina_de_detalle(
        QStringLiteral("tabpage_3"), QStringLiteral("Cliente"),
        {"pb_3", "dw_grafica_venta_ano", "dw_cross_ventas_interanuales",
         "dw_detalle_contable_ventas", "dw_detalle_mes_ventas", "pb_regresar_3", "dw_clientes"},
        {"d_tablero_ventas_grafica", "d_tablero_ventas_cruzado", "d_tablero_ventas_detalle",
         "d_tablero_ventas_mes", "d_tablero_clientes"});
    // The first list follows creation order and so differs from page to page; the second follows a
    // fixed order of roles and must keep it.
    paginas_[1] = wf_crear_pagina_de_detalle(
        QStringLiteral("tabpage_proveedor"), QStringLiteral("Proveedor"),
        {"pb_6", "pb_5", "dw_grafica_compras_ano", "dw_cross_compras_interanuales",
         "dw_detalle_contable_compras", "dw_detalle_mes_compras", "dw_proveedores"},
        {"d_tablero_compras_grafica", "d_tablero_compras_cruzado", "d_tablero_compras_detalle",
         "d_tablero_compras_mes", "d_tablero_proveedores"});
    paginas_[2] = wf_crear_pagina_de_detalle(
        QStringLiteral("tabpage_gastos_x_cuenta"), QStringLiteral("Cuenta"),
        {"dw_crosstab_compara_anos", "pb_1", "dw_grafica_cuenta_ano", "dw_detalle_contable",
         "dw_gastos", "pb_2", "dw_detalle_mes_gastos"},
        {"d_tablero_gastos_grafica", "d_tablero_gastos_cruzado", "d_tablero_gastos_detalle",
         "d_tablero_gastos_mes", "d_tablero_gastos"});
    // What tells the pages apart: series code, the list's keys, the order of the retrievals.
    auto datos = [](PaginaDeDetalle& p, const char* serie, const char* claveDelMes,
                    const char* claveDetalle, bool cruzadoPrimero, bool avisarAntes) {
        // The series code is sent with the list and month queries, not with the detail query.
        p.serie = QString::fromLatin1(serie);
        // Column of the list whose text is the key for the month table, the graph and the
        // cross-year table.
        p.claveDelMes = QString::fromLatin1(claveDelMes);
        // Column of the same list row whose text is the key for the detail table; it can be a
        // different column.
        p.claveDetalle = QString::fromLatin1(claveDetalle);
        // True retrieves the cross-year table before the graph, false after it.
        p.cruzadoPrimero = cruzadoPrimero;
        // True posts the detail retrieval before the month row is highlighted, false after it.
        p.avisarAntes = avisarAntes;
    };
    datos(paginas_[0], "I", "nit", "NIT", true, false);
    // The supplier page passes the income code too; its lists are purchases whatever it says.
    datos(paginas_[1], "I", "nit", "NIT", true, false);
    // The accounts page asks for its months by "cuenta" but for its details by "id", retrieves the
    // graph before the cross-year table, and posts the detail retrieval before the highlight.
    datos(paginas_[2], "CG", "cuenta", "id", false, true);
    // The named members below point to the same controls as the three records and create nothing
    // new.
    const PaginaDeDetalle &ventas = paginas_[0], &compras = paginas_[1], &gastos = paginas_[2];
    pb_3 = ventas.vista;
    dw_grafica_venta_ano = ventas.grafica;
    dw_cross_ventas_interanuales = ventas.cruzado;
    dw_detalle_contable_ventas = ventas.detalle;
    dw_detalle_mes_ventas = ventas.mes;
    pb_regresar_3 = ventas.regreso;
    dw_clientes = ventas.lista;
    pb_6 = compras.vista;
    pb_5 = compras.regreso;
    dw_grafica_compras_ano = compras.grafica;
    dw_cross_compras_interanuales = compras.cruzado;
    dw_detalle_contable_compras = compras.detalle;
    dw_detalle_mes_compras = compras.mes;
    dw_proveedores = compras.lista;
    dw_crosstab_compara_anos = gastos.cruzado;
    pb_1 = gastos.vista;
    dw_grafica_cuenta_ano = gastos.grafica;
    dw_detalle_contable = gastos.detalle;
    // Must be set before wf_eventos_de_detalle runs, which compares each page's list with
    // dw_gastos to find the one that needs the account mask.
    dw_gastos = gastos.lista;
    pb_2 = gastos.regreso;
    dw_detalle_mes_gastos = gastos.mes;

    // The main view at open: the two overview pages, the detail pages only through their
    // buttons.
    for (QWidget* p : {tabpage_3, tabpage_proveedor, tabpage_gastos_x_cuenta})
        tab_1->setPageEnabled(p, false);

    wf_eventos_pagina_1();
    wf_eventos_pagina_2();
    // Taken by reference because the handlers keep the address of each record; a loop copy would
    // leave them with a dangling pointer. The records must stay in place as long as the handlers
    // can run.
    for (PaginaDeDetalle& p : paginas_)
        wf_eventos_de_detalle(p);

    extend(QStringLiteral("open"), [this](const rt::Args&) {
        wf_agregar_opcion(QStringLiteral("Ingresos y gastos interanual"),
                          QStringLiteral("ue_interanual"));
        wf_agregar_opcion(QStringLiteral("Gastos "), QStringLiteral("ue_gastos_interanual"));
        // The years go first: this call records the company, fills dw_6 and loads the months
        // before the graph is retrieved.
        dw_2->triggerEvent(kRecuperar);
        dw_grafica_interanual->triggerEvent(kRecuperar);
        postEvent(QStringLiteral("ue_ajustar_izquierda"));
        return rt::Value();
    });
    on(QStringLiteral("ue_interanual"), [this](const rt::Args&) {
        enlazar(dw_grafica_interanual);
        dw_2->triggerEvent(kRecuperar);
        dw_grafica_interanual->postEvent(kRecuperar);
        return rt::Value();
    });
    on(QStringLiteral("ue_gastos_interanual"), [](const rt::Args&) { return rt::Value(); });
    on(QStringLiteral("ue_ajustar_izquierda"), [](const rt::Args&) { return rt::Value(); });
    // The first visit of the monthly page loads its months, then its graph.
    tab_1->extend(QStringLiteral("selectionchanged"), [this](const rt::Args& a) {
        // Argument 1 is the tab now selected. Once dw_5 has rows, later visits retrieve nothing;
        // if the graph came back empty, the next visit tries again.
        if (filaDe(a, 1) == 2 && dw_5->rowCount() == 0) {
            dw_8->triggerEvent(kRecuperar);
            dw_5->postEvent(kRecuperar);
        }
        return rt::Value();
    });
}

// --- creation ------------------------------------------------------------------------------

void w_dashboard1::wf_crear_pagina_1() {
    colocar(dw_grafica_interanual->widget(), QRect(20, 20, 3900, 2400));
    dw_grafica_interanual->setDataObject(QStringLiteral("d_tablero_interanual"));
    dw_2 = nuevaLista(tabpage_1, QStringLiteral("dw_2"), QStringLiteral("d_tablero_anos"),
                      QRect(4000, 20, 1380, 900));
    dw_4 = nuevaLista(tabpage_1, QStringLiteral("dw_4"),
                      QStringLiteral("d_tablero_tipos_de_grafica"), QRect(4000, 940, 1380, 420));
    gb_1 = new QGroupBox(QStringLiteral("Serie"), tabpage_1);
    gb_1->setObjectName(QStringLiteral("gb_1"));
    colocar(gb_1, QRect(4000, 1380, 1380, 1040));
    auto radio = [this](const char* nombre, const char* texto, int fila) {
        auto* rb = new QRadioButton(QString::fromUtf8(texto), gb_1);
        rb->setObjectName(QString::fromLatin1(nombre));
        // Row 0 starts at 160 units and row 4 at 160 + 4 * 160 = 800, ending at 940 within the
        // box's 1040. The calls below are not in visual order, hence the explicit row number.
        colocar(rb, QRect(60, 160 + fila * 160, 1260, 140));
        return rb;
    };
    rb_ingresos = radio("rb_ingresos", "Ingresos", 0);
    rb_costosygastos = radio("rb_costosygastos", "Costos y gastos", 4);
    rb_utilidad = radio("rb_utilidad", "Utilidad", 3);
    rb_costos = radio("rb_costos", "Costos", 1);
    rb_gastos = radio("rb_gastos", "Gastos", 2);
    // Tab order follows the captions from top to bottom.
    QWidget::setTabOrder(rb_ingresos, rb_costos);
    QWidget::setTabOrder(rb_costos, rb_gastos);
    QWidget::setTabOrder(rb_gastos, rb_utilidad);
    QWidget::setTabOrder(rb_utilidad, rb_costosygastos);
    // This choice is in force at the first retrieval, which therefore asks for series "I".
    rb_ingresos->setChecked(true);
}

void w_dashboard1::wf_crear_pagina_2() {
    // Shared by dw_5 and dw_ia_numeros, so the figures can cover the graph exactly.
    const QRect grafica(760, 120, 4620, 2300);
    pb_proveedor = nuevoBoton(
        tabpage_2, QStringLiteral("pb_proveedor"), QStringLiteral("Proveedores"),
        QStringLiteral("controles\\compras.svg"), QStringLiteral("controles\\compras.svg"),
        QStringLiteral("Compras por proveedor"), QRect(2120, 10, 660, 96));
    dw_ia_numeros = nuevaLista(tabpage_2, QStringLiteral("dw_ia_numeros"),
                               QStringLiteral("d_tablero_mensual_numeros"), grafica);
    // The two pictures differ because this button switches between them with each click.
    pb_ianumeros = nuevoBoton(
        tabpage_2, QStringLiteral("pb_ianumeros"), QStringLiteral("Cifras"),
        QStringLiteral("controles\\numeros.svg"), QStringLiteral("controles\\grafica.svg"),
        QStringLiteral("Mostrar u ocultar las cifras del mes"), QRect(760, 10, 620, 96));
    pb_ventas =
        nuevoBoton(tabpage_2, QStringLiteral("pb_ventas"), QStringLiteral("Clientes"),
                   QStringLiteral("controles\\ventas.svg"), QStringLiteral("controles\\ventas.svg"),
                   QStringLiteral("Ventas por cliente"), QRect(1440, 10, 620, 96));
    dw_8 = nuevaLista(tabpage_2, QStringLiteral("dw_8"), QStringLiteral("d_tablero_meses"),
                      QRect(20, 700, 700, 1000));
    dw_7 = nuevaLista(tabpage_2, QStringLiteral("dw_7"),
                      QStringLiteral("d_tablero_tipos_de_grafica"), QRect(20, 1720, 700, 420));
    dw_6 = nuevaLista(tabpage_2, QStringLiteral("dw_6"), QStringLiteral("d_tablero_anos_lista"),
                      QRect(20, 20, 700, 660));
    dw_5 =
        nuevaLista(tabpage_2, QStringLiteral("dw_5"), QStringLiteral("d_tablero_mensual"), grafica);
    pb_compras =
        nuevoBoton(tabpage_2, QStringLiteral("pb_compras"), QStringLiteral("Gastos"),
                   QStringLiteral("controles\\gastos.svg"), QStringLiteral("controles\\gastos.svg"),
                   QStringLiteral("Costos y gastos por cuenta"), QRect(2840, 10, 620, 96));
    // The figures lie over the graph where they overlap.
    dw_ia_numeros->widget()->raise();
}

// Creates the controls in the order of controles and finds each one's role from the start of its
// name. objetos is read by role instead: 0 graph, 1 cross-year table, 2 detail, 3 months, 4 main
// list. Both lists must cover all the roles, since the graph, the cross-year table and the list
// are used at the end without a null check.
w_dashboard1::PaginaDeDetalle w_dashboard1::wf_crear_pagina_de_detalle(const QString& nombre,
                                                                       const QString& titulo,
                                                                       const QStringList& controles,
                                                                       const QStringList& objetos) {
    PaginaDeDetalle p;
    // Any name other than the first two selects the accounts page.
    QWidget* pagina = nombre == QLatin1String("tabpage_3")           ? tabpage_3
                      : nombre == QLatin1String("tabpage_proveedor") ? tabpage_proveedor
                                                                     : tabpage_gastos_x_cuenta;
    p.pagina = pagina;
    const QRect lista(20, 20, 2000, 2400), mes(2060, 120, 3320, 900),
        detalle(2060, 1040, 3320, 1380);
    for (const QString& c : controles) {
        if (c.startsWith(QLatin1String("pb_"))) {
            // These three names are the view buttons; every other "pb_" name becomes a back
            // button, so a new view button has to be added here.
            const bool vista = c == QLatin1String("pb_3") || c == QLatin1String("pb_6") ||
                               c == QLatin1String("pb_1");
            rt::PictureButton* b =
                vista ? nuevoBoton(pagina, c, QStringLiteral("Gráfica o tablas"),
                                   QStringLiteral("controles\\grafica.svg"),
                                   QStringLiteral("controles\\tabla.svg"),
                                   QStringLiteral("Cambiar entre la gráfica y las tablas"),
                                   QRect(2060, 10, 900, 96))
                      : nuevoBoton(pagina, c, QStringLiteral("Regresar"),
                                   QStringLiteral("controles\\regresar.svg"),
                                   QStringLiteral("controles\\regresar.svg"),
                                   QStringLiteral("Regresar a la página del mes"),
                                   QRect(3020, 10, 660, 96));
            (vista ? p.vista : p.regreso) = b;
        } else if (c.startsWith(QLatin1String("dw_grafica"))) {
            // A provisional place: the graph's constructor event later stretches it over the month
            // and detail tables.
            p.grafica = nuevaLista(pagina, c, objetos[0], mes);
        } else if (c.startsWith(QLatin1String("dw_cross"))) {
            // Also provisional; the constructor event moves this table over the lower part of the
            // main list. The prefix matches "dw_crosstab_compara_anos" as well.
            p.cruzado = nuevaLista(pagina, c, objetos[1], detalle);
        } else if (c.startsWith(QLatin1String("dw_detalle_contable"))) {
            p.detalle = nuevaLista(pagina, c, objetos[2], detalle);
        } else if (c.startsWith(QLatin1String("dw_detalle_mes"))) {
            p.mes = nuevaLista(pagina, c, objetos[3], mes);
        } else {
            // Whatever matched no prefix above becomes the main list, so the names of the other
            // tables must keep their prefixes.
            p.lista = nuevaLista(pagina, c, objetos[4], lista);
        }
    }
    // The graph and the cross-year table are drawn in front of what they cover.
    p.grafica->widget()->raise();
    p.cruzado->widget()->raise();
    p.lista->widget()->setToolTip(titulo);
    return p;
}

void w_dashboard1::wf_construir_controles() {
    // While this is set, the row-change handlers of dw_4, dw_6 and dw_7 return at once. The
    // setRow(1) calls in the constructor events of the type lists thus do not touch the graphs.
    construyendo_ = true;
    w_tablero::wf_construir_controles();
    for (rt::DataWindow* dw : {dw_2, dw_4, dw_ia_numeros, dw_8, dw_7, dw_6, dw_5})
        dw->triggerEvent(QStringLiteral("constructor"));
    for (PaginaDeDetalle& p : paginas_)
        for (rt::DataWindow* dw : {p.lista, p.mes, p.detalle, p.grafica, p.cruzado})
            dw->triggerEvent(QStringLiteral("constructor"));
    construyendo_ = false;
}

// --- helpers -------------------------------------------------------------------------------

QString w_dashboard1::wf_filtro_de_excluidos(rt::DataWindow* lista, const QString& columnaNumero,
                                             const QString& columnaFiltro) {
    // Collects the numbers of the rows marked "N" into one condition. With the years 2024, 2023
    // and 2022 and the last two marked "N", the result is " ano_fiscal not in (2023 , 2022)".
    QString excluidos;
    for (long fila = 1; fila <= lista->rowCount(); ++fila) {
        const rt::Value incluir = lista->store().getItemString(fila, QStringLiteral("incluir"));
        // A null flag counts as included; only an exact "N" excludes a row.
        if (incluir.isNull() || incluir.toString() != QLatin1String("N"))
            continue;
        const rt::Value numero = lista->store().getItemNumber(fila, columnaNumero);
        if (!excluidos.isEmpty())
            excluidos += QStringLiteral(" , ");
        // A null number is written as 0, which keeps the list well formed.
        excluidos += QString::number(numero.isNull() ? 0 : numero.toLongLong());
    }
    // With nothing excluded there is no condition at all, because "not in ()" would have an empty
    // list.
    if (excluidos.isEmpty())
        return QString(QLatin1String(""));
    return QStringLiteral(" %1 not in (%2)").arg(columnaFiltro, excluidos);
}

// Spans from the top of the month table to the bottom of the detail table. With the design places
// the height is 1040 + 1380 - 120 = 2300, giving x 2060, y 120, width 3320.
QRect w_dashboard1::wf_lugar_de_grafica(const QRect& mes, const QRect& detalle) {
    const int alto = detalle.y() + detalle.height() - mes.y();
    return QRect(mes.x(), mes.y(), mes.width(), alto);
}

// Takes its columns from the list and its rows from the detail table: x 20, y 1040, width 2000,
// height 1380 with the design places. The top of the list stays visible above it.
QRect w_dashboard1::wf_lugar_de_cruzado(const QRect& lista, const QRect& detalle) {
    return QRect(lista.x(), detalle.y(), lista.width(), detalle.height());
}

// The handlers retrieve through this method, so alRecuperar, when set, receives the control's name
// and arguments before the query runs.
long w_dashboard1::wf_recuperar(rt::DataWindow* dw, const QList<rt::Value>& args) {
    if (alRecuperar)
        alRecuperar(dw->objectName(), args);
    return dw->retrieve(args);
}

void w_dashboard1::wf_resaltar(rt::DataWindow* dw, long fila) {
    // Row 0 stands for the whole list; clearing it first leaves just the requested row
    // highlighted.
    dw->selectRow(0, false);
    dw->selectRow(fila, true);
}

// The year of the current row in dw_6, cut to a whole number so that 2023.0 is passed as 2023. A
// null year becomes a null of type Int64, not 0.
rt::Value w_dashboard1::wf_ano() {
    const rt::Value v = dw_6->store().getItemNumber(dw_6->getRow(), QStringLiteral("ano_fiscal"));
    if (v.isNull())
        return rt::Value::null(rt::Value::Type::Int64);
    return rt::Value(qlonglong(std::trunc(v.toDouble())));
}

void w_dashboard1::wf_leer_meses() {
    // Row 1 of dw_8 fills element 0 and row 12 fills element 11, so the month list must be in
    // month order. A null flag is kept as a null QString, which wf_argumentos turns back into a
    // null argument.
    for (int i = 0; i < 12; ++i) {
        const rt::Value v = dw_8->store().getItemString(i + 1, QStringLiteral("incluir"));
        is_incluir_mes[size_t(i)] = v.isNull() ? QString() : v.toString();
    }
}

// The order is fixed: company, year, the key if asked for, series, then twelve month flags. That
// makes 15 values without the key and 16 with it. The flags are read again on each call, so a
// query uses the marks as they stand.
QList<rt::Value> w_dashboard1::wf_argumentos(const rt::Value& clave, const QString& serie,
                                             bool conClave) {
    const rt::Value ano = wf_ano();
    wf_leer_meses();
    QList<rt::Value> args{rt::Value(gs_id_empresa), ano};
    if (conClave)
        args << clave;
    args << rt::Value(serie);
    for (const QString& m : is_incluir_mes)
        args << (m.isNull() ? rt::Value::null(rt::Value::Type::String) : rt::Value(m));
    return args;
}

void w_dashboard1::wf_revisar_empresa() {
    // The first flag stops the nested call made by the retrieval of dw_2 below, the second skips
    // the check until the years have been loaded once, and the last comparison is the ordinary
    // case of an unchanged company.
    if (cambiandoEmpresa_ || !empresaCargada_ || is_empresa == gs_id_empresa)
        return;
    // Another company was selected since the lists were loaded: its years and months replace
    // them, and nothing of the other company stays on the pages.
    cambiandoEmpresa_ = true;
    // The old expression excludes years picked from the other company's list and must not act on
    // the new rows.
    dw_grafica_interanual->setFilter(QString(QLatin1String("")));
    // dw_2 has to be emptied for more than display: its retrieval does nothing while it still
    // holds rows.
    for (rt::DataWindow* dw : {dw_2, dw_6, dw_8, dw_5, dw_ia_numeros})
        dw->reset();
    for (PaginaDeDetalle& p : paginas_)
        for (rt::DataWindow* dw : {p.lista, p.mes, p.detalle, p.grafica, p.cruzado})
            dw->reset();
    // The retrieval of dw_2 sets this again together with the new company.
    empresaCargada_ = false;
    // Also refills dw_6 and, when there are years, dw_8. The detail pages stay empty until their
    // own retrievals run.
    dw_2->triggerEvent(kRecuperar);
    cambiandoEmpresa_ = false;
}

// Opens one of two windows for the document on the given row. The row is checked first because a
// double click can report 0.
void w_dashboard1::wf_abrir_documento(rt::DataWindow* dw, long fila) {
    if (fila < 1 || fila > dw->rowCount())
        return;
    const rt::Value id = dw->store().getItemString(fila, QStringLiteral("id_documento_contable"));
    // The document id travels in the shared message object, so it has to be stored before the
    // window is opened. A null id is passed as a null QString.
    rt::message().stringParm = id.isNull() ? QString() : id.toString();
    const rt::Value abierto = dw->store().getItemString(fila, QStringLiteral("periodo_abierto"));
    // Only an exact "S" selects w_documentos_contables; a null or any other value selects
    // wr_documento_contable.
    const bool enCurso = !abierto.isNull() && abierto.toString() == QLatin1String("S");
    w_torvenalpc_frame_base* frame = f_frame_de_hojas();
    if (!frame)
        return;
    frame->wf_abrir_ventana(enCurso ? QStringLiteral("w_documentos_contables")
                                    : QStringLiteral("wr_documento_contable"));
}

// --- tabpage_1: the year-on-year graph and its selectors -------------------------------------

void w_dashboard1::wf_eventos_pagina_1() {
    rt::DataWindow* g = dw_grafica_interanual;
    g->extend(QStringLiteral("constructor"), [g](const rt::Args&) {
        enlazar(g);
        g->modify(QStringLiteral("datawindow.color='13816530'"));
        return rt::Value();
    });
    g->on(kRecuperar, [this, g](const rt::Args&) {
        wf_revisar_empresa();
        const int tipo = tipoDeFila(dw_4, dw_4->getRow());
        // The type is taken from the selector again here, so each retrieval shows the graph in the
        // type now chosen.
        g->modify(QStringLiteral("gr_1.graphtype='%1'").arg(tipo));
        QString serie = QString(QLatin1String(""));
        // The tests are independent and a later match would win, but the buttons share one group
        // box, where Qt keeps a single one checked.
        if (rb_ingresos->isChecked())
            serie = QStringLiteral("I");
        if (rb_costos->isChecked())
            serie = QStringLiteral("C");
        if (rb_gastos->isChecked())
            serie = QStringLiteral("G");
        if (rb_utilidad->isChecked())
            serie = QStringLiteral("U");
        if (rb_costosygastos->isChecked())
            serie = QStringLiteral("CG");
        // The year filter stays in force and applies to the new rows.
        wf_recuperar(g, {rt::Value(gs_id_empresa), rt::Value(serie)});
        return rt::Value();
    });
    g->on(QStringLiteral("ue_filtrar_por_anos"), [this, g](const rt::Args&) {
        // The three steps depend on their order: the expression is set, then applied to the rows,
        // and the rows that remain are sorted.
        g->setFilter(wf_filtro_de_excluidos(dw_2, QStringLiteral("ano_fiscal"),
                                            QStringLiteral("ano_fiscal")));
        g->filter();
        g->sort();
        return rt::Value();
    });
    g->extend(QStringLiteral("doubleclicked"), [](const rt::Args& a) {
        f_mensaje(QStringLiteral("Dobleclicked"), a.size() > 3 ? a[3].toString() : QString());
        return rt::Value();
    });

    dw_2->on(QStringLiteral("constructor"), [this](const rt::Args&) {
        enlazar(dw_2);
        return rt::Value();
    });
    // The years are loaded once per window (and again for another company).
    dw_2->on(kRecuperar, [this](const rt::Args&) {
        wf_revisar_empresa();
        // Makes repeated calls cheap: ue_interanual can trigger this event freely without losing
        // the year flags the user has set.
        if (dw_2->rowCount() != 0)
            return rt::Value();
        // Recorded before the query, so that any company check made while it runs already compares
        // against this company.
        is_empresa = gs_id_empresa;
        empresaCargada_ = true;
        wf_recuperar(dw_2, {rt::Value(gs_id_empresa)});
        dw_6->reset();
        // Gives dw_6 its own copy without a second query, so its current row can move
        // independently of dw_2. The upper limit of 9999 merely has to exceed the number of years.
        dw_2->store().rowsCopy(1, 9999, rt::DwBuffer::Primary, &dw_6->store(), 1,
                               rt::DwBuffer::Primary);
        if (dw_2->rowCount() == 0)
            return rt::Value();
        // The copy's first row is the year in force, as after a retrieval, without reloading.
        construyendo_ = true;
        dw_6->setRow(1);
        construyendo_ = false;
        // The row-change handler was silenced above, so its highlight and the loading of the
        // months are done here by hand; its retrieval of dw_5 is left out.
        dw_6->selectRow(1, true);
        dw_8->triggerEvent(kRecuperar);
        return rt::Value();
    });
    // Highlights the row without making it current; row 0, a click outside the rows, is ignored.
    dw_2->on(QStringLiteral("clicked"), [this](const rt::Args& a) {
        const long fila = filaDe(a, 2);
        if (fila > 0)
            wf_resaltar(dw_2, fila);
        return rt::Value();
    });
    dw_2->on(QStringLiteral("itemchanged"), [this](const rt::Args&) {
        // Posted so that the filter runs after this event, when the edited flag is in the row it
        // reads.
        dw_grafica_interanual->postEvent(QStringLiteral("ue_filtrar_por_anos"));
        return rt::Value(0);
    });
    dw_2->on(QStringLiteral("doubleclicked"), [this](const rt::Args& a) {
        const long fila = filaDe(a, 2);
        if (fila < 1)
            return rt::Value();
        const rt::Value ano = dw_2->store().getItemNumber(fila, QStringLiteral("ano_fiscal"));
        if (ano.isNull())
            return rt::Value();
        // The year is looked up by value, for example "ano_fiscal=2023", so the two lists need not
        // share row numbers. No match leaves the page unchanged.
        const long encontrada = dw_6->find(
            QStringLiteral("ano_fiscal=%1").arg(qlonglong(std::trunc(ano.toDouble()))), 1, 99999);
        if (encontrada <= 0)
            return rt::Value();
        dw_6->setRow(encontrada);
        // Posted without a row number, which the handler of dw_6 takes as the current row. The
        // months and the graph are thus reloaded even if that year was already current.
        dw_6->postEvent(kRowFocus);
        tab_1->selectTab(2);
        return rt::Value();
    });
    dw_2->on(QStringLiteral("buttonclicked"), [dw = dw_2](const rt::Args& a) {
        marcarTodas(dw, a.size() > 2 ? a[2].toString() : QString());
        return rt::Value();
    });

    dw_4->on(QStringLiteral("constructor"), [this](const rt::Args&) {
        llenarTipos(dw_4, {{16, "Líneas 3D"}, {12, "Líneas"}, {7, "Barras"}, {8, "Barras 3D"}});
        // Makes type 16 the starting type, since the graph's retrieval reads the current row of
        // this list.
        dw_4->setRow(1);
        return rt::Value();
    });
    dw_4->on(kRowFocus, [this](const rt::Args& a) {
        if (construyendo_)
            return rt::Value();
        const long fila = filaDe(a, 0);
        // Only the graph object changes; the rows already loaded are kept and no query runs.
        dw_grafica_interanual->modify(
            QStringLiteral("gr_1.graphtype='%1'").arg(tipoDeFila(dw_4, fila)));
        wf_resaltar(dw_4, fila);
        return rt::Value();
    });

    for (QRadioButton* rb : {rb_ingresos, rb_costosygastos, rb_utilidad, rb_costos, rb_gastos}) {
        // Uses clicked, not toggled: choosing another option toggles two buttons and would
        // retrieve twice, and the setChecked call during creation must not retrieve at all.
        QObject::connect(rb, &QRadioButton::clicked, this, [this] {
            rt::runScript([this] { dw_grafica_interanual->triggerEvent(kRecuperar); });
        });
    }
}

// --- tabpage_2: the monthly page ------------------------------------------------------------

void w_dashboard1::wf_eventos_pagina_2() {
    // The three ways to a detail page: the overview pages wait disabled until its back button.
    auto ir = [this](rt::PictureButton* boton, int indice) {
        boton->on(QStringLiteral("clicked"), [this, indice](const rt::Args&) {
            // The numbers 3 to 5 become elements 0 to 2 of paginas_. Number 5, the accounts page,
            // is the one that loads its list before being shown.
            wf_ir_a_detalle(paginas_[size_t(indice - 3)], indice != 5);
            return rt::Value();
        });
    };
    ir(pb_ventas, 3);
    ir(pb_proveedor, 4);
    ir(pb_compras, 5);
    pb_ianumeros->on(QStringLiteral("clicked"), [this](const rt::Args&) {
        QWidget* cifras = dw_ia_numeros->widget();
        // isHidden reports the widget's own state, whereas isVisible is also false when a parent
        // is not shown.
        cifras->setVisible(cifras->isHidden());
        // Has to accompany each change of visibility, or the button would show the wrong picture
        // from then on.
        cambiarImagenes(pb_ianumeros);
        return rt::Value();
    });
    dw_ia_numeros->on(QStringLiteral("constructor"), [this](const rt::Args&) {
        enlazar(dw_ia_numeros);
        // The figures start hidden, which matches the first picture of pb_ianumeros.
        dw_ia_numeros->widget()->setVisible(false);
        colocar(dw_ia_numeros->widget(), unidades(dw_5->widget()));
        return rt::Value();
    });
    dw_6->on(QStringLiteral("constructor"), [this](const rt::Args&) {
        enlazar(dw_6);
        return rt::Value();
    });
    // A posted change of row without its number stands for the current row.
    dw_6->on(kRowFocus, [this](const rt::Args& a) {
        if (construyendo_)
            return rt::Value();
        const long fila = a.empty() ? dw_6->getRow() : filaDe(a, 0);
        if (fila < 1)
            return rt::Value();
        wf_resaltar(dw_6, fila);
        // The months are reloaded at once and the graph in a posted event, so the graph's query
        // follows the new month list.
        dw_8->triggerEvent(kRecuperar);
        dw_5->postEvent(kRecuperar);
        return rt::Value();
    });
    dw_8->on(QStringLiteral("constructor"), [this](const rt::Args&) {
        enlazar(dw_8);
        return rt::Value();
    });
    dw_8->on(kRecuperar, [this](const rt::Args&) {
        wf_revisar_empresa();
        // Without a current year there is nothing to ask for, and months of an earlier year must
        // not remain.
        if (dw_6->getRow() == 0) {
            dw_8->reset();
            return rt::Value();
        }
        const long filas = wf_recuperar(dw_8, {rt::Value(gs_id_empresa), wf_ano()});
        if (filas < 1)
            return rt::Value();
        wf_resaltar(dw_8, 1);
        return rt::Value();
    });
    dw_8->on(QStringLiteral("clicked"), [this](const rt::Args& a) {
        const long fila = filaDe(a, 2);
        if (fila > 0)
            wf_resaltar(dw_8, fila);
        return rt::Value();
    });
    dw_8->on(QStringLiteral("itemchanged"), [this](const rt::Args&) {
        // Posted for the same reason as in dw_2: the filter reads the stored flags.
        dw_5->postEvent(QStringLiteral("ue_filtrar_por_meses"));
        return rt::Value(0);
    });
    dw_8->on(QStringLiteral("buttonclicked"), [dw = dw_8](const rt::Args& a) {
        marcarTodas(dw, a.size() > 2 ? a[2].toString() : QString());
        return rt::Value();
    });

    dw_5->on(QStringLiteral("constructor"), [this](const rt::Args&) {
        dw_5->modify(QStringLiteral("datawindow.color='13816530'"));
        enlazar(dw_5);
        return rt::Value();
    });
    dw_5->on(kRecuperar, [this](const rt::Args&) {
        wf_revisar_empresa();
        dw_5->modify(QStringLiteral("gr_1.graphtype='%1'").arg(tipoDeFila(dw_7, dw_7->getRow())));
        // The figures are left alone here; only the graph is emptied when no year is current.
        if (dw_6->getRow() == 0) {
            dw_5->reset();
            return rt::Value();
        }
        // Built once so that the graph and the figures are asked for the same company and year.
        const QList<rt::Value> args{rt::Value(gs_id_empresa), wf_ano()};
        // A new year shows all its months until the flags are applied again.
        for (rt::DataWindow* dw : {dw_5, dw_ia_numeros}) {
            dw->setFilter(QString(QLatin1String("")));
            dw->filter();
        }
        wf_recuperar(dw_5, args);
        // Runs after this event, with the arguments captured by value: a change of year in the
        // meantime does not alter what this query asks for.
        post([this, args] { wf_recuperar(dw_ia_numeros, args); });
        return rt::Value();
    });
    dw_5->on(QStringLiteral("ue_filtrar_por_meses"), [this](const rt::Args&) {
        // The numbers come from "correlativo" in the month list but are compared with
        // "periodos_mensuales_correlativo" in the graph and the figures. One expression serves
        // both controls, which keeps them on the same months.
        const QString filtro = wf_filtro_de_excluidos(
            dw_8, QStringLiteral("correlativo"), QStringLiteral("periodos_mensuales_correlativo"));
        for (rt::DataWindow* dw : {dw_5, dw_ia_numeros}) {
            dw->setFilter(filtro);
            dw->filter();
            dw->sort();
        }
        // Only the figures have groups to recalculate, and it must come last because the groups
        // depend on the rows left and on their order.
        dw_ia_numeros->groupCalc();
        return rt::Value();
    });
    dw_7->on(QStringLiteral("constructor"), [this](const rt::Args&) {
        llenarTipos(
            dw_7,
            {{7, "Barras"}, {9, "Barras 3D"}, {12, "Líneas"}, {16, "Lineas 3D"}, {15, "Area 3D"}});
        // Makes type 7 the starting type of the monthly graph; construyendo_ is set at this point,
        // so no graph change follows.
        dw_7->setRow(1);
        return rt::Value();
    });
    dw_7->on(kRowFocus, [this](const rt::Args& a) {
        if (construyendo_)
            return rt::Value();
        const long fila = filaDe(a, 0);
        dw_5->modify(QStringLiteral("gr_1.graphtype='%1'").arg(tipoDeFila(dw_7, fila)));
        wf_resaltar(dw_7, fila);
        return rt::Value();
    });
}

void w_dashboard1::wf_ir_a_detalle(PaginaDeDetalle& p, bool seleccionarPrimero) {
    // Both overview pages are locked while a detail page is in use; the page's back button unlocks
    // them.
    tab_1->setPageEnabled(tabpage_1, false);
    tab_1->setPageEnabled(tabpage_2, false);
    // Comes before selectTab, so the page is already enabled when it is selected.
    tab_1->setPageEnabled(p.pagina, true);
    const int indice = tab_1->indexOf(p.pagina);
    // Selecting first shows the page and then fills it; the other branch has the list loaded by
    // the time the page appears.
    if (seleccionarPrimero) {
        tab_1->selectTab(indice);
        p.lista->triggerEvent(kRecuperar);
    } else {
        p.lista->triggerEvent(kRecuperar);
        tab_1->selectTab(indice);
    }
}

// --- the detail pages -------------------------------------------------------------------------

void w_dashboard1::wf_eventos_de_detalle(PaginaDeDetalle& p) {
    // The handlers capture this pointer and read the record when they run, not a copy made now.
    PaginaDeDetalle* pp = &p;
    for (rt::DataWindow* dw : {p.lista, p.mes, p.detalle}) {
        dw->on(QStringLiteral("constructor"), [dw](const rt::Args&) {
            enlazar(dw);
            return rt::Value();
        });
        // A click on a row makes it current; the change of row does the rest.
        dw->on(QStringLiteral("clicked"), [dw](const rt::Args& a) {
            const long fila = filaDe(a, 2);
            if (fila >= 1)
                dw->setRow(fila);
            return rt::Value();
        });
    }
    // This handler links the list as well as setting the mask, so it does the whole constructor
    // step for the accounts list.
    if (p.lista == dw_gastos) {
        // The account codes in the company's format; the format is text between quotes.
        p.lista->on(QStringLiteral("constructor"), [dw = p.lista](const rt::Args&) {
            dw->modify(QStringLiteral("cuenta.editmask.mask='") +
                       f_texto_para_modify(gs_formato_cuenta) + QStringLiteral("'"));
            enlazar(dw);
            return rt::Value();
        });
    }
    p.grafica->on(QStringLiteral("constructor"), [pp](const rt::Args&) {
        enlazar(pp->grafica);
        // Calculated from the stored units of the two tables, so moving either in the design moves
        // the graph with it.
        colocar(pp->grafica->widget(),
                wf_lugar_de_grafica(unidades(pp->mes->widget()), unidades(pp->detalle->widget())));
        // Graph and cross-year table both start hidden, which makes the table view the first state
        // that the view button expects.
        pp->grafica->widget()->setVisible(false);
        return rt::Value();
    });
    p.cruzado->on(QStringLiteral("constructor"), [pp](const rt::Args&) {
        enlazar(pp->cruzado);
        colocar(pp->cruzado->widget(), wf_lugar_de_cruzado(unidades(pp->lista->widget()),
                                                           unidades(pp->detalle->widget())));
        pp->cruzado->widget()->setVisible(false);
        return rt::Value();
    });

    p.lista->on(kRecuperar, [this, pp](const rt::Args&) {
        wf_revisar_empresa();
        // The list itself has no key, so the null value passed first is dropped and 15 arguments
        // are sent.
        wf_recuperar(pp->lista, wf_argumentos(rt::Value(), pp->serie, false));
        if (pp->lista->rowCount() != 0)
            wf_resaltar(pp->lista, pp->lista->getRow());
        return rt::Value();
    });
    p.lista->on(kRowFocus, [pp](const rt::Args& a) {
        // The month query reads its key from the list's current row, not from the event's
        // argument, so the row must already be current when this event arrives.
        pp->mes->triggerEvent(kRecuperar);
        wf_resaltar(pp->lista, filaDe(a, 0));
        return rt::Value();
    });

    p.mes->on(kRecuperar, [this, pp](const rt::Args&) {
        wf_revisar_empresa();
        // An empty list offers no key, so the months are cleared instead of queried.
        if (pp->lista->rowCount() == 0) {
            pp->mes->reset();
            return rt::Value();
        }
        const rt::Value clave = texto(pp->lista, pp->lista->getRow(), pp->claveDelMes);
        // The same 16 values serve the month table, the graph and the cross-year table, so the
        // three views describe the same key, year and months.
        const QList<rt::Value> args = wf_argumentos(clave, pp->serie, true);
        wf_recuperar(pp->mes, args);
        wf_recuperar(pp->cruzadoPrimero ? pp->cruzado : pp->grafica, args);
        wf_recuperar(pp->cruzadoPrimero ? pp->grafica : pp->cruzado, args);
        // Posted in both cases, so the detail query starts after this event, when the new month
        // rows are in place. Only its position relative to the highlight differs.
        if (pp->avisarAntes)
            pp->detalle->postEvent(kRecuperar);
        if (pp->mes->rowCount() != 0)
            wf_resaltar(pp->mes, pp->mes->getRow());
        if (!pp->avisarAntes)
            pp->detalle->postEvent(kRecuperar);
        return rt::Value();
    });
    p.mes->on(kRowFocus, [pp](const rt::Args& a) {
        // Triggered, not posted, so the detail is already loaded when the month row is
        // highlighted.
        pp->detalle->triggerEvent(kRecuperar);
        wf_resaltar(pp->mes, filaDe(a, 0));
        return rt::Value();
    });

    p.detalle->on(kRecuperar, [this, pp](const rt::Args&) {
        wf_revisar_empresa();
        // The query needs a current row in both tables; if either is empty, the old details are
        // removed.
        if (pp->lista->rowCount() == 0 || pp->mes->rowCount() == 0) {
            pp->detalle->reset();
            return rt::Value();
        }
        const rt::Value clave = texto(pp->lista, pp->lista->getRow(), pp->claveDetalle);
        const rt::Value mes = texto(pp->mes, pp->mes->getRow(), QStringLiteral("id"));
        // The month's "id" goes first and the key second, the reverse of the list-then-month order
        // in which the rows are chosen.
        wf_recuperar(pp->detalle, {mes, clave});
        if (pp->detalle->rowCount() != 0)
            wf_resaltar(pp->detalle, pp->detalle->getRow());
        return rt::Value();
    });
    p.detalle->on(kRowFocus, [pp](const rt::Args& a) {
        const long fila = filaDe(a, 0);
        // Row 0, as after a reset, must not reach wf_resaltar, where 0 stands for all rows.
        if (fila >= 1)
            wf_resaltar(pp->detalle, fila);
        return rt::Value();
    });
    p.detalle->on(QStringLiteral("doubleclicked"), [this, pp](const rt::Args& a) {
        wf_abrir_documento(pp->detalle, filaDe(a, 2));
        return rt::Value();
    });

    // Table view and graph view: the graph alone decides, the other two follow it.
    p.vista->on(QStringLiteral("clicked"), [pp](const rt::Args&) {
        QWidget* g = pp->grafica->widget();
        // First click: the graph appears, the detail table is hidden and the cross-year table
        // appears. The second click reverses all three. Each line reads the state set by the one
        // before, so the order must stay.
        g->setVisible(g->isHidden());
        pp->detalle->widget()->setVisible(g->isHidden());
        pp->cruzado->widget()->setVisible(pp->detalle->widget()->isHidden());
        cambiarImagenes(pp->vista);
        return rt::Value();
    });
    p.regreso->on(QStringLiteral("clicked"), [this, pp](const rt::Args&) {
        // Tab 2 is enabled again before it is selected below, and the detail page is locked so
        // that it can be reached only through its button.
        tab_1->setPageEnabled(tabpage_1, true);
        tab_1->setPageEnabled(tabpage_2, true);
        tab_1->setPageEnabled(pp->pagina, false);
        tab_1->selectTab(2);
        return rt::Value();
    });
}
