/*
 * Searches documents, shows the lines of the current one and drives its reversal. wf_buscar fills
 * dw_1 from the filters, and each change of row there goes through wf_mostrar_detalles to refill
 * dw_2. wf_revertir takes a row of dw_1, checks its status, asks for a target period and a
 * confirmation, and only then calls f_revertir_documento. After that call it searches again
 * whether or not it worked, so the list shows what the database now holds.
 */
#include "companion/ui/w_consulta_reversion_documentos.h"

#include <vector>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/reversion_de_documentos.h"
#include "companion/ui/consultas_de_documentos.h"
#include "runtime/core/expression.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/message.h"
#include "runtime/ui/units.h"

w_consulta_reversion_documentos::w_consulta_reversion_documentos()
    : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_consulta_reversion_documentos"));
    setTitle(QStringLiteral("Consulta y reversión de documentos"));
    QWidget* w = widget();
    auto* layout = new QVBoxLayout(w);
    auto* filtros = new QGridLayout;
    const auto campo = [filtros](const char* texto, QWidget* control, int fila, int columna) {
        f_campo_de_filtro(filtros, texto, control, fila, columna);
    };
    ddlb_periodo = new QComboBox(w);
    ddlb_tipo = new QComboBox(w);
    sle_serie = new QLineEdit(w);
    sle_numero = new QLineEdit(w);
    sle_nit = new QLineEdit(w);
    sle_desde = new QLineEdit(w);
    sle_hasta = new QLineEdit(w);
    sle_desde->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    sle_hasta->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    campo("&Periodo:", ddlb_periodo, 0, 0);
    campo("&Tipo:", ddlb_tipo, 0, 1);
    campo("&Serie:", sle_serie, 0, 2);
    campo("&Número:", sle_numero, 1, 0);
    campo("N&IT:", sle_nit, 1, 1);
    campo("&Desde:", sle_desde, 1, 2);
    campo("&Hasta:", sle_hasta, 1, 3);
    layout->addLayout(filtros);
    auto* botones = new QHBoxLayout;
    cb_buscar = new QPushButton(QStringLiteral("&Buscar"), w);
    cb_revertir = new QPushButton(QStringLiteral("&Revertir"), w);
    botones->addWidget(cb_buscar);
    botones->addWidget(cb_revertir);
    botones->addStretch(1);
    layout->addLayout(botones);
    dw_1 = new rt::DataWindow(w);
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_consulta_reversion_documentos"));
    layout->addWidget(dw_1->widget(), 2);
    dw_2 = new rt::DataWindow(w);
    dw_2->widget()->setObjectName(QStringLiteral("dw_2"));
    dw_2->setDataObject(QStringLiteral("d_consulta_reversion_detalles"));
    layout->addWidget(dw_2->widget(), 1);
    w->resize(rt::unitsToPixelsX(4000), rt::unitsToPixelsY(2000));

    // The two lists are not connected here: a new period or type counts only at the next search.
    const auto buscar = [this] { rt::runScript([this] { wf_buscar(); }); };
    QObject::connect(cb_buscar, &QPushButton::clicked, w, buscar);
    for (QLineEdit* f : {sle_serie, sle_numero, sle_nit, sle_desde, sle_hasta})
        QObject::connect(f, &QLineEdit::returnPressed, w, buscar);
    QObject::connect(cb_revertir, &QPushButton::clicked, w,
                     [this] { rt::runScript([this] { wf_revertir(dw_1->getRow()); }); });
    // The new row comes as the first argument; without arguments the current row of dw_1 is used.
    dw_1->on(QStringLiteral("rowfocuschanged"), [this](const rt::Args& a) {
        wf_mostrar_detalles(a.empty() ? dw_1->getRow() : long(a[0].toLongLong()));
        return rt::Value();
    });
    dw_1->on(QStringLiteral("doubleclicked"), [this](const rt::Args& a) {
        if (a.size() > 2)
            f_abrir_documento_de_fila(dw_1, long(a[2].toLongLong()));
        return rt::Value();
    });
    on(QStringLiteral("open"), [this](const rt::Args&) {
        if (!f_consulta_con_empresa(this))
            return rt::Value();
        llenarListas();
        return rt::Value();
    });
}

// Called from the open event once f_consulta_con_empresa has accepted the window. It fills both
// filter lists and then sets the account mask.
void w_consulta_reversion_documentos::llenarListas() {
    f_llenar_periodos(ddlb_periodo);
    // Each row gives the id and a text such as "FC - Factura"; wf_buscar filters by the entry's
    // data, not by that text.
    f_llenar_lista(ddlb_tipo, QStringLiteral("select id_documento, abreviatura || ' - ' || nombre "
                                             "from documentos where idf_empresa = ? "
                                             "order by abreviatura"));
    const QString mascara = QStringLiteral("cuenta.editmask.mask='") +
                            rt::escapeForExpression(gs_mascara_cuenta) + QLatin1Char('\'');
    // The mask goes to dw_2 because the accounts are shown in the document's lines, not in the
    // list of documents.
    dw_2->modify(mascara);
}

long w_consulta_reversion_documentos::wf_buscar() {
    // Emptied before the checks, so a search that stops early or finds nothing does not leave the
    // lines of an earlier document on display.
    dw_2->reset();
    rt::Value desde, hasta;
    if (!f_rango_de_fechas(sle_desde->text(), sle_hasta->text(), desde, hasta))
        return -1;
    if (dw_1->setTransObject(f_transaccion_principal()) != 1)
        return -1;
    // The order of these arguments is the order the data object expects; a filter added or moved
    // here must be changed there as well.
    const long n = dw_1->retrieve(
        {rt::Value(gs_id_empresa), f_texto_o_nulo(ddlb_periodo->currentData().toString()),
         f_texto_o_nulo(ddlb_tipo->currentData().toString()), f_texto_o_nulo(sle_serie->text()),
         f_texto_o_nulo(sle_numero->text()), f_nit_o_nulo(sle_nit->text()), desde, hasta});
    if (n > 0) {
        // The lines of row 1 are loaded by a direct call, so they do not depend on setRow raising
        // rowfocuschanged.
        dw_1->setRow(1);
        wf_mostrar_detalles(1);
    }
    return n;
}

// Clears dw_2 first, so a row outside the list, such as 0 when dw_1 is empty, simply leaves no
// lines.
void w_consulta_reversion_documentos::wf_mostrar_detalles(long fila) {
    dw_2->reset();
    if (fila < 1 || fila > dw_1->rowCount())
        return;
    if (dw_2->setTransObject(f_transaccion_principal()) != 1)
        return;
    dw_2->retrieve({dw_1->getItem(fila, QStringLiteral("id_documento_contable"))});
}

int w_consulta_reversion_documentos::wf_revertir(long fila) {
    // The button passes the current row of dw_1, which may not exist before a search; that case is
    // answered with a hint and 0, not as a refusal.
    if (fila < 1 || fila > dw_1->rowCount()) {
        f_mensaje(QStringLiteral("Reversión"),
                  QStringLiteral("Primero busque y elija el documento que desea revertir."));
        return 0;
    }
    const QString id = dw_1->getItem(fila, QStringLiteral("id_documento_contable")).toString();
    const QString estado = dw_1->getItem(fila, QStringLiteral("estado")).toString().trimmed();
    // Both states are refused before the user is asked for a period. The comparison is exact after
    // trimming, so these words must match what the data object returns in estado.
    if (estado == QLatin1String("ANULADO") || estado == QLatin1String("REVERTIDO")) {
        f_mensaje(QStringLiteral("Reversión"),
                  estado == QLatin1String("ANULADO")
                      ? QStringLiteral("El documento está anulado; no se puede revertir.")
                      : QStringLiteral("El documento ya fue revertido; no se puede revertir "
                                       "dos veces."),
                  1);
        return -1;
    }
    rt::WindowPtr selector;
    // The chosen period comes back through this shared text. Clearing it first keeps a value left
    // by an earlier window from being taken as the answer, so an empty text afterwards means that
    // nothing was picked.
    rt::message().stringParm.clear();
    rt::openWithParm(selector, rt::Value(QString()),
                     QStringLiteral("w_seleccion_periodo_de_trabajo"), this);
    const QString periodo = rt::message().stringParm.trimmed();
    if (periodo.isEmpty())
        return 0;
    // Used in both the question and the final message. Abbreviation FC, number 120, sequence 15
    // and period P give "FC 120 (asiento 15 de P)".
    const QString documento =
        dw_1->getItem(fila, QStringLiteral("abreviatura")).toString().trimmed() + QLatin1Char(' ') +
        dw_1->getItem(fila, QStringLiteral("numero")).toString().trimmed() +
        QStringLiteral(" (asiento ") +
        dw_1->getItem(fila, QStringLiteral("secuencia")).toString().trimmed() +
        QStringLiteral(" de ") + dw_1->getItem(fila, QStringLiteral("periodo")).toString() +
        QLatin1Char(')');
    // Answer 1 alone goes on; another answer returns 0 with nothing written.
    if (f_mensaje(QStringLiteral("Confirmación"),
                  QStringLiteral("¿Desea revertir el documento ") + documento +
                      QStringLiteral("? Se escribirá un documento espejo en el periodo "
                                     "elegido."),
                  3, 4, 2) != 1)
        return 0;
    // The id was read from the row earlier, and the call names the company, the target period and
    // the user. The result carries either the new document's id and sequence or an error text.
    const ReversionDeDocumento r =
        f_revertir_documento(f_transaccion_principal(), gs_id_empresa, id, periodo, gs_usuario);
    // An empty id is the sign of failure, and r.error then holds the reason shown to the user.
    if (r.id_reversion.isEmpty()) {
        f_mensaje(QStringLiteral("Reversión"),
                  QStringLiteral("No se revirtió el documento.\n") + r.error, 1);
        wf_buscar();
        return -1;
    }
    f_mensaje(QStringLiteral("Reversión"),
              QStringLiteral("Se escribió la reversión del documento ") + documento +
                  QStringLiteral(": asiento %1 del periodo elegido.").arg(r.secuencia));
    // The new search puts the list back on its first row when it finds documents, so the reversed
    // one need not be the current row afterwards.
    wf_buscar();
    return 1;
}
