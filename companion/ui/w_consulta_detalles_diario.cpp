/*
 * Turns a set of typed filters into one retrieve of journal lines. The search button and Enter in
 * a text filter both reach wf_buscar, which checks accounts, dates and amount in turn and returns
 * -1 at the first failure, before dw_1 is retrieved. Account texts pass through codigoDeCuenta, so
 * the range is compared on stored codes. The period list and the account mask wait for the open
 * event, after f_consulta_con_empresa has returned true. A double click hands the row to
 * f_abrir_documento_de_fila.
 */
#include "companion/ui/w_consulta_detalles_diario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "companion/core/cuentas_por_codigo.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/ui/consultas_de_documentos.h"
#include "runtime/core/decimal.h"
#include "runtime/core/expression.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/units.h"

namespace {

// Returns false whatever happens, so a check can warn and fail in a single return statement, as
// codigoDeCuenta does.
bool avisar(const QString& texto) {
    f_mensaje(QStringLiteral("Advertencia"), texto, 2);
    return false;
}

// The stored code of an account typed as the user sees it; false (told) when it is none of the
// company's.
bool codigoDeCuenta(const QString& tecleado, QString& codigo) {
    // Cleared before the checks: an empty box succeeds with an empty code, which wf_buscar reads
    // as a limit not given.
    codigo.clear();
    if (tecleado.trimmed().isEmpty())
        return true;
    // The text goes to an id within the working company and from there to the stored code; what
    // was typed never reaches the query itself.
    const QString id = f_id_de_cuenta(gs_id_empresa, tecleado.trimmed());
    if (id.isEmpty())
        return avisar(
            QStringLiteral("La cuenta %1 no existe en la empresa.").arg(tecleado.trimmed()));
    codigo = f_codigo_de_cuenta(id);
    return true;
}

} // namespace

w_consulta_detalles_diario::w_consulta_detalles_diario() : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_consulta_detalles_diario"));
    setTitle(QStringLiteral("Consulta de detalles del libro de diario"));
    QWidget* w = widget();
    auto* layout = new QVBoxLayout(w);
    auto* filtros = new QGridLayout;
    const auto campo = [filtros](const char* texto, QWidget* control, int fila, int columna) {
        f_campo_de_filtro(filtros, texto, control, fila, columna);
    };
    sle_cuenta_inicial = new QLineEdit(w);
    sle_cuenta_final = new QLineEdit(w);
    ddlb_periodo = new QComboBox(w);
    sle_desde = new QLineEdit(w);
    sle_hasta = new QLineEdit(w);
    sle_desde->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    sle_hasta->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    sle_texto = new QLineEdit(w);
    sle_monto = new QLineEdit(w);
    sle_nit = new QLineEdit(w);
    campo("&Cuenta:", sle_cuenta_inicial, 0, 0);
    campo("hasta c&uenta:", sle_cuenta_final, 0, 1);
    campo("&Periodo:", ddlb_periodo, 0, 2);
    campo("&Desde:", sle_desde, 1, 0);
    campo("&Hasta:", sle_hasta, 1, 1);
    campo("&Texto:", sle_texto, 1, 2);
    campo("&Monto:", sle_monto, 2, 0);
    campo("N&IT:", sle_nit, 2, 1);
    cb_buscar = new QPushButton(QStringLiteral("&Buscar"), w);
    filtros->addWidget(cb_buscar, 2, 5);
    layout->addLayout(filtros);
    dw_1 = new rt::DataWindow(w);
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_consulta_detalles_diario"));
    layout->addWidget(dw_1->widget(), 1);
    w->resize(rt::unitsToPixelsX(4900), rt::unitsToPixelsY(2000));

    // The period list is not connected to this handler, so choosing a period takes effect at the
    // next search.
    const auto buscar = [this] { rt::runScript([this] { wf_buscar(); }); };
    QObject::connect(cb_buscar, &QPushButton::clicked, w, buscar);
    for (QLineEdit* f : {sle_cuenta_inicial, sle_cuenta_final, sle_desde, sle_hasta, sle_texto,
                         sle_monto, sle_nit})
        QObject::connect(f, &QLineEdit::returnPressed, w, buscar);
    // The row arrives as the third argument; with fewer arguments nothing is opened.
    dw_1->on(QStringLiteral("doubleclicked"), [this](const rt::Args& a) {
        if (a.size() > 2)
            f_abrir_documento_de_fila(dw_1, long(a[2].toLongLong()));
        return rt::Value();
    });
    on(QStringLiteral("open"), [this](const rt::Args&) {
        if (!f_consulta_con_empresa(this))
            return rt::Value();
        f_llenar_periodos(ddlb_periodo);
        // The mask sits between single quotes inside the expression, so it is escaped to keep a
        // quote in it from ending the text early.
        dw_1->modify(QStringLiteral("cuenta.editmask.mask='") +
                     rt::escapeForExpression(gs_mascara_cuenta) + QLatin1Char('\''));
        sle_cuenta_inicial->setFocus();
        return rt::Value();
    });
}

long w_consulta_detalles_diario::wf_buscar() {
    QString inicial, final_;
    if (!codigoDeCuenta(sle_cuenta_inicial->text(), inicial) ||
        !codigoDeCuenta(sle_cuenta_final->text(), final_))
        return -1;
    // One account given stands for the range from it to itself.
    if (inicial.isEmpty())
        inicial = final_;
    // Runs after the initial code was filled in, so both are empty here only when neither box had
    // an account, and the query then gets no account limits.
    if (final_.isEmpty())
        final_ = inicial;
    // Codes compare as text, not as numbers. From 12 to 11 is refused, but from 1101 to 11 passes
    // although "1101" sorts after "11", because the final code is the beginning of the initial
    // one.
    if (inicial > final_ && !inicial.startsWith(final_)) {
        avisar(QStringLiteral("La cuenta final es anterior a la inicial."));
        return -1;
    }
    rt::Value desde, hasta;
    if (!f_rango_de_fechas(sle_desde->text(), sle_hasta->text(), desde, hasta))
        return -1;
    // Stays null when the box is blank. Its type is text because the amount travels to the query
    // as text, not as a number.
    rt::Value monto = rt::Value::null(rt::Value::Type::String);
    if (!sle_monto->text().trimmed().isEmpty()) {
        const auto d = rt::Decimal::parse(sle_monto->text().trimmed());
        // Text that does not parse and a number that cannot be rounded to two decimals both leave
        // r empty, so one message covers both.
        const auto r = d ? d->roundChecked(2) : std::nullopt;
        if (!r) {
            avisar(QStringLiteral("Escriba el monto como 1,234.56."));
            return -1;
        }
        monto = rt::Value(r->toString());
    }
    if (dw_1->setTransObject(f_transaccion_principal()) != 1)
        return -1;
    // The arguments go by position, so a new filter needs the same place here and in the data
    // object. The period is sent as the data behind the chosen entry, not as its visible text.
    return dw_1->retrieve(
        {rt::Value(gs_id_empresa), f_texto_o_nulo(inicial), f_texto_o_nulo(final_),
         f_texto_o_nulo(ddlb_periodo->currentData().toString()), desde, hasta,
         f_texto_o_nulo(sle_texto->text()), monto, f_nit_o_nulo(sle_nit->text())});
}
