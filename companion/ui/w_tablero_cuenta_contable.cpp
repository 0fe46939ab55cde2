/*
 * Builds a board for one account and one year: months in dw_1, a graph of the same retrieval in
 * dw_2, and the lines of the focused month in dw_3. The button, Enter and F2 lead to wf_recuperar,
 * which checks the input, stores the resolved code in is_cuenta and retrieves. A row focus change
 * in dw_1 leads to wf_mostrar_lineas, which reads is_cuenta and not the text box, so text typed
 * but not yet retrieved does not affect the lines. The open event has to fill the year list first,
 * because wf_recuperar refuses an empty year.
 */
#include "companion/ui/w_tablero_cuenta_contable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "companion/core/cuentas_por_codigo.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/ui/consultas_de_documentos.h"
#include "runtime/core/expression.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/message.h"
#include "runtime/ui/units.h"

namespace {

// F2 in the account box opens the chart's picker, as in every cyan field.
class TeclaF2 : public QObject {
public:
    // The filter becomes a child of padre, so Qt deletes it together with that object and the
    // caller keeps no pointer to it.
    TeclaF2(QObject* padre, std::function<void()> accion) : QObject(padre), accion_(accion) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
            accion_();
            // Returning true consumes the key press, so the watched field does not handle F2 as
            // well.
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> accion_;
};

} // namespace

w_tablero_cuenta_contable::w_tablero_cuenta_contable() : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_tablero_cuenta_contable"));
    setTitle(QStringLiteral("Tablero de análisis por cuenta contable"));
    QWidget* w = widget();
    auto* layout = new QVBoxLayout(w);
    auto* filtros = new QGridLayout;
    sle_cuenta = new QLineEdit(w);
    sle_cuenta->setPlaceholderText(QStringLiteral("F2: lista de cuentas"));
    // Cyan: a field with a list behind F2.
    sle_cuenta->setStyleSheet(QStringLiteral("QLineEdit { background: #c8ffff; }"));
    ddlb_ano = new QComboBox(w);
    f_campo_de_filtro(filtros, "&Cuenta:", sle_cuenta, 0, 0);
    f_campo_de_filtro(filtros, "&Año:", ddlb_ano, 0, 1);
    auto* cb_ver = new QPushButton(QStringLiteral("&Ver"), w);
    filtros->addWidget(cb_ver, 0, 4);
    filtros->setColumnStretch(1, 1);
    layout->addLayout(filtros);
    auto* arriba = new QSplitter(Qt::Horizontal, w);
    dw_1 = new rt::DataWindow(arriba);
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_tablero_cuenta_contable"));
    dw_2 = new rt::DataWindow(arriba);
    dw_2->widget()->setObjectName(QStringLiteral("dw_2"));
    dw_2->setDataObject(QStringLiteral("d_tablero_cuenta_contable_grafica"));
    arriba->addWidget(dw_1->widget());
    arriba->addWidget(dw_2->widget());
    layout->addWidget(arriba, 1);
    dw_3 = new rt::DataWindow(w);
    dw_3->widget()->setObjectName(QStringLiteral("dw_3"));
    dw_3->setDataObject(QStringLiteral("d_consulta_detalles_diario"));
    dw_3->modify(QStringLiteral("datawindow.readonly=yes"));
    layout->addWidget(dw_3->widget(), 1);
    w->resize(rt::unitsToPixelsX(4200), rt::unitsToPixelsY(2600));

    const auto ver = [this] { rt::runScript([this] { wf_recuperar(); }); };
    QObject::connect(cb_ver, &QPushButton::clicked, w, ver);
    QObject::connect(sle_cuenta, &QLineEdit::returnPressed, w, ver);
    sle_cuenta->installEventFilter(new TeclaF2(sle_cuenta, [this] {
        rt::runScript([this] {
            // Retrieves only after a choice; a picker left without one keeps the board as it was.
            if (wf_elegir_cuenta() == 1)
                wf_recuperar();
        });
    }));
    dw_1->on(QStringLiteral("rowfocuschanged"), [this](const rt::Args& a) {
        // An event raised without arguments falls back to the current row; wf_mostrar_lineas does
        // the range check in both cases.
        wf_mostrar_lineas(a.empty() ? dw_1->getRow() : long(a[0].toLongLong()));
        return rt::Value();
    });
    dw_3->on(QStringLiteral("doubleclicked"), [this](const rt::Args& a) {
        // The clicked row is read from the third argument, so an event that carries fewer is
        // ignored.
        if (a.size() > 2)
            f_abrir_documento_de_fila(dw_3, long(a[2].toLongLong()));
        return rt::Value();
    });
    on(QStringLiteral("open"), [this](const rt::Args&) {
        // When this check fails, the year list stays empty, and a later wf_recuperar stops at its
        // year check.
        if (!f_consulta_con_empresa(this))
            return rt::Value();
        // The newest year comes first in the query, so it is at the top once the entry for no year
        // is removed below.
        f_llenar_lista(ddlb_ano,
                       QStringLiteral("select ano, trim(ano) as nombre from periodos_anuales "
                                      "where idf_empresa = ? order by ano desc"));
        // The list's first entry stands for no year; a board always shows one.
        ddlb_ano->removeItem(0);
        // The mask sits between single quotes inside the modify text; escaping keeps a quote
        // within the mask from ending that literal early.
        const QString mascara = QStringLiteral("cuenta.editmask.mask='") +
                                rt::escapeForExpression(gs_mascara_cuenta) + QLatin1Char('\'');
        dw_3->modify(mascara);
        sle_cuenta->setFocus();
        return rt::Value();
    });
}

// Returns 1 with the account box filled, or 0 with the box untouched when no code came back. The
// picker answers through the shared message object, which is read as soon as openWithParm returns.
int w_tablero_cuenta_contable::wf_elegir_cuenta() {
    rt::WindowPtr selector;
    // Cleared so that a code left there by an earlier window cannot pass for this picker's answer.
    rt::message().stringParm.clear();
    rt::openWithParm(selector, rt::Value(QStringLiteral("A")), QStringLiteral("w_seleccion_cuenta"),
                     this);
    const QString codigo = rt::message().stringParm.trimmed();
    if (codigo.isEmpty())
        return 0;
    sle_cuenta->setText(f_formatear_cuenta(codigo, gs_formato_cuenta));
    return 1;
}

// Returns dw_1's retrieve result, or -1 when a check or the connection fails. The lines are
// emptied before the checks, so a refused attempt shows none. If the account or year is refused,
// dw_1, dw_2 and is_cuenta keep their earlier values and still match each other, so focusing
// another of the old months shows the right lines.
long w_tablero_cuenta_contable::wf_recuperar() {
    dw_3->reset();
    const QString tecleado = sle_cuenta->text().trimmed();
    if (tecleado.isEmpty()) {
        f_mensaje(QStringLiteral("Advertencia"),
                  QStringLiteral("Escriba la cuenta contable o elíjala con F2."), 2);
        return -1;
    }
    const QString id = f_id_de_cuenta(gs_id_empresa, tecleado);
    if (id.isEmpty()) {
        f_mensaje(QStringLiteral("Advertencia"),
                  QStringLiteral("La cuenta %1 no existe en la empresa.").arg(tecleado), 2);
        return -1;
    }
    // With no entry in the list, currentData is an invalid variant that converts to an empty
    // string, so this check covers an empty list too.
    const QString ano = ddlb_ano->currentData().toString().trimmed();
    if (ano.isEmpty()) {
        f_mensaje(QStringLiteral("Advertencia"),
                  QStringLiteral("La empresa no tiene años contables."), 2);
        return -1;
    }
    // The code is looked up from the id instead of taken from the box, because the box may hold
    // the formatted text that wf_elegir_cuenta puts there.
    is_cuenta = f_codigo_de_cuenta(id);
    const QList<rt::Value> args{rt::Value(gs_id_empresa), rt::Value(is_cuenta), rt::Value(ano)};
    // Both windows get the connection before either retrieves, so a failure here returns before
    // any month is fetched.
    for (rt::DataWindow* dw : {dw_1, dw_2}) {
        if (dw->setTransObject(f_transaccion_principal()) != 1)
            return -1;
    }
    const long n = dw_1->retrieve(args);
    dw_2->retrieve(args);
    if (n > 0) {
        dw_1->setRow(1);
        // Called directly so that the first month's lines do not depend on setRow raising
        // rowfocuschanged. A second call for the same row does no harm, since dw_3 is reset each
        // time.
        wf_mostrar_lineas(1);
    }
    return n;
}

// Rows count from 1: with 12 months, fila 0 or 13 empties dw_3 and returns 0. Returns -1 if the
// connection cannot be set, otherwise the result of the retrieve.
long w_tablero_cuenta_contable::wf_mostrar_lineas(long fila) {
    dw_3->reset();
    if (fila < 1 || fila > dw_1->rowCount() || is_cuenta.isEmpty())
        return 0;
    if (dw_3->setTransObject(f_transaccion_principal()) != 1)
        return -1;
    const rt::Value nulo = rt::Value::null(rt::Value::Type::String);
    // The arguments go by position: company, the account code twice, the row's period, two null
    // dates and three null strings. Their order must stay in step with the arguments of
    // d_consulta_detalles_diario.
    return dw_3->retrieve({rt::Value(gs_id_empresa), rt::Value(is_cuenta), rt::Value(is_cuenta),
                           dw_1->getItem(fila, QStringLiteral("id_periodo_mensual")),
                           rt::Value::null(rt::Value::Type::Date),
                           rt::Value::null(rt::Value::Type::Date), nulo, nulo, nulo});
}
