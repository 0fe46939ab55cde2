/*
 * Lists electronic-invoice records and returns the chosen one as a structure. On open the rows
 * come either from the store the caller passed, shared with the list, or from the list's own
 * retrieval for the company. Accepting copies the current row into str_registro_fel; cancelling
 * returns an empty one, so the caller tells them apart by aceptado.
 */
#include "dialogs/w_seleccion_registro_fel.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "companion/core/globals.h"
#include "dialogs/dialogos_comunes.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"

namespace {

// Null becomes "" and other text loses its outer spaces, so the text fields need no null check.
QString textoDe(const rt::Value& v) {
    return v.isNull() ? QStringLiteral("") : v.toString().trimmed();
}

// Null stays an empty optional, which keeps a missing amount distinct from a real zero.
std::optional<rt::Decimal> decimalDe(const rt::Value& v) {
    if (v.isNull())
        return std::nullopt;
    return v.toDecimal();
}

} // namespace

w_seleccion_registro_fel::w_seleccion_registro_fel() : rt::Window(rt::WindowType::Response) {
    setClassName(QStringLiteral("w_seleccion_registro_fel"));
    setTitle(QStringLiteral("Selección de factura electrónica"));
    QWidget* surface = widget();
    auto* layout = new QVBoxLayout(surface);
    dw_1 = new rt::DataWindow(surface);
    dw_1->setDataObject(QStringLiteral("ds_archivos_fel"));
    layout->addWidget(dw_1->widget());
    f_botones_aceptar_cancelar(
        this, layout, cb_aceptar, cb_cancelar, [this] { wf_aceptar(); }, [this] { wf_cancelar(); });
    surface->resize(1100, 480);

    f_elegir_de_la_lista(dw_1, [this] { wf_aceptar(); }, [this] { wf_cancelar(); });

    on(QStringLiteral("open"), [this](const rt::Args&) {
        if (auto* p = rt::message().powerObjectParm.as<str_parametros_seleccion_fel>())
            parametros_ = *p;
        // The window's own store is read again, so records entered since drop out.
        if (parametros_.ds_archivos_fel) {
            parametros_.ds_archivos_fel->setTransObject(f_transaccion_principal());
            parametros_.ds_archivos_fel->retrieve({rt::Value(gs_id_empresa)});
            // The list shows the caller's rows through sharing, so the caller's store has to
            // outlive this window's use of it.
            parametros_.ds_archivos_fel->shareData(&dw_1->store());
        } else {
            dw_1->setTransObject(f_transaccion_principal());
            dw_1->retrieve({rt::Value(gs_id_empresa)});
        }
        if (dw_1->rowCount() > 0)
            dw_1->setRow(1);
        dw_1->setFocus();
        return rt::Value();
    });
    on(QStringLiteral("close"), [this](const rt::Args&) {
        // Ends the sharing on closing, before the list goes away.
        dw_1->store().shareDataOff();
        return rt::Value();
    });
}

void w_seleccion_registro_fel::wf_aceptar() {
    str_registro_fel r;
    const long fila = dw_1->getRow();
    // Without a current row, as in an empty list, the answer keeps aceptado false, just like a
    // cancel.
    if (fila < 1 || fila > dw_1->rowCount()) {
        rt::closeWithReturn(this, rt::PowerObject(r));
        return;
    }
    const auto item = [&](const char* c) { return dw_1->getItem(fila, QString::fromLatin1(c)); };
    r.aceptado = true;
    r.fecha = item("fecha").isNull() ? QDate() : item("fecha").toDate();
    r.tipo_dte = textoDe(item("tipo_dte"));
    r.serie = textoDe(item("serie"));
    // A null number is returned as 0, unlike the amounts, which stay empty.
    r.numero = item("numero").isNull() ? 0 : item("numero").toLongLong();
    r.nit = textoDe(item("nit_emisor"));
    r.nombre = textoDe(item("nombre_emisor"));
    r.iva = decimalDe(item("iva"));
    r.monto = decimalDe(item("monto"));
    r.autorizacion = textoDe(item("autorizacion"));
    r.establecimiento = textoDe(item("establecimiento"));
    r.id_archivo_fel = textoDe(item("id_archivo_fel"));
    r.comentario = textoDe(item("comentario"));
    r.moneda = textoDe(item("idf_moneda"));
    r.tasa_de_cambio = decimalDe(item("tasa_de_cambio"));
    r.descripcion = textoDe(item("descripcion"));
    rt::closeWithReturn(this, rt::PowerObject(r));
}

void w_seleccion_registro_fel::wf_cancelar() {
    rt::closeWithReturn(this, rt::PowerObject(str_registro_fel()));
}
