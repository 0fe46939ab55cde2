/*
 * Shows a calendar under a caption and hands one date back as text. The open event splits the
 * parameter and sets the calendar; a button or the calendar's own event then ends in wf_aceptar or
 * wf_cancelar, which close the window with the answer.
 */
#include "dialogs/w_seleccion_fecha.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/u_ddcal.h"
#include "dialogs/dialogos_comunes.h"
#include "runtime/core/datetime.h"

w_seleccion_fecha::w_seleccion_fecha() : rt::Window(rt::WindowType::Response) {
    setClassName(QStringLiteral("w_seleccion_fecha"));
    setTitle(QStringLiteral("Selección de fecha"));
    QWidget* surface = widget();
    auto* layout = new QVBoxLayout(surface);
    st_titulo = new QLabel(surface);
    layout->addWidget(st_titulo);
    uo_fecha = new u_ddcal(this, surface);
    uo_fecha->setParent(this);
    layout->addWidget(uo_fecha->widget());
    layout->addStretch();
    f_botones_aceptar_cancelar(
        this, layout, cb_aceptar, cb_cancelar, [this] { wf_aceptar(); }, [this] { wf_cancelar(); });
    surface->resize(360, 320);

    // The calendar asks its holder to take the date (a double click or Enter on a day).
    on(QStringLiteral("ue_seleccionar"), [this](const rt::Args&) {
        wf_aceptar();
        return rt::Value();
    });
    // Moving to another day is acknowledged without closing the window.
    on(QStringLiteral("ue_cambio_fecha"), [](const rt::Args&) { return rt::Value(); });

    on(QStringLiteral("open"), [this](const rt::Args&) {
        const QString parm = rt::message().stringParm;
        // "Fecha final;15/03/2024" gives the caption "Fecha final" and 15 March; without a ";"
        // both parts stay empty, so the label reads "Fecha".
        const int sep = parm.indexOf(QLatin1Char(';'));
        is_titulo = sep >= 0 ? parm.left(sep) : QString();
        const auto dia = rt::parseDate(sep >= 0 ? parm.mid(sep + 1).trimmed() : QString());
        st_titulo->setText(is_titulo.isEmpty() ? QStringLiteral("Fecha") : is_titulo);
        if (!is_titulo.isEmpty())
            setTitle(is_titulo);
        // A missing date, or one in 1900 or earlier, starts the calendar on today.
        uo_fecha->uf_fijar_fecha(dia && dia->year() > 1900 ? *dia : rt::today());
        return rt::Value();
    });
}

QDate w_seleccion_fecha::fecha() const {
    return uo_fecha->uf_obtener_fecha();
}

void w_seleccion_fecha::wf_aceptar() {
    const QDate d = fecha();
    // An invalid date answers "", the same as cancelling.
    rt::closeWithReturn(this, rt::Value(d.isValid() ? rt::formatDate(d) : QStringLiteral("")));
}

void w_seleccion_fecha::wf_cancelar() {
    rt::closeWithReturn(this, rt::Value(QStringLiteral("")));
}
