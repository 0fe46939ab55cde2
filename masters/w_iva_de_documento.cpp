/*
 * Edits the tax split of one document in a private single-row data window and copies it back only
 * on acceptance. The open event takes the header, the form of IVA and the period from the message
 * object and passes them to wf_cargar. Typing gallons, choosing a special tax or using the
 * shortcut keys then changes that row, mostly through events of dw_1. wf_aceptar refuses an
 * incomplete split, otherwise writes the header's row and closes; both ways of leaving report
 * their result through the message object.
 */
#include "masters/w_iva_de_documento.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/nombres_y_tasas.h"
#include "masters/m_impuestos_especiales.h"
#include "runtime/core/decimal.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/message.h"
#include "runtime/ui/units.h"
#include "shell/structdef_parametros_iva.h"

// wf_cargar and wf_aceptar both walk this list, so a column added here travels in both directions.
// The first column is text and the rest are read as decimals.
const QStringList w_iva_de_documento::is_columnas = {
    QStringLiteral("importacion_o_exportacion"),
    QStringLiteral("valor"),
    QStringLiteral("bienes"),
    QStringLiteral("servicios"),
    QStringLiteral("importaciones"),
    QStringLiteral("exportaciones"),
    QStringLiteral("combustibles"),
    QStringLiteral("otros_impuestos"),
    QStringLiteral("galoness"),
    QStringLiteral("galonesr"),
    QStringLiteral("galonesd"),
    QStringLiteral("galoneso"),
    QStringLiteral("idps"),
    QStringLiteral("idpr"),
    QStringLiteral("idpd"),
    QStringLiteral("idpo"),
};

// Kept as text so that each rate is parsed into an exact decimal instead of passing through binary
// floating point.
const char* const w_iva_de_documento::kTasasIdp[4] = {"4.70", "4.60", "1.30", "0.50"};

namespace {

// Gallons and rates are paired by position, and kTasasIdp follows the same order.
const char* const kGalones[4] = {"galoness", "galonesr", "galonesd", "galoneso"};
const char* const kTasas[4] = {"idps", "idpr", "idpd", "idpo"};
const QString kDireccion = QStringLiteral("importacion_o_exportacion");

// Only for literals known to be valid numbers: the result of the parse is dereferenced without a
// test.
rt::Decimal dec(const char* texto) {
    return *rt::Decimal::parse(QString::fromLatin1(texto));
}

// The unassigned part of the total left after rounding: below a cent is nothing left.
bool quedaPendiente(const rt::Value& pendiente) {
    // The absolute value makes an excess count as well as a shortage: 0.004 passes, while 0.01 and
    // -0.01 are both still pending. Null counts as pending because the remainder is unknown.
    return pendiente.isNull() || pendiente.toDecimal().abs() >= dec("0.01");
}

} // namespace

w_iva_de_documento::w_iva_de_documento() : rt::Window(rt::WindowType::Response) {
    setClassName(QStringLiteral("w_iva_de_documento"));
    setTitle(QStringLiteral("Distribución del IVA del documento"));
    QWidget* w = widget();
    auto* layout = new QVBoxLayout(w);
    pb_cerrar = new QPushButton(QStringLiteral("&Cancelar"), w);
    pb_cerrar->setObjectName(QStringLiteral("pb_cerrar"));
    pb_ok = new QPushButton(QStringLiteral("&Aceptar"), w);
    pb_ok->setObjectName(QStringLiteral("pb_ok"));
    pb_ok->setDefault(true);
    dw_1 = new rt::DataWindow(w);
    dw_1->widget()->setObjectName(QStringLiteral("dw_1"));
    dw_1->setDataObject(QStringLiteral("d_w_iva_de_documento"));
    dw_1->setEnterMovesLikeTab(true);
    layout->addWidget(dw_1->widget(), 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(pb_ok);
    botones->addWidget(pb_cerrar);
    layout->addLayout(botones);
    w->resize(rt::unitsToPixelsX(2700), rt::unitsToPixelsY(1400));
    QWidget::setTabOrder(dw_1->widget(), pb_ok);
    QWidget::setTabOrder(pb_ok, pb_cerrar);

    // The split's only row.
    dw_1->insertRow(0);
    // The row has to exist before wf_cargar runs, as all its values go into row 1.
    dw_1->setRow(1);

    QObject::connect(pb_cerrar, &QPushButton::clicked, w,
                     [this] { rt::runScript([this] { wf_cancelar(); }); });
    QObject::connect(pb_ok, &QPushButton::clicked, w,
                     [this] { rt::runScript([this] { wf_aceptar(); }); });

    on(QStringLiteral("open"), [this](const rt::Args&) {
        const auto* p = rt::message().powerObjectParm.as<structdef_parametros_iva>();
        // Without a parameter of this type the window still opens, with its row left unfilled.
        if (p)
            wf_cargar(p->dw_documento, rt::Value(int(p->forma_iva)), p->periodo);
        dw_1->setColumn(QStringLiteral("bienes"));
        dw_1->setFocus();
        return rt::Value();
    });
    // Closed by the title bar or Escape: nothing accepted.
    on(QStringLiteral("close"), [this](const rt::Args&) {
        // wf_aceptar raises the flag before closing, so this handler leaves its "1" in place and
        // clears the answer only for the other ways out.
        if (!ib_aceptado)
            rt::message().stringParm = QStringLiteral("");
        return rt::Value();
    });

    // The recalculation is posted, not triggered, because the typed gallons enter the row only
    // after this event has returned 0. Run at once, idp_total would still be computed from the old
    // amount.
    dw_1->on(QStringLiteral("itemchanged"), [this](const rt::Args& a) {
        const QString columna = a.size() > 1 ? a[1].toString() : QString();
        for (const char* g : kGalones)
            if (columna.compare(QLatin1String(g), Qt::CaseInsensitive) == 0)
                dw_1->postEvent(QStringLiteral("ue_idp_recalcular"));
        return rt::Value(0);
    });
    dw_1->on(QStringLiteral("ue_idp_recalcular"), [this](const rt::Args&) {
        // Fuel tax and special tax share this column, so changing any gallons replaces a special
        // tax calculated earlier.
        dw_1->setItem(1, QStringLiteral("otros_impuestos"),
                      dw_1->getItem(1, QStringLiteral("idp_total")));
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_calcular_impuestos"), [this](const rt::Args&) {
        wf_calcular_impuesto(rt::message().stringParm);
        return rt::Value();
    });
    dw_1->on(QStringLiteral("buttonclicked"), [this](const rt::Args& a) {
        // The third argument is the name of the button pressed.
        if (a.size() > 2 && a[2].toString() == QLatin1String("b_impuestos"))
            dw_1->triggerEvent(QStringLiteral("ue_menu_impuestos"));
        return rt::Value();
    });
    dw_1->on(QStringLiteral("ue_menu_impuestos"), [this](const rt::Args&) {
        // The menu can be a local object because it is needed only while popMenu runs; a chosen
        // item comes back to dw_1 as ue_calcular_impuestos.
        m_impuestos_especiales menu;
        menu.mf_asignar_dw(dw_1);
        menu.setParentWindow(this);
        menu.popMenu(pointerX(), pointerY());
        return rt::Value();
    });

    dw_1->on(QStringLiteral("key"), [this](const rt::Args& a) {
        const int tecla = a.empty() ? 0 : a[0].toInt();
        const int banderas = a.size() > 1 ? a[1].toInt() : 0;
        const QString columna = dw_1->getColumnName();
        // Virtual key codes of the function keys are consecutive, so F1 + 4 is F5. In the
        // other-taxes column it applies the INGUAT tax without opening the menu.
        if (tecla == rt::vk::F1 + 4) {
            if (columna == QLatin1String("otros_impuestos")) {
                rt::message().stringParm = QStringLiteral("inguat");
                dw_1->triggerEvent(QStringLiteral("ue_calcular_impuestos"));
            }
            return rt::Value(0);
        }
        // Enter moves on like Tab (the list does it itself).
        if (tecla == rt::vk::Enter)
            return rt::Value(0);
        int respuesta = 0;
        if (tecla == rt::vk::Divide) {
            // Posted so that the key event finishes before acceptance can close the window. The
            // answer 1 keeps the slash out of the edit.
            post([this] { wf_aceptar(); });
            respuesta = 1;
        }
        if (tecla == rt::vk::Multiply) {
            respuesta = 1;
            if (columna == QLatin1String("bienes") || columna == QLatin1String("servicios") ||
                columna == QLatin1String("importaciones") ||
                columna == QLatin1String("combustibles")) {
                const rt::Value pendiente = dw_1->getItem(1, QStringLiteral("compute_pendiente"));
                // Puts the whole remainder into the current column, in place of what it held: with
                // 25.00 pending, the asterisk in servicios leaves 25.00 there. A null, negative or
                // below-a-cent remainder changes nothing, though the key is still consumed.
                if (!pendiente.isNull() && pendiente.toDecimal() >= dec("0.01"))
                    dw_1->setItem(dw_1->getRow(), columna, pendiente);
            }
        }
        // Ctrl alone with E or P: the document's trade direction.
        if (tecla == 'E' && banderas == 2) {
            dw_1->setItem(1, kDireccion, rt::Value(QStringLiteral("E")));
            respuesta = 1;
        }
        if (tecla == 'P' && banderas == 2) {
            dw_1->setItem(1, kDireccion, rt::Value(QStringLiteral("P")));
            respuesta = 1;
        }
        return rt::Value(respuesta);
    });
}

void w_iva_de_documento::wf_cargar(rt::DataWindow* encabezado, const rt::Value& forma,
                                   const QString& periodo) {
    // Kept for wf_aceptar, which writes back to this same data window; the period is kept for
    // looking up the IVA rate.
    idw_encabezado = encabezado;
    is_periodo_de_trabajo = periodo;
    if (encabezado) {
        const long fila = encabezado->getRow();
        for (const QString& c : is_columnas) {
            if (c == kDireccion)
                dw_1->setItem(1, c, encabezado->store().getItemString(fila, c));
            else
                dw_1->setItem(1, c, encabezado->store().getItemDecimal(fila, c));
        }
    }
    dw_1->setItem(1, QStringLiteral("forma_del_iva"), forma);

    const rt::Value exportaciones = dw_1->getItem(1, QStringLiteral("exportaciones"));
    const rt::Decimal exp = exportaciones.isNull() ? rt::Decimal() : exportaciones.toDecimal();
    // With no export amount the direction follows the sign of forma: -1 gives "E", while 1, 0 or
    // null gives "P". With exports of 250.00 the direction copied from the header stays.
    if (exp.abs() < dec("0.01")) {
        const bool salida = !forma.isNull() && forma.toLongLong() < 0;
        dw_1->setItem(1, kDireccion, rt::Value(salida ? QStringLiteral("E") : QStringLiteral("P")));
    }

    // A company without a country is treated as Guatemalan.
    const QString pais = gs_pais_empresa.isNull() ? QStringLiteral("GT") : gs_pais_empresa;
    const bool guatemala = pais == QLatin1String("GT");
    if (!guatemala) {
        // Outside Guatemala there is no fuel tax by the gallon.
        for (const char* g : kGalones)
            dw_1->modify(QString::fromLatin1(g) + QStringLiteral(".protect='1'"));
        // Painting the protected fields in the window's own background colour makes them look like
        // plain surface instead of places to type.
        const QString fondo = dw_1->describe(QStringLiteral("datawindow.color"));
        for (const char* g : kGalones)
            dw_1->modify(QString::fromLatin1(g) + QStringLiteral(".background.color=") + fondo);
    }
    // A null in a sum or product makes the whole result null, so missing gallons become zero.
    for (const char* g : kGalones)
        if (dw_1->getItem(1, QString::fromLatin1(g)).isNull())
            dw_1->setItem(1, QString::fromLatin1(g), rt::Value(rt::Decimal()));
    // Only missing rates get the default; a rate already copied from the header is kept. Outside
    // Guatemala the rates stay as they were copied.
    if (guatemala)
        for (int i = 0; i < 4; ++i)
            if (dw_1->getItem(1, QString::fromLatin1(kTasas[i])).isNull())
                dw_1->setItem(1, QString::fromLatin1(kTasas[i]), rt::Value(dec(kTasasIdp[i])));
}

// Works backwards from a total that already includes both taxes. With valor 122.00, IVA 12 and
// "inguat", the divisor is 1 + 0.10 + 0.12 = 1.22, the base 100.00 and the tax 10.00; servicios
// gets 112.00, the base with its IVA. An unknown code returns before touching the row.
void w_iva_de_documento::wf_calcular_impuesto(const QString& codigo) {
    rt::Decimal tasa;
    if (codigo == QLatin1String("inguat"))
        tasa = dec("0.10");
    else if (codigo == QLatin1String("timbre_de_prensa") || codigo == QLatin1String("tap"))
        tasa = dec("0.005");
    else
        return;
    const rt::Value valor = dw_1->getItem(1, QStringLiteral("valor"));
    const rt::Value iva = f_porcentaje_iva(is_periodo_de_trabajo);
    rt::Value impuesto;
    rt::Value servicios;
    if (!valor.isNull() && !iva.isNull()) {
        // The total holds the base, the tax and the IVA: base = total / (1 + tax + IVA).
        const auto porcentaje = iva.toDecimal().div(rt::Decimal(100));
        // Each decimal operation may yield no value, and an empty result is carried down the
        // chain, so a zero divisor or an overflow ends with both amounts null.
        const auto divisor = porcentaje ? rt::Decimal(1).add(tasa) : std::nullopt;
        const auto divisor_total = divisor ? divisor->add(*porcentaje) : std::nullopt;
        const auto base = divisor_total ? valor.toDecimal().div(*divisor_total) : std::nullopt;
        const auto monto = base ? base->round(2).mul(tasa) : std::nullopt;
        if (monto) {
            // The base is rounded before the tax is taken, and the tax again after. For valor
            // 100.00 at INGUAT the base is 81.97 and the tax 8.197, stored as 8.20. The services
            // come from subtraction, 91.80, so the two parts add up to the total exactly.
            const rt::Decimal t = monto->round(2);
            const auto resto = valor.toDecimal().sub(t);
            if (resto) {
                impuesto = rt::Value(t);
                servicios = rt::Value(*resto);
            }
        }
    }
    // Written even when null, so a failed calculation does not leave the amounts of an earlier one
    // standing.
    dw_1->setItem(1, QStringLiteral("otros_impuestos"), impuesto);
    dw_1->setItem(1, QStringLiteral("servicios"), servicios);
}

void w_iva_de_documento::wf_aceptar() {
    // Brings the last typed amount into the row before the remainder is checked; if the edit is
    // refused, the window stays open.
    if (dw_1->acceptText() == -1)
        return;
    // A total that is not fully split, or cannot be worked out (a null amount), is refused.
    if (quedaPendiente(dw_1->getItem(1, QStringLiteral("compute_pendiente")))) {
        f_mensaje(QStringLiteral("Error al ingresar datos"),
                  QStringLiteral("No puedo aceptar los datos porque aún queda pendiente un valor "
                                 "por asignar"),
                  0, 0, 1);
        return;
    }
    // The pointer turns null if the header is destroyed in the meantime. The row is asked for
    // again here, so the values go to the row that is current at acceptance.
    if (idw_encabezado) {
        const long fila = idw_encabezado->getRow();
        for (const QString& c : is_columnas) {
            if (c == kDireccion)
                idw_encabezado->setItem(fila, c, dw_1->store().getItemString(1, c));
            else
                idw_encabezado->setItem(fila, c, dw_1->store().getItemDecimal(1, c));
        }
        // Setting items from code raises no itemchanged, so the header is told once, after all
        // columns are written, and reacts when its queue is next processed.
        idw_encabezado->postEvent(QStringLiteral("itemchanged"));
    }
    // Has to come before the close, whose handler would otherwise blank the answer.
    ib_aceptado = true;
    rt::closeWithReturn(this, rt::Value(QStringLiteral("1")));
}

// Leaves the flag down and the header untouched; edits made here are lost with the window's own
// row.
void w_iva_de_documento::wf_cancelar() {
    rt::closeWithReturn(this, rt::Value(QStringLiteral("")));
}
