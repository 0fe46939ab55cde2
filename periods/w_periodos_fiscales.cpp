/*
 * Maintains a company's fiscal years in one list and the monthly periods of the selected year in
 * another below it. Moving to another year posts a reload of the months, which first writes
 * pending month edits to the transaction without committing them. Creating a year writes it and
 * its periods together, and the toolbar's import button adds period 13 to a year that has twelve.
 * Updates here leave the rows' change flags set, and resetUpdate clears them once the write or
 * commit has succeeded.
 */
#include "periods/w_periodos_fiscales.h"

#include <algorithm>

#include <QDate>
#include <QTabWidget>
#include <QWidget>

#include "companion/core/f_mensaje.h"
#include "companion/core/f_nueva_llave.h"
#include "companion/core/globals.h"
#include "companion/core/periodos.h"
#include "controls/picture_button.h"
#include "controls/vo_barra_de_botones.h"
#include "masters/tipos_de_cuenta_genericos.h"
#include "runtime/core/expression.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/units.h"

namespace {
const QString kAlerta = QStringLiteral("Alerta");
const QString kPeriodoAbierto = QStringLiteral("periodo_abierto");
constexpr int kAltoAnos = 520; // layout units of the years list; the periods take the rest

QString texto(rt::DataWindow* dw, long fila, const QString& columna) {
    return dw->store().getItemString(fila, columna).toString();
}

// Builds a modify instruction that sets what new rows start with: ano and 2025 give
// ano.initial='2025'. The value stands between quotes, hence the pass through f_texto_para_modify.
QString inicial(const QString& columna, const QString& valor) {
    return columna + QStringLiteral(".initial='") + f_texto_para_modify(valor) +
           QStringLiteral("'");
}

} // namespace

w_periodos_fiscales::w_periodos_fiscales() {
    setClassName(QStringLiteral("w_periodos_fiscales"));
    setTitle(QStringLiteral("Períodos contables anuales y mensuales"));
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_w_periodos_fiscales"));
    // tab_1 holds tabpage_1 alone; on it, below the years, the periods of the selected year.
    tab_detalle = new QTabWidget(tabpage_1);
    tab_detalle->setObjectName(QStringLiteral("tab_detalle"));
    // Created without a parent because addTab hands the page to the tab widget, which then owns
    // it.
    tabpage_meses = new QWidget;
    tabpage_meses->setObjectName(QStringLiteral("tabpage_meses"));
    tab_detalle->addTab(tabpage_meses, QStringLiteral("Períodos mensuales"));
    dw_meses = new rt::DataWindow(tabpage_meses);
    dw_meses->widget()->setObjectName(QStringLiteral("dw_meses"));
    dw_meses->setDataObject(QStringLiteral("d_w_periodos_fiscales_meses"));
    tab_1->setTabText(0, QStringLiteral("Años fiscales"));

    extend(QStringLiteral("open"), [this](const rt::Args&) {
        // Without a selected company there is nothing to list, so the window closes before any
        // setup is done.
        if (gs_id_empresa.isEmpty()) {
            rt::close(this);
            return rt::Value();
        }
        wf_configurar_dw(dw_1, QStringLiteral("ano"));
        wf_configurar_mensajes(QStringLiteral("el año"), QStringLiteral("nombre_corto"));
        wf_configurar_columnas(QStringLiteral("ano"), QStringLiteral("tasa_de_iva"));
        dw_1->modify(inicial(QStringLiteral("idf_empresa"), f_llave_de_empresa(gs_id_empresa)));
        wf_mostrar_boton_de_cierre();
        return rt::Value();
    });
    // The ancestor fits tab_1 to the window; the two lists then share its page.
    extend(QStringLiteral("resize"), [this](const rt::Args&) {
        // wf_colocar_listas raises this flag while it moves the controls, so a resize caused by
        // that placement does not start another one.
        if (!ib_ajustando)
            wf_colocar_listas();
        return rt::Value();
    });
    // Unsaved edits of either list are offered for saving before the window goes.
    on(QStringLiteral("closequery"), [this](const rt::Args&) {
        // Returning 1 keeps the window open and 0 lets it close. Text still being typed is
        // accepted first so that it counts as a change, and a rejected value keeps the window
        // open.
        if (dw_1->acceptText() == -1 || dw_meses->acceptText() == -1)
            return rt::Value(1);
        if (!wf_hay_cambios() && dw_meses->modifiedCount() == 0 && dw_meses->deletedCount() == 0)
            return rt::Value(0);
        // Answer 1 closes only if both lists were saved, answer 2 closes without saving, and any
        // other answer stays in the window.
        const int r =
            f_mensaje(QStringLiteral("Cambios sin guardar"),
                      QStringLiteral("¿Desea guardar los cambios antes de cerrar?"), 3, 5, 1);
        if (r == 1)
            return rt::Value(wf_salvar_listas() == 1 ? 0 : 1);
        if (r == 2 && transaccion())
            transaccion()->rollback(); // periods sent by a change of year go too
        return rt::Value(r == 2 ? 0 : 1);
    });

    dw_1->extend(QStringLiteral("constructor"), [this](const rt::Args&) {
        idw_anos = dw_1;
        const QString fondo = dw_1->describe(QStringLiteral("datawindow.color"));
        // The expression gives the withholding rate a white background when formato_retencion is
        // 'FIJO' and the list's own background otherwise. The value before the tab is the default
        // colour, and the tildes keep the inner quotes from ending the string.
        dw_1->modify(QStringLiteral("tasa_retencion_isr.background.color='0\t "
                                    "if(formato_retencion<>~'FIJO~',") +
                     fondo + QStringLiteral(",rgb(255,255,255) )'"));
        dw_1->modify(QStringLiteral("formato_retencion.background.color='%1'").arg(gl_color_columna));
        dw_meses->triggerEvent(QStringLiteral("constructor"));
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_recuperar"), [this](const rt::Args&) {
        dw_1->retrieve({rt::Value(gs_id_empresa)});
        // Posted, so the months are read after this event has finished and the year list has its
        // current row.
        dw_meses->postEvent(QStringLiteral("ue_recuperar"));
        return rt::Value();
    });
    dw_1->extend(QStringLiteral("clicked"), [this](const rt::Args& a) {
        const long fila = a.size() > 2 ? long(a[2].toLongLong()) : 0;
        if (fila > 0 && fila != dw_1->getRow())
            dw_1->setRow(fila);
        return rt::Value();
    });
    dw_1->extend(QStringLiteral("rowfocuschanged"), [this](const rt::Args&) {
        dw_meses->postEvent(QStringLiteral("ue_recuperar"));
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_salvar"),
             [this](const rt::Args&) { return rt::Value(wf_salvar_listas()); });
    dw_1->on(QStringLiteral("ue_insertar"), [this](const rt::Args&) {
        wf_crear_ano();
        return rt::Value();
    });

    dw_meses->on(QStringLiteral("constructor"), [this](const rt::Args&) {
        idw_meses = dw_meses;
        dw_meses->setTransObject(transaccion());
        dw_meses->modify(QStringLiteral("datawindow.color='%1'").arg(gl_color));
        return rt::Value();
    });
    dw_meses->on(QStringLiteral("ue_recuperar"), [this](const rt::Args&) {
        wf_recuperar_meses();
        return rt::Value();
    });
    dw_meses->on(QStringLiteral("clicked"), [this](const rt::Args& a) {
        const long fila = a.size() > 2 ? long(a[2].toLongLong()) : 0;
        if (fila > 0 && fila != dw_meses->getRow())
            dw_meses->setRow(fila);
        return rt::Value();
    });
    dw_meses->on(QStringLiteral("buttonclicked"), [this](const rt::Args& a) {
        // The row is the first argument in this event, whereas clicked and doubleclicked carry it
        // third. It is made current before wf_recontar, which works on the current row.
        const long fila = a.empty() ? 0 : long(a[0].toLongLong());
        if (fila <= 0 || dw_meses->eventObject().name.compare(QLatin1String("b_recalc"),
                                                             Qt::CaseInsensitive) != 0)
            return rt::Value();
        if (fila != dw_meses->getRow())
            dw_meses->setRow(fila);
        wf_recontar();
        return rt::Value();
    });
    dw_meses->on(QStringLiteral("doubleclicked"), [this](const rt::Args& a) {
        const long fila = a.size() > 2 ? long(a[2].toLongLong()) : 0;
        if (fila <= 0 || dw_meses->eventObject().name.compare(QLatin1String("correlativo"),
                                                             Qt::CaseInsensitive) != 0)
            return rt::Value();
        f_mensaje(QStringLiteral("id"), texto(dw_meses, fila, QStringLiteral("id_periodo_mensual")));
        return rt::Value();
    });
    dw_meses->on(QStringLiteral("key"), [this](const rt::Args& a) {
        if (f_es_ctrl_q(a))
            postEvent(QStringLiteral("ue_cerrar"));
        return rt::Value();
    });
}

void w_periodos_fiscales::wf_ajustar_ventana() {
    // The ancestor fits the window around tab_1; the two lists then share tabpage_1.
    w_mantenimiento::wf_dimensionar();
    wf_colocar_listas();
}

// Places the years at a fixed height and gives the months what remains of the page, with 5-pixel
// margins. Sizes are held at zero or more, so a page too small for both gives an empty area
// instead of a negative one.
void w_periodos_fiscales::wf_colocar_listas() {
    ib_ajustando = true;
    const int ancho = tabpage_1->width();
    const int alto_anos = rt::unitsToPixelsY(kAltoAnos);
    dw_1->widget()->setGeometry(5, 5, std::max(0, ancho - 10), alto_anos);
    const int y = 5 + alto_anos + 5;
    tab_detalle->setGeometry(5, y, std::max(0, ancho - 10),
                             std::max(0, tabpage_1->height() - y - 5));
    // Must follow the placement of tab_detalle, because the inner page takes its size from it.
    dw_meses->widget()->setGeometry(QRect(QPoint(5, 5), tabpage_meses->size() - QSize(10, 10)));
    ib_ajustando = false;
}

void w_periodos_fiscales::wf_recuperar_meses() {
    // Accepting the text first makes a half-typed cell count as a change. If the value is
    // rejected, the months stay as they are, even though the selected year may have moved on.
    if (dw_meses->acceptText() == -1)
        return;
    rt::Transaction* t = transaccion();
    if (dw_meses->modifiedCount() > 0 || dw_meses->deletedCount() > 0) {
        // The edits of the year shown so far go with the transaction; a write that fails is
        // undone and its rows stay here, flagged, for the save to try again.
        if (dw_meses->update(false, false) != 1) {
            if (t)
                t->rollback();
            return;
        }
        // Clears the flags so the same edits are not written twice. They are still uncommitted
        // here: a later save confirms them and a rollback drops them.
        dw_meses->resetUpdate();
    }
    const long fila = dw_1->getRow();
    if (fila <= 0) {
        dw_meses->reset();
    } else {
        dw_meses->retrieve({dw_1->store().getItemString(fila, QStringLiteral("id_periodo_anual"))});
    }
    wf_mostrar_boton_de_cierre();
}

// Reuses the toolbar's import button for adding period 13, with its own picture and tip. It runs
// at opening and again after each reload of the months.
void w_periodos_fiscales::wf_mostrar_boton_de_cierre() {
    uo_barra->uf_mostrar_importar();
    rt::PictureButton* boton = uo_barra->boton(QStringLiteral("pb_importar"));
    boton->setPictureName(QStringLiteral("controles\\dia13.svg"));
    boton->setTipText(QStringLiteral("Agregar el periodo de cierre (13)"));
}

void w_periodos_fiscales::wf_recontar() {
    if (f_mensaje(kAlerta,
                  QStringLiteral("Cambiar el correlativo puede generarle problemas. ¿Está seguro "
                                 "que desea recalcular el correlativo?"),
                  3, 4, 2) == 2)
        return;
    const long fila = dw_meses->getRow();
    if (fila <= 0)
        return;
    const QString id = texto(dw_meses, fila, QStringLiteral("id_periodo_mensual"));
    // The larger of the document count and the last sequence used wins, so the counter does not
    // fall behind a number already given. With 40 documents and last sequence 43 it becomes 43;
    // with 40 and 38 it becomes 40. A period without documents gets 0, and the sequence is not
    // read. The value stays in the row until the list is saved.
    const long long a = f_documentos_en_periodo(id);
    long long contador = 0;
    if (a != 0) {
        const long long b = f_ultima_secuencia_en_periodo(id);
        contador = b >= a ? b : a;
    }
    dw_meses->setItem(fila, QStringLiteral("sq_doctos_en_periodo"), rt::Value(contador));
}

// Both lists go to one save, with the years ahead of the months that refer to them.
int w_periodos_fiscales::wf_salvar_listas() {
    return wf_salvar_dw({dw_1, dw_meses});
}

// Removes the row from the list without marking it as deleted, so a later update sends no delete
// for it. A row number outside the list is ignored.
void w_periodos_fiscales::wf_descartar(rt::DataWindow* dw, long fila) {
    if (fila > 0 && fila <= dw->rowCount())
        dw->store().rowsDiscard(fila, fila, rt::DwBuffer::Primary);
}

// Gives the date of the period after number correlativo. From the first of a month, 35 days always
// land in the next one: 1 January 2025 reaches 5 February and becomes 1 February. After period 12
// it steps back a day: 1 December 2025 reaches 5 January 2026, then 1 January, then 31 December
// 2025, the closing date.
QDate w_periodos_fiscales::wf_fecha_siguiente(const QDate& fecha, int correlativo) {
    const QDate d = fecha.addDays(35);
    const QDate primero(d.year(), d.month(), 1);
    return correlativo >= 12 ? primero.addDays(-1) : primero;
}

// Returns the last day of month 12. From 1 December 2025, 40 days reach 10 January 2026, whose
// first day less one is 31 December 2025. The date must lie early in its month: from 31 December
// the result would be 31 January.
QDate w_periodos_fiscales::wf_fecha_de_cierre(const QDate& mes_12) {
    const QDate d = mes_12.addDays(40);
    return QDate(d.year(), d.month(), 1).addDays(-1);
}

void w_periodos_fiscales::wf_crear_ano() {
    rt::Transaction* t = transaccion();
    if (!t)
        return;
    if (dw_1->acceptText() == -1 || dw_meses->acceptText() == -1)
        return;
    // The key is drawn before the row exists because it enters as an initial value, and the same
    // key later links the monthly periods to the year.
    const QString llave = f_nueva_llave(t);
    if (llave.isEmpty()) {
        f_mensaje(kAlerta, QStringLiteral("No se pudo obtener una llave nueva:\r\n") +
                               t->sqlErrText());
        return;
    }
    dw_1->modify(inicial(QStringLiteral("id_periodo_Anual"), llave));

    int ano = 0;
    const long filas = dw_1->rowCount();
    if (filas > 0) {
        // The next year after the highest one the company has, whatever order the list shows.
        bool numero = false;
        rt::Value mayor;
        if (t->selectInto(QStringLiteral("select max(ano) from periodos_anuales "
                                         "where idf_empresa = ?"),
                          {rt::Value(gs_id_empresa)}, {&mayor}) != 0)
            mayor = rt::Value();
        // A highest year of 2025 gives 2026. If the query fails or yields no number, the search
        // starts at next calendar year and moves up past years already in the list.
        const int n = mayor.toString().trimmed().toInt(&numero);
        if (numero) {
            ano = n + 1;
        } else {
            ano = QDate::currentDate().year() + 1;
            while (dw_1->find(QStringLiteral("nombre_corto='%1'").arg(ano), 1, 99999) > 0)
                ++ano;
        }
    } else {
        rt::WindowPtr primero;
        // The dialog's answer comes back through this shared text. Clearing it first keeps an
        // older value from being taken as the answer when the dialog leaves none.
        rt::message().stringParm.clear();
        if (rt::open(primero, QStringLiteral("w_primer_ano"), this) != 1)
            return;
        bool numero = false;
        const QString respuesta = rt::message().stringParm.trimmed();
        ano = respuesta.toInt(&numero);
        if (respuesta.isEmpty() || !numero)
            return;
    }
    const QString y = QString::number(ano);
    dw_1->modify(inicial(QStringLiteral("nombre"), QStringLiteral("Año fiscal ") + y));
    dw_1->modify(inicial(QStringLiteral("nombre_corto"), y));
    dw_1->modify(inicial(QStringLiteral("ano_fiscal_legal"), y));
    // Padded to four digits, so 987 is stored as 0987.
    dw_1->modify(
        inicial(QStringLiteral("ano"), QStringLiteral("%1").arg(ano, 4, 10, QLatin1Char('0'))));
    if (f_mensaje(kAlerta,
                  QStringLiteral("Insertaré un nuevo registro para que pueda operar el año ") + y +
                      QStringLiteral(". ¿Es el año ") + y +
                      QStringLiteral(" el que pretende crear?"),
                  3, 4, 2) == 2)
        return;

    const long r = wf_insertar_fila();
    if (r <= 0)
        return;
    dw_1->setItem(r, QStringLiteral("nombre_corto"), rt::Value(y));
    dw_1->scrollToRow(r);

    // The year and its periods go in one commit: a failure leaves neither.
    auto deshacer = [&](const QString& motivo) {
        t->rollback();
        wf_descartar(dw_1, r);
        dw_meses->reset();
        if (!motivo.isEmpty())
            f_mensaje(kAlerta, QStringLiteral("No se creó el año ") + y + QStringLiteral(":\r\n") +
                                   motivo, 1, 0, 1);
        dw_meses->postEvent(QStringLiteral("ue_recuperar"));
    };
    // The year is written before its periods, which carry its key. Its flags stay set until the
    // commit has succeeded.
    if (dw_1->update(false, false) != 1) {
        deshacer(QString()); // the list's own database-error report has told the user
        return;
    }
    dw_meses->reset();
    // As an initial value, the year's key reaches every period inserted below without being set
    // row by row.
    dw_meses->modify(inicial(QStringLiteral("idf_periodo_anual"), llave));
    const int n = f_numero_de_periodos(gs_id_empresa);
    const int m = f_mes_inicial_del_ano_fiscal(gs_id_empresa);
    // With a fiscal year starting in July 2025, periods 1 to 12 run from 1 July 2025 to 1 June
    // 2026, and a thirteenth falls on 30 June 2026. Names use the year of each date, so periods 7
    // to 12 say 2026.
    QDate fecha(ano, m, 1);
    for (int i = 1; i <= n; ++i) {
        const QString corto =
            i <= 12 ? f_nombre_de_mes(fecha.month()) : QStringLiteral("Cierre");
        const QString nombre = corto + QStringLiteral(" de ") + QString::number(fecha.year());
        // Each period draws its own key. A failure halfway undoes the year and the periods already
        // inserted.
        const QString id = f_nueva_llave(t);
        if (id.isEmpty()) {
            deshacer(t->sqlErrText());
            return;
        }
        const long fila = dw_meses->insertRow(0);
        dw_meses->setItem(fila, QStringLiteral("id_periodo_mensual"), rt::Value(id));
        dw_meses->setItem(fila, QStringLiteral("secuencia"),
                          rt::Value(f_secuencia_inicial_del_mes(gs_id_empresa)));
        dw_meses->setItem(fila, QStringLiteral("correlativo"), rt::Value(i));
        dw_meses->setItem(fila, QStringLiteral("nombre_corto"), rt::Value(corto));
        dw_meses->setItem(fila, QStringLiteral("nombre"), rt::Value(nombre));
        dw_meses->setItem(fila, QStringLiteral("mes"), rt::Value(fecha));
        fecha = wf_fecha_siguiente(fecha, i);
    }
    if (dw_meses->update(false, false) != 1) {
        deshacer(QString());
        return;
    }
    if (!t->commit()) {
        deshacer(t->sqlErrText());
        return;
    }
    // Only now do the rows count as saved; clearing them before the commit would hide them from a
    // later save if it failed.
    dw_1->resetUpdate();
    dw_meses->resetUpdate();
}

int w_periodos_fiscales::wf_importar() {
    w_mantenimiento::wf_importar();
    wf_agregar_periodo_de_cierre();
    return 1;
}

// Adds the closing period to the selected year. It checks the list first, then locks month 12 and
// checks the database, and only then inserts, writes and commits. Row 12 of the list is taken as
// month 12, so the months must be shown in order.
void w_periodos_fiscales::wf_agregar_periodo_de_cierre() {
    const long r = dw_1->getRow();
    if (r <= 0)
        return;
    const rt::Value id_ano = dw_1->store().getItemString(r, QStringLiteral("id_periodo_anual"));
    const long meses = dw_meses->rowCount();
    // More than twelve rows means the closing period is already there, and nothing is said.
    if (meses > 12)
        return;
    if (meses < 12) {
        f_mensaje(kAlerta, QStringLiteral("El año necesita sus doce meses antes de agregarle el "
                                          "periodo de cierre"));
        return;
    }
    rt::Transaction* t = transaccion();
    if (!t)
        return;
    // Month 12's state and the later months' as the database holds them now, with month 12's
    // lock so that no close of it or of the month after runs meanwhile: the list may be old.
    const QString id_mes_12 = texto(dw_meses, 12, QStringLiteral("id_periodo_mensual"));
    const QString estado_12 = f_bloquear_periodo(id_mes_12);
    rt::Value cerrados_despues, trece;
    // The conditions run in order and stop at the first failure, so the counts are read only once
    // month 12 is locked; an empty state means the lock failed. The first count covers closed
    // months in later years of the same company, the second an existing period 13 in this year.
    const bool leidos =
        !estado_12.isEmpty() &&
        t->selectInto(QStringLiteral("select count(*) from periodos_mensuales pm "
                                     "join periodos_anuales pa on pa.id_periodo_anual = "
                                     "pm.idf_periodo_anual "
                                     "join periodos_anuales este on este.id_periodo_anual = ? "
                                     "where pa.idf_empresa = este.idf_empresa "
                                     "and pa.ano > este.ano and pm.periodo_abierto = 'N'"),
                      {id_ano}, {&cerrados_despues}) == 0 &&
        t->selectInto(QStringLiteral("select count(*) from periodos_mensuales "
                                     "where idf_periodo_anual = ? and correlativo = 13"),
                      {id_ano}, {&trece}) == 0;
    if (!leidos) {
        // The error text is copied before the rollback, which is another call on the same
        // transaction.
        const QString error = f_texto_del_error(t->sqlErrText());
        t->rollback();
        f_mensaje(kAlerta, QStringLiteral("No se pudo agregar el periodo de cierre:\r\n") + error);
        return;
    }
    if (trece.toLongLong() > 0) {
        t->rollback();
        f_mensaje(kAlerta, QStringLiteral("El año ya tiene su periodo de cierre (13); otra "
                                          "estación lo agregó."));
        dw_meses->postEvent(QStringLiteral("ue_recuperar"));
        return;
    }
    // Either obstacle ends the attempt. The rollback comes before the message, so the lock is not
    // held while the user reads it, and the posted reload brings the list up to date.
    if (estado_12 == QLatin1String("N") || cerrados_despues.toLongLong() > 0) {
        t->rollback();
        f_mensaje(kAlerta, estado_12 == QLatin1String("N")
                               ? QStringLiteral("No puedo agrega periodo 13 cuando el periodo 12 "
                                                "está cerrado")
                               : QStringLiteral("No puedo agregar el periodo 13: hay meses "
                                                "posteriores cerrados"));
        dw_meses->postEvent(QStringLiteral("ue_recuperar"));
        return;
    }
    const QDate mes_12 = dw_meses->store().getItemDate(12, QStringLiteral("mes")).toDate();
    const rt::Value corto = dw_meses->store().getItemString(12, QStringLiteral("nombre_corto"));
    // The closing date comes from month 12's: without it no key is drawn.
    if (!mes_12.isValid()) {
        f_mensaje(kAlerta, QStringLiteral("El periodo 12 no tiene fecha; no se puede fechar el "
                                          "periodo de cierre"));
        return;
    }
    const QString llave = f_nueva_llave(t);
    if (llave.isEmpty()) {
        f_mensaje(kAlerta, QStringLiteral("No se pudo agregar el periodo de cierre:\r\n") +
                               t->sqlErrText());
        return;
    }
    const long fila = dw_meses->insertRow(0);
    dw_meses->setItem(fila, QStringLiteral("id_periodo_mensual"), rt::Value(llave));
    // Set explicitly, since the column's initial value may still name the last year created in
    // this window.
    dw_meses->setItem(fila, QStringLiteral("idf_periodo_anual"), id_ano);
    dw_meses->setItem(fila, QStringLiteral("secuencia"), rt::Value(13));
    dw_meses->setItem(fila, QStringLiteral("correlativo"), rt::Value(13));
    dw_meses->setItem(fila, QStringLiteral("nombre_corto"), corto);
    dw_meses->setItem(fila, QStringLiteral("nombre"),
                      rt::Value(QStringLiteral("Cierre de ") + QString::number(mes_12.year())));
    dw_meses->setItem(fila, QStringLiteral("mes"), rt::Value(wf_fecha_de_cierre(mes_12)));
    if (dw_meses->update(false, false) != 1) {
        t->rollback();
        // Without this the unsaved row would stay in the list and be sent again by the next save.
        wf_descartar(dw_meses, fila);
        return;
    }
    // The row's flags are cleared only once the transaction is confirmed; otherwise the row is
    // taken out of the list.
    if (wf_confirmar(t) != 1) {
        wf_descartar(dw_meses, fila);
        return;
    }
    dw_meses->resetUpdate();
}

// The generic account types have one list in the books, the masters' one.
int w_periodos_fiscales::wf_agregar_tipo_de_cuenta(rt::DataStore& lista, const QString& id,
                                                   const QString& nombre, int clasificacion) {
    return tipos_de_cuenta_genericos::agregar(lista, id, nombre, clasificacion);
}

int w_periodos_fiscales::wf_cargar_tipos_de_cuenta(rt::DataStore& lista) {
    // Loads from the same module that wf_agregar_tipo_de_cuenta adds through, and passes its
    // result on unchanged.
    return tipos_de_cuenta_genericos::cargar(lista);
}
