/*
 * Marks an account's documents as reconciled in one period. ue_recuperar asks for the account and
 * the period through two dialogs, keeps the period's id and name in the window, and retrieves the
 * documents. The key, double-click and button handlers then write or clear that pair in a row, so
 * marking depends on a completed retrieval. A null idf_periodo_conciliacion is what the handlers,
 * the filters and the background colour take as not reconciled, while mes_nombre is the column the
 * user acts on.
 */
#include "masters/w_reconciliacion.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/nombres_y_tasas.h"
#include "controls/vo_barra_de_botones.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message.h"

namespace {

// The two columns go together: mes_nombre shows the name and idf_periodo_conciliacion holds the
// id. Code that sets one must set the other, or the row shows a state it does not have.
const QString kMarca = QStringLiteral("mes_nombre");
const QString kPeriodo = QStringLiteral("idf_periodo_conciliacion");

bool esColumnaMarca(rt::DataWindow* dw) {
    // Looks at the current column, not the one under the pointer, so the mouse handlers rely on
    // clicked having moved the column first.
    return dw->getColumnName().compare(kMarca, Qt::CaseInsensitive) == 0;
}

} // namespace

w_reconciliacion::w_reconciliacion() {
    setClassName(QStringLiteral("w_reconciliacion"));
    setTitle(QStringLiteral("Conciliación de documentos"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_w_reconciliacion"));
    // Wide enough for the whole row, the remove button included; the list fills its page.
    wf_colocar_tab(4500, 1800);
    auto* pagina = new QVBoxLayout(tabpage_1);
    pagina->setContentsMargins(5, 5, 5, 5);
    pagina->addWidget(dw_1->widget());

    // The three filters beside the button bar.
    gb_1 = new QGroupBox(widget());
    gb_1->setObjectName(QStringLiteral("gb_1"));
    auto* filas = new QHBoxLayout(gb_1);
    filas->setContentsMargins(8, 2, 8, 2);
    rb_todos = new QRadioButton(QStringLiteral("Todos"), gb_1);
    rb_sinmarcar = new QRadioButton(QStringLiteral("Sin conciliar"), gb_1);
    rb_marcados = new QRadioButton(QStringLiteral("Conciliados"), gb_1);
    for (QRadioButton* rb : {rb_todos, rb_sinmarcar, rb_marcados})
        filas->addWidget(rb);
    // The filters listen to clicked, which setChecked does not emit, so this choice does not start
    // a filter before there are any rows.
    rb_todos->setChecked(true);
    gb_1->adjustSize();
    // Puts the group 10 pixels to the right of the bar and makes it at least as high: a bar at x 0
    // and 300 wide puts it at 310. The open handler keeps its own copy of this function, since the
    // local one ends with the constructor.
    auto colocar = [this] {
        gb_1->move(uo_barra->widget()->x() + uo_barra->widget()->width() + 10, 0);
        gb_1->resize(gb_1->sizeHint().width(), std::max(gb_1->sizeHint().height(),
                                                        uo_barra->widget()->height()));
    };
    colocar();
    // An empty filter brings all the rows back. gb_1 is the context object, so the connection ends
    // when the group is destroyed.
    QObject::connect(rb_todos, &QRadioButton::clicked, gb_1,
                     [this] { rt::runScript([this] { wf_filtrar(QString(QLatin1String(""))); }); });
    QObject::connect(rb_sinmarcar, &QRadioButton::clicked, gb_1, [this] {
        rt::runScript([this] { wf_filtrar(QStringLiteral(" ISNULL(idf_periodo_conciliacion)")); });
    });
    QObject::connect(rb_marcados, &QRadioButton::clicked, gb_1, [this] {
        rt::runScript(
            [this] { wf_filtrar(QStringLiteral(" not ISNULL(idf_periodo_conciliacion)")); });
    });

    // The bar's filter and sort buttons.
    uo_barra->uf_mostrar_boton(rt::Value(12));
    uo_barra->uf_mostrar_boton(rt::Value(13));

    // The company check comes first: without a company nothing is asked or set up. The
    // ancestor's open then sets up dw_1 and runs the first retrieval, which asks.
    on(QStringLiteral("open"), [this, colocar](const rt::Args&) {
        if (gs_id_empresa.isEmpty()) {
            rt::close(this);
            return rt::Value();
        }
        wf_configurar_dw(dw_1, QStringLiteral("cuenta"));
        wf_configurar_columnas(QStringLiteral("serie"), kPeriodo);
        wf_configurar_mensajes(QStringLiteral("el documento"), QStringLiteral("numero"));
        // The constructor event has to run before the retrieval below, as it prepares the list and
        // its mark colours.
        dw_1->triggerEvent(QStringLiteral("constructor"));
        wf_ajustar_ventana();
        // Placed again because the adjustment just made may have changed the bar's position or
        // size.
        colocar();
        // Fills the period column's own list before the documents arrive.
        wf_iniciar();
        post([this] { dw_1->setFocus(); });
        dw_1->triggerEvent(QStringLiteral("ue_recuperar"));
        return rt::Value();
    });

    // Not reconciled: the column's own colour; reconciled: the list's background.
    dw_1->extend(QStringLiteral("constructor"), [this](const rt::Args&) {
        // Both colours are read once and written into the expression as numbers: 255 and 16777215
        // end as "IF( isnull(idf_periodo_conciliacion),255,16777215)". If either changes later,
        // this event must run again.
        const QString fondo = dw_1->describe(QStringLiteral("datawindow.color"));
        const QString propio = dw_1->describe(QStringLiteral("mes_nombre.background.color"));
        dw_1->modify(QStringLiteral("mes_nombre.background.color='1\t IF( "
                                    "isnull(idf_periodo_conciliacion),") +
                     propio + QStringLiteral(",") + fondo + QStringLiteral(")'"));
        return rt::Value();
    });

    dw_1->on(QStringLiteral("ue_recuperar"), [this](const rt::Args&) {
        rt::WindowPtr cuentas;
        // Cleared first, so that a dialog closed without a choice leaves an empty answer instead
        // of an older value.
        rt::message().stringParm.clear();
        rt::openWithParm(cuentas, rt::Value(QString(QLatin1String(""))),
                         QStringLiteral("w_seleccion_cuenta"), this);
        const QString cuenta = rt::message().stringParm;
        // No account means no list, so the window closes. This also holds when the user asks for a
        // new retrieval and then gives up the dialog.
        if (cuenta.isEmpty()) {
            rt::close(this);
            return rt::Value();
        }
        const QString nombre_cuenta = f_nombre_de_cuenta(cuenta);
        rt::WindowPtr periodos;
        // At this point the parameter still holds the account. Without clearing it, a cancelled
        // period dialog would have the account taken for the period's id.
        rt::message().stringParm.clear();
        rt::openWithParm(periodos, rt::Value(QString(QLatin1String(""))),
                         QStringLiteral("w_seleccion_periodo_mensual"), this);
        is_id_periodo_conciliacion = rt::message().stringParm;
        if (is_id_periodo_conciliacion.isEmpty()) {
            rt::close(this);
            return rt::Value();
        }
        is_nombre_periodo_conciliacion = f_nombre_de_periodo(is_id_periodo_conciliacion);
        setTitle(QStringLiteral("Marcando documentos ") + nombre_cuenta +
                 QStringLiteral(" como conciliados el periodo ") + is_nombre_periodo_conciliacion);
        const long numero = f_valor_de_periodo(is_id_periodo_conciliacion);
        // The arguments go by position: the account, the period's id and the period's numeric
        // value.
        dw_1->retrieve({rt::Value(cuenta), rt::Value(is_id_periodo_conciliacion),
                        rt::Value(numero)});
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_insertar"), [](const rt::Args&) { return rt::Value(); });
    dw_1->on(QStringLiteral("ue_eliminar"), [](const rt::Args&) { return rt::Value(); });
    // The save answers what the ancestor's save answered: a failed save is not a success.
    dw_1->on(QStringLiteral("ue_salvar"),
             [this](const rt::Args&) { return rt::Value(wf_salvar_dw(dw_1)); });

    dw_1->on(QStringLiteral("key"), [this](const rt::Args& a) {
        if (a.size() > 1 && a[0].toInt() == 'Q' && (a[1].toInt() & 2)) {
            postEvent(QStringLiteral("ue_cerrar"));
            return rt::Value(0);
        }
        // Other keys, and "*" outside mes_nombre, answer 0 and are handled as usual.
        if (a.empty() || a[0].toInt() != rt::vk::Multiply || !esColumnaMarca(dw_1))
            return rt::Value(0);
        const long fila = dw_1->getRow();
        if (fila <= 0)
            return rt::Value(0);
        // The key only adds a mark. On a row that already has a period it changes nothing and
        // points the user to the button.
        if (dw_1->getItem(fila, kPeriodo).isNull())
            wf_marcar(fila);
        else
            f_mensaje(QStringLiteral("Alerta"),
                      QStringLiteral("Para quitar el periodo de conciliación debe oprimir el "
                                     "botón respectivo"));
        // The "*" is not typed anywhere.
        return rt::Value(1);
    });
    // A click on the mark makes it the current column, though it cannot be typed into.
    dw_1->on(QStringLiteral("clicked"), [this](const rt::Args& a) {
        // In the mouse events the row is the third argument; when it is missing, 0 stands for no
        // row.
        const long fila = a.size() > 2 ? long(a[2].toLongLong()) : 0;
        if (fila > 0 && dw_1->eventObject().name.compare(kMarca, Qt::CaseInsensitive) == 0) {
            if (fila != dw_1->getRow())
                dw_1->setRow(fila);
            // Both the "*" key and the double-click test the current column through
            // esColumnaMarca, so without this line they would ignore a click on the mark.
            dw_1->setColumn(kMarca);
        }
        return rt::Value(0);
    });
    dw_1->on(QStringLiteral("doubleclicked"), [this](const rt::Args& a) {
        const long fila = a.size() > 2 ? long(a[2].toLongLong()) : 0;
        if (fila <= 0 || !esColumnaMarca(dw_1))
            return rt::Value();
        // The double-click works as a switch: an unmarked row takes the chosen period, a marked
        // one loses its own without a question.
        if (dw_1->getItem(fila, kPeriodo).isNull())
            wf_marcar(fila);
        else {
            dw_1->setItem(fila, kPeriodo, rt::Value());
            dw_1->setItem(fila, kMarca, rt::Value());
        }
        return rt::Value();
    });
    dw_1->on(QStringLiteral("buttonclicked"), [this](const rt::Args& a) {
        // Here the row is the first argument and the button's name the third, unlike in the mouse
        // events above.
        const long fila = a.size() > 0 ? long(a[0].toLongLong()) : 0;
        const QString objeto = a.size() > 2 ? a[2].toString() : QString();
        if (objeto != QLatin1String("b_quitar") || fila <= 0)
            return rt::Value();
        if (f_mensaje(QStringLiteral("Alerta"),
                      QStringLiteral("Quitar el periodo de conciliación es una operación delicada "
                                     "que siempre tiene repercusiones. ¿Está seguro que desea "
                                     "hacerlo?"),
                      3, 4, 2) == 2)
            return rt::Value();
        wf_desmarcar(fila);
        // Posted so that the column moves back to the mark after the button's event has ended.
        post([this] { dw_1->setColumn(kMarca); });
        return rt::Value();
    });
}

void w_reconciliacion::wf_iniciar() {
    // A column without a list of its own gives no child, and then there is nothing to fill.
    rt::DataStore* hijo = dw_1->getChild(kPeriodo);
    if (!hijo)
        return;
    hijo->setTransObject(transaccion());
    hijo->retrieve({rt::Value(gs_id_empresa)});
    // Adds a blank choice at the end for documents without a period. It comes after the retrieval,
    // which would replace the rows already there.
    hijo->insertRow(0);
}

void w_reconciliacion::wf_marcar(long fila) {
    // Uses the period chosen at the last retrieval. The filter is not applied again here, nor in
    // wf_desmarcar.
    dw_1->setItem(fila, kPeriodo, rt::Value(is_id_periodo_conciliacion));
    dw_1->setItem(fila, kMarca, rt::Value(is_nombre_periodo_conciliacion));
}

void w_reconciliacion::wf_desmarcar(long fila) {
    dw_1->setItem(fila, kMarca, rt::Value());
    dw_1->setItem(fila, kPeriodo, rt::Value());
}

void w_reconciliacion::wf_filtrar(const QString& filtro) {
    // setFilter only stores the condition and filter applies it. The sort comes last so that rows
    // brought back by a wider filter take their place in the order.
    dw_1->setFilter(filtro);
    dw_1->filter();
    dw_1->sort();
}

int w_reconciliacion::wf_ordenar() {
    dw_1->setSort(QString());
    dw_1->sort();
    // Answers 1 whatever the sort itself answered.
    return 1;
}
