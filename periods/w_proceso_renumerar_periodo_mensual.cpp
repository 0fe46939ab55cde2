#include "periods/w_proceso_renumerar_periodo_mensual.h"

#include <QVBoxLayout>

#include "companion/core/documentos.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/temas_de_ayuda.h"
#include "companion/core/periodos.h"
#include "controls/vo_botones.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/help.h"
#include "runtime/ui/units.h"

namespace {
const QString kAlerta = QStringLiteral("Alerta");
// The period's counter of document numbers is the last number given.
const QString kSecuencia = QStringLiteral(
    "update periodos_mensuales set sq_doctos_en_periodo = "
    "  (select coalesce(max(secuencia), 0) from documentos_contables "
    "    where idf_periodo_mensual = ?) "
    " where id_periodo_mensual = ?");
const QString kBloqueo = QStringLiteral(
    "update periodos_mensuales set sq_doctos_en_periodo = sq_doctos_en_periodo "
    " where id_periodo_mensual = ?");
const QString kAparcar = QStringLiteral(
    "update documentos_contables set secuencia = ? "
    " where id_documento_contable = ? and secuencia is not distinct from ?");
const QString kVoltear = QStringLiteral(
    "update documentos_contables set secuencia = -secuencia "
    " where idf_periodo_mensual = ? and secuencia < 0");
const QString kCambiada = QStringLiteral(
    "Otro usuario cambió o eliminó un documento del período desde que se leyó.");
} // namespace

w_proceso_renumerar_periodo_mensual::w_proceso_renumerar_periodo_mensual()
    : rt::Window(rt::WindowType::Main) {
    setClassName(QStringLiteral("w_proceso_renumerar_periodo_mensual"));
    setTitle(QStringLiteral("Renumerar los documentos de un período mensual"));
    QWidget* w = widget();
    auto* layout = new QVBoxLayout(w);
    uo_1 = new vo_botones(this, w);
    uo_1->uf_preparar_botones(false);
    uo_1->uf_definir_boton(1, QStringLiteral("controles\\siguiente.svg"), QString(),
                           QStringLiteral("ue_Cambiar"), QStringLiteral("Cambiar el estado"));
    uo_1->uf_definir_boton(3, QStringLiteral("controles\\ordenar.svg"), QString(),
                           QStringLiteral("ue_ordenar"), QStringLiteral("Cambiar el orden"));
    uo_1->uf_definir_boton(6, QStringLiteral("controles\\help.svg"), QString(),
                           QStringLiteral("ue_ayuda"), QStringLiteral("Ayuda"));
    if (uo_1->widget())
        layout->addWidget(uo_1->widget());
    dw_1 = new rt::DataWindow(w);
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_w_proceso_renumerar_periodo_mensual"));
    layout->addWidget(dw_1->widget(), 1);
    w->resize(rt::unitsToPixelsX(2600), rt::unitsToPixelsY(1800));
    if (!gs_id_empresa.isEmpty()) {
        dw_1->setTransObject(f_transaccion_principal());
        dw_1->modify(QStringLiteral("datawindow.color='%1'").arg(gl_color));
    }

    auto ctrlQ = [this](const rt::Args& a) {
        if (f_es_ctrl_q(a))
            triggerEvent(QStringLiteral("ue_cerrar"));
        return rt::Value();
    };
    on(QStringLiteral("ue_Cambiar"), [this](const rt::Args&) { return rt::Value(wf_renumerar()); });
    on(QStringLiteral("ue_recuperar"), [this](const rt::Args&) {
        wf_recuperar();
        return rt::Value();
    });
    on(QStringLiteral("ue_ordenar"), [this](const rt::Args&) {
        dw_1->triggerEvent(QStringLiteral("ue_ordenar"));
        return rt::Value();
    });
    on(QStringLiteral("ue_ayuda"), [this](const rt::Args&) {
        rt::showHelp(gs_archivo_ayuda, rt::HelpKind::Topic,
                     f_tema_de_ayuda(className(), ii_tema_ayuda));
        return rt::Value();
    });
    on(QStringLiteral("ue_cerrar"), [this](const rt::Args&) {
        rt::close(this);
        return rt::Value();
    });
    // Numbers the user did not confirm are not kept: only wf_renumerar writes, with the
    // counter, so the close has nothing to store.
    on(QStringLiteral("open"), [this](const rt::Args&) {
        postEvent(QStringLiteral("ue_recuperar"));
        return rt::Value();
    });
    on(QStringLiteral("key"), ctrlQ);
    dw_1->on(QStringLiteral("key"), ctrlQ);
    dw_1->on(QStringLiteral("ue_ordenar"), [this](const rt::Args&) {
        if (dw_1->setSort(QString()) > 0) {
            dw_1->sort();
            dw_1->groupCalc();
        }
        return rt::Value();
    });
}

void w_proceso_renumerar_periodo_mensual::wf_recuperar() {
    rt::WindowPtr selector;
    rt::message().stringParm.clear();
    rt::open(selector, QStringLiteral("w_seleccion_periodo_mensual"), this);
    is_id_periodo_mensual = rt::message().stringParm;
    if (is_id_periodo_mensual.isEmpty())
        return;
    dw_1->retrieve({rt::Value(is_id_periodo_mensual)});
    dw_1->setFocus();
}

int w_proceso_renumerar_periodo_mensual::wf_renumerar() {
    if (f_mensaje(kAlerta,
                  QStringLiteral("Solo debería hacer este procedimiento en casos extraordinarios y "
                                 "cuando ningún otro usuario está usando esta empresa. ¿Está seguro "
                                 "que desea renumerar los documentos del periodo?"),
                  3, 4, 2) == 2)
        return 0;
    // The numbers as read: a document renumbered elsewhere since then is not overwritten.
    QList<rt::Value> leidos;
    for (long i = 1; i <= dw_1->rowCount(); ++i)
        leidos << dw_1->getItem(i, QStringLiteral("secuencia_mes_fiscal"));
    for (long i = 1; i <= dw_1->rowCount(); ++i)
        dw_1->setItem(i, QStringLiteral("secuencia_mes_fiscal"), rt::Value(i));
    if (f_mensaje(QStringLiteral("Confirme"),
                  QStringLiteral("Los cambios se han efectuado.  Confirme indicando que si desea "
                                 "hacer los cambios."),
                  3, 4, 2) == 2)
        return 0;
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return -1;
    const rt::Value periodo(is_id_periodo_mensual);
    const auto secuencia = [&](const QString& sql, const QList<rt::Value>& params) {
        // A draw of another station holding the row for a moment is waited out.
        for (int intento = 0; intento < 20; ++intento) {
            if (t->execute(sql, params) == 0 && t->sqlNRows() == 1)
                return true;
            if (t->sqlCode() == 0 || !f_es_conflicto_de_bloqueo(t->status().gdsCode))
                break;
        }
        f_mensaje(kAlerta,
                  QStringLiteral("No pude cambiar el valor de la secuencia en el periodo mensual"));
        t->rollback();
        return false;
    };
    // The period's lock first: no station draws a number of this month until the commit. A
    // period that is not there (no row) fails as an error does.
    if (!secuencia(kBloqueo, {periodo}))
        return -1;
    // A number belongs to one document of the month (the database holds it unique), so the
    // new numbers are parked below zero first and then turned, never colliding halfway. When
    // the rows keep the order of their numbers and each number is at least its row (gaps left
    // by deleted documents, the usual case), number i is free once rows 1..i-1 are written:
    // each document is written once, in place, and one that keeps its number not at all.
    bool enSitio = true;
    for (long i = 1; i <= dw_1->rowCount() && enSitio; ++i) {
        const rt::Value& v = leidos[int(i) - 1];
        enSitio = !v.isNull() && v.toLongLong() >= i &&
                  (i == 1 || v.toLongLong() > leidos[int(i) - 2].toLongLong());
    }
    // Prepared once: a month holds thousands of documents.
    rt::Statement aparcar(*t);
    if (!aparcar.prepare(kAparcar)) {
        const QString texto = f_texto_del_error(t->sqlErrText());
        t->rollback();
        f_mensaje(kAlerta,
                  QStringLiteral("No pude asegurar los cambios en la base de datos:\r\n") + texto);
        return -1;
    }
    for (long i = 1; i <= dw_1->rowCount(); ++i) {
        if (enSitio && leidos[int(i) - 1].toLongLong() == i)
            continue;
        const rt::Value id = dw_1->getItem(i, QStringLiteral("id_documento_contable"));
        if (aparcar.execute({rt::Value(enSitio ? i : -i), id, leidos.value(int(i) - 1)}) != 0 ||
            t->sqlNRows() != 1) {
            const QString texto = t->sqlCode() != 0 ? f_texto_del_error(t->sqlErrText()) : kCambiada;
            t->rollback();
            f_mensaje(kAlerta,
                      QStringLiteral("No pude asegurar los cambios en la base de datos:\r\n") +
                          texto);
            return -1;
        }
    }
    if (!enSitio && t->execute(kVoltear, {periodo}) != 0) {
        const QString texto = f_texto_del_error(t->sqlErrText());
        t->rollback();
        f_mensaje(kAlerta,
                  QStringLiteral("No pude asegurar los cambios en la base de datos:\r\n") + texto);
        return -1;
    }
    // The counter is the highest number stored, documents other stations saved meanwhile
    // included, so the next draw never repeats one of them.
    if (!secuencia(kSecuencia, {periodo, periodo}))
        return -1;
    if (!t->commit()) {
        const QString texto = f_texto_del_error(t->sqlErrText());
        t->rollback();
        f_mensaje(kAlerta, QStringLiteral("No pude asegurar los cambios en la base de datos:\r\n") +
                               texto);
        return -1;
    }
    dw_1->resetUpdate();
    return 1;
}
