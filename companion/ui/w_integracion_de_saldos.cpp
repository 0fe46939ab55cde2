/*
 * Computes an account's opening balance, debits, credits and closing balance for one month, and
 * retrieves the documents behind them. The open handler binds the list to the main transaction and
 * loads the periods; the button or the Enter key then passes the typed code and the chosen period
 * id to wf_integrar. That method strips the mask, checks the account and the period, and builds
 * the figures from stored balances and journal lines. It clears the previous result first and
 * fills the boxes after its own queries have succeeded. Amounts are signed as debit minus credit,
 * so a credit balance is negative.
 */
#include "companion/ui/w_integracion_de_saldos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/units.h"

namespace {
const QString kTitulo = QStringLiteral("Integración de saldos de una cuenta");

// Journal lines of the company's active documents on the detail accounts under a code.
const QString kMovimientos = QStringLiteral(
    "select coalesce(sum(d.debe), 0), coalesce(sum(d.haber), 0) "
    "from detalles_de_diario d "
    "join documentos_contables dc on dc.id_documento_contable = d.idf_documento_contable "
    "join periodos_mensuales pm on pm.id_periodo_mensual = dc.idf_periodo_mensual "
    "join cuentas_contables c on c.id_cuenta_contable = d.idf_cuenta_contable "
    "where dc.idf_empresa = ? and dc.estado_del_documento = '1' and c.idf_empresa = ? "
    "and c.uso_de_la_cuenta = 'D' and c.cuenta starting with ? ");

// Builds one of the figure boxes: the user can select and copy the amount but not type in it, and
// right alignment lines up the decimals.
QLineEdit* cifra(QWidget* padre, const char* nombre) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// The zeros in the pattern keep a digit before the point and two after it, so a zero amount reads
// 0.00, unlike the blank box that wf_limpiar leaves.
QString dinero(const rt::Decimal& d) {
    return d.format(QStringLiteral("###,###,##0.00"));
}

// Unwraps the optional result of add; when there is none, the sum is taken as zero.
rt::Decimal sumar(const rt::Decimal& a, const rt::Decimal& b) {
    return a.add(b).value_or(rt::Decimal());
}

// A failed statement shows the database's text; answers false then.
bool correcto(rt::Transaction* t) {
    // Code 100, no row found, passes as correct too; callers that need a row test for it
    // afterwards.
    if (t->sqlCode() >= 0)
        return true;
    // Copied before the rollback so that the message shows the error of the statement and not the
    // state the rollback leaves.
    const QString texto = t->sqlErrText();
    t->rollback();
    f_mensaje(kTitulo, QStringLiteral("No se pudo leer la integración:\r\n") + texto);
    return false;
}
} // namespace

w_integracion_de_saldos::w_integracion_de_saldos() : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_integracion_de_saldos"));
    // Opened from the menus with the plain open: a sheet in the frame's client area.
    setSheetOnOpen(true);
    setTitle(kTitulo);
    QWidget* w = widget();
    auto* layout = new QVBoxLayout(w);
    auto* filtro = new QHBoxLayout;
    em_cuenta = new QLineEdit(w);
    em_cuenta->setObjectName(QStringLiteral("em_cuenta"));
    ddlb_periodo = new QComboBox(w);
    ddlb_periodo->setObjectName(QStringLiteral("ddlb_periodo"));
    cb_consultar = new QPushButton(QStringLiteral("&Consultar"), w);
    filtro->addWidget(new QLabel(QStringLiteral("Cuenta:"), w));
    filtro->addWidget(em_cuenta);
    filtro->addWidget(new QLabel(QStringLiteral("Período:"), w));
    filtro->addWidget(ddlb_periodo);
    filtro->addWidget(cb_consultar);
    layout->addLayout(filtro);
    st_cuenta = new QLabel(w);
    st_cuenta->setObjectName(QStringLiteral("st_cuenta"));
    layout->addWidget(st_cuenta);

    auto* cifras = new QFormLayout;
    em_saldo_inicial = cifra(w, "em_saldo_inicial");
    em_debe = cifra(w, "em_debe");
    em_haber = cifra(w, "em_haber");
    em_saldo_final = cifra(w, "em_saldo_final");
    cifras->addRow(QStringLiteral("Saldo inicial:"), em_saldo_inicial);
    cifras->addRow(QStringLiteral("Debe del período:"), em_debe);
    cifras->addRow(QStringLiteral("Haber del período:"), em_haber);
    cifras->addRow(QStringLiteral("Saldo final:"), em_saldo_final);
    layout->addLayout(cifras);

    dw_1 = new rt::DataWindow(w);
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_w_integracion_de_saldos"));
    layout->addWidget(dw_1->widget(), 1);
    auto* botones = new QHBoxLayout;
    cb_cerrar = new QPushButton(QStringLiteral("C&errar"), w);
    botones->addStretch();
    botones->addWidget(cb_cerrar);
    layout->addLayout(botones);
    w->resize(rt::unitsToPixelsX(3000), rt::unitsToPixelsY(1800));

    // Shared by the button and the Enter key. The period goes as the id in the item data, since
    // its visible name is not what the queries look for.
    auto consultar = [this] {
        rt::runScript(
            [this] { wf_integrar(em_cuenta->text(), ddlb_periodo->currentData().toString()); });
    };
    QObject::connect(cb_consultar, &QPushButton::clicked, w, consultar);
    QObject::connect(em_cuenta, &QLineEdit::returnPressed, w, consultar);
    QObject::connect(cb_cerrar, &QPushButton::clicked, w,
                     [this] { rt::runScript([this] { rt::close(this); }); });

    on(QStringLiteral("open"), [this](const rt::Args&) {
        // Without a company there are no periods or accounts to offer, so the window closes before
        // it reads anything.
        if (gs_id_empresa.isEmpty()) {
            f_mensaje(kTitulo, QStringLiteral("Seleccione primero una empresa de trabajo"));
            rt::close(this);
            return rt::Value();
        }
        // Has to come before the retrieve that ends wf_integrar, which runs on this transaction.
        dw_1->setTransObject(f_transaccion_principal());
        em_cuenta->setPlaceholderText(gs_mascara_cuenta);
        wf_cargar_periodos();
        em_cuenta->setFocus();
        return rt::Value();
    });
}

// Takes the separators from the mask itself: any character other than # is one. With ####-##-##
// both "1101-02" and "110102" give 110102. An empty result means the input is blank or does not
// fit.
QString w_integracion_de_saldos::wf_codigo_sin_mascara(const QString& tecleado,
                                                       const QString& mascara) {
    QString separadores;
    // Counts the digits the mask has room for, 8 in ####-##-##.
    int posiciones = 0;
    for (const QChar c : mascara) {
        if (c == QLatin1Char('#'))
            ++posiciones;
        else if (!separadores.contains(c))
            separadores.append(c);
    }
    QString codigo;
    for (const QChar c : tecleado.trimmed()) {
        if (separadores.contains(c))
            continue;
        // A character that is neither a digit nor a separator rejects the whole code; dropping it
        // could silently name another account.
        if (!c.isDigit())
            return QString();
        codigo.append(c);
    }
    // A shorter code is accepted, as it may be that of a totalling account. A mask without # sets
    // no limit on the length.
    if (posiciones > 0 && codigo.size() > posiciones)
        return QString();
    return codigo;
}

// Inverse of wf_codigo_sin_mascara, for display. With ####-##-##, 110102 becomes 1101-02.
QString w_integracion_de_saldos::wf_codigo_con_mascara(const QString& codigo,
                                                       const QString& mascara) {
    QString texto;
    int i = 0;
    for (const QChar c : mascara) {
        // Stopping as soon as the digits run out avoids a trailing separator: 1101 stays 1101 and
        // does not become 1101-.
        if (i >= codigo.size())
            break;
        if (c == QLatin1Char('#'))
            texto.append(codigo.at(i++));
        else
            texto.append(c);
    }
    // Digits beyond the mask are added at the end, so a long code is shown whole.
    return texto + codigo.mid(i);
}

// Loads the periods of the company in ascending order and selects one of them. Returns 1 when the
// list was read and -1 without a connection or on an error.
int w_integracion_de_saldos::wf_cargar_periodos() {
    ddlb_periodo->clear();
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return -1;
    rt::Statement s(*t, QStringLiteral("select pm.id_periodo_mensual, pm.nombre, pm.mes "
                                       "from periodos_mensuales pm "
                                       "join periodos_anuales pa "
                                       "  on pa.id_periodo_anual = pm.idf_periodo_anual "
                                       "where pa.idf_empresa = ? "
                                       "order by pm.mes, pm.correlativo"));
    if (s.open({rt::Value(gs_id_empresa)}) < 0)
        return correcto(t) ? 1 : -1;
    // Because of the ascending order, the first period whose mes is today or later is taken, and
    // later ones do not replace it. Rows with a null mes are listed but cannot be picked this way.
    const QDate hoy = QDate::currentDate();
    int actual = -1;
    while (true) {
        rt::Value id, nombre, mes;
        const int r = s.fetch({&id, &nombre, &mes});
        // 100 marks the end of the rows; a negative code is a failure.
        if (r == 100)
            break;
        if (r < 0) {
            // The cursor is closed before correcto rolls back the transaction it was reading in.
            s.close();
            correcto(t);
            return -1;
        }
        ddlb_periodo->addItem(nombre.toString().trimmed(), id.toString().trimmed());
        // The month holding today, else the last one.
        if (actual < 0 && !mes.isNull() && mes.toDate() >= hoy)
            actual = ddlb_periodo->count() - 1;
    }
    s.close();
    t->commit();
    // If every month lies before today, the last one is selected. In an empty list count() - 1 is
    // -1, which means no selection.
    ddlb_periodo->setCurrentIndex(actual >= 0 ? actual : ddlb_periodo->count() - 1);
    return 1;
}

// Resets the numbers together with the boxes that show them, so neither keeps the result of an
// earlier account.
void w_integracion_de_saldos::wf_limpiar() {
    idc_saldo_inicial = idc_debe = idc_haber = idc_saldo_final = rt::Decimal();
    for (QLineEdit* e : {em_saldo_inicial, em_debe, em_haber, em_saldo_final})
        e->clear();
    st_cuenta->clear();
    dw_1->reset();
}

int w_integracion_de_saldos::wf_integrar(const QString& cuenta_tecleada,
                                         const QString& id_periodo) {
    // Done before the checks, so a refused query does not leave the former account's figures under
    // the new code.
    wf_limpiar();
    rt::Transaction* t = f_transaccion_principal();
    if (!t || gs_id_empresa.isEmpty()) {
        f_mensaje(kTitulo, QStringLiteral("Seleccione primero una empresa de trabajo"));
        return -1;
    }
    // From here on the code is bare digits; the mask is put back where a text is shown to the
    // user.
    const QString codigo = wf_codigo_sin_mascara(cuenta_tecleada, gs_mascara_cuenta);
    if (codigo.isEmpty()) {
        f_mensaje(kTitulo, QStringLiteral("Escriba el código de la cuenta con el formato %1")
                               .arg(gs_mascara_cuenta));
        return -1;
    }
    if (id_periodo.isEmpty()) {
        f_mensaje(kTitulo, QStringLiteral("Escoja el período"));
        return -1;
    }
    rt::Value nombre = rt::Value::null(rt::Value::Type::String);
    t->selectInto(QStringLiteral("select nombre_de_la_cuenta from cuentas_contables "
                                 "where idf_empresa = ? and cuenta = ?"),
                  {gs_id_empresa, codigo}, {&nombre});
    if (!correcto(t))
        return -1;
    if (t->sqlCode() == 100) {
        // Ends the transaction before the message is shown, so it is not held while the user reads
        // it.
        t->commit();
        f_mensaje(kTitulo, QStringLiteral("La cuenta %1 no existe en la empresa")
                               .arg(wf_codigo_con_mascara(codigo, gs_mascara_cuenta)));
        return -1;
    }
    // The month, which must be of the working company.
    rt::Value mes, correlativo;
    t->selectInto(QStringLiteral("select pm.mes, pm.correlativo from periodos_mensuales pm "
                                 "join periodos_anuales pa "
                                 "  on pa.id_periodo_anual = pm.idf_periodo_anual "
                                 "where pm.id_periodo_mensual = ? and pa.idf_empresa = ?"),
                  {id_periodo, gs_id_empresa}, {&mes, &correlativo});
    if (!correcto(t))
        return -1;
    if (t->sqlCode() == 100) {
        t->commit();
        f_mensaje(kTitulo, QStringLiteral("El período no es de la empresa de trabajo"));
        return -1;
    }
    // Orders periods by month and then by correlativo. Two periods may share a month: for the one
    // with correlativo 2, the one with 1 counts as earlier. It takes three values: mes, mes,
    // correlativo.
    const QString antes = QStringLiteral("(pm.mes < ? or (pm.mes = ? and pm.correlativo < ?))");
    // Follows the markers of kMovimientos: company of the document, company of the account, code.
    // Markers added to that text need their values appended in the same order.
    const QList<rt::Value> claves{gs_id_empresa, gs_id_empresa, codigo};

    // The last month before this one with stored balances: its balance is the starting point.
    rt::Value guardado = rt::Value::null(rt::Value::Type::String);
    rt::Value mes_g, correlativo_g;
    // The period qualifies if it holds a stored balance of any account, not necessarily this one.
    // An account without a row in it then starts at zero through the coalesce below.
    t->selectInto(QStringLiteral("select first 1 pm.id_periodo_mensual, pm.mes, pm.correlativo "
                                 "from periodos_mensuales pm "
                                 "join periodos_anuales pa "
                                 "  on pa.id_periodo_anual = pm.idf_periodo_anual "
                                 "where pa.idf_empresa = ? and ") +
                      antes +
                      QStringLiteral(" and exists (select 1 from saldos_mensuales s "
                                     "  where s.idf_periodo_mensual = pm.id_periodo_mensual) "
                                     "order by pm.mes desc, pm.correlativo desc"),
                  {gs_id_empresa, mes, mes, correlativo}, {&guardado, &mes_g, &correlativo_g});
    if (!correcto(t))
        return -1;
    // Without an earlier stored month these stay as they are: the opening balance starts at zero
    // and the movements are added from the first one on.
    rt::Decimal inicial;
    QString despues;
    QList<rt::Value> entre = claves;
    if (t->sqlCode() == 0 && !guardado.isNull()) {
        rt::Value saldo;
        // Sums detail accounts by prefix: 11 takes in 110101 and 110201 but not 1201. Leaving the
        // totalling accounts out keeps an amount from being counted at several levels.
        t->selectInto(QStringLiteral("select coalesce(sum(s.saldo), 0) from saldos_mensuales s "
                                     "join cuentas_contables c "
                                     "  on c.id_cuenta_contable = s.idf_cuenta_contable "
                                     "where s.idf_periodo_mensual = ? and c.idf_empresa = ? "
                                     "and c.uso_de_la_cuenta = 'D' "
                                     "and c.cuenta starting with ?"),
                      {guardado, gs_id_empresa, codigo}, {&saldo});
        if (!correcto(t))
            return -1;
        inicial = saldo.toDecimal();
        // Strictly after the stored month, whose own movements are already inside its balance.
        // With April stored and July asked for, May and June are added.
        despues = QStringLiteral(" and (pm.mes > ? or (pm.mes = ? and pm.correlativo > ?))");
        entre << mes_g << mes_g << correlativo_g;
    }
    rt::Value debe_previo, haber_previo;
    // The values match the text from left to right: the three keys, the three of the stored month
    // if there is one, then the three of the month asked for.
    t->selectInto(kMovimientos + despues + QStringLiteral(" and ") + antes,
                  entre + QList<rt::Value>{mes, mes, correlativo}, {&debe_previo, &haber_previo});
    if (!correcto(t))
        return -1;
    // Brings the balance forward: 500.00 stored, with 120.00 of debits and 70.00 of credits since
    // then, opens the month at 550.00.
    inicial = sumar(inicial,
                    debe_previo.toDecimal().sub(haber_previo.toDecimal()).value_or(rt::Decimal()));

    rt::Value debe, haber;
    // The month's own movements are picked by period id, so another period with the same month
    // does not enter.
    t->selectInto(kMovimientos + QStringLiteral(" and dc.idf_periodo_mensual = ?"),
                  claves + QList<rt::Value>{id_periodo}, {&debe, &haber});
    if (!correcto(t))
        return -1;
    t->commit();

    // Rounded before the closing balance is computed, so the figures shown add up. An opening of
    // 10.004 and a debit of 0.004 show 10.00 and 0.00 and close at 10.00, where the unrounded sum
    // would show 10.01.
    idc_saldo_inicial = inicial.round(2);
    idc_debe = debe.toDecimal().round(2);
    idc_haber = haber.toDecimal().round(2);
    idc_saldo_final =
        sumar(idc_saldo_inicial, idc_debe.sub(idc_haber).value_or(rt::Decimal())).round(2);
    st_cuenta->setText(wf_codigo_con_mascara(codigo, gs_mascara_cuenta) + QStringLiteral("  ") +
                       nombre.toString().trimmed());
    em_saldo_inicial->setText(dinero(idc_saldo_inicial));
    em_debe->setText(dinero(idc_debe));
    em_haber->setText(dinero(idc_haber));
    em_saldo_final->setText(dinero(idc_saldo_final));
    // The list gets the bare code, like the queries above, and not the masked text of the label.
    if (dw_1->retrieve({rt::Value(gs_id_empresa), rt::Value(id_periodo), rt::Value(codigo)}) < 0)
        return -1;
    return 1;
}
