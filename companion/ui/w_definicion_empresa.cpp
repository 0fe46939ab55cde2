/*
 * Shows the single row of the working company for editing and writes it back. The open event binds
 * the transaction, fills the currency list and then loads the row. The save button and the closing
 * question both go through wf_guardar, which checks the row, commits it and then tells the frame
 * to refresh.
 */
#include "companion/ui/w_definicion_empresa.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/mdi_frame.h"
#include "runtime/ui/units.h"

namespace {
const QString kTitulo = QStringLiteral("Definición de la empresa");

QString texto(const rt::Value& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}
} // namespace

w_definicion_empresa::w_definicion_empresa() : rt::Window(rt::WindowType::Popup) {
    setClassName(QStringLiteral("w_definicion_empresa"));
    setTitle(kTitulo);
    auto* layout = new QVBoxLayout(widget());
    dw_1 = new rt::DataWindow(widget());
    dw_1->setDataObject(QStringLiteral("d_w_definicion_empresa"));
    layout->addWidget(dw_1->widget());
    auto* botones = new QHBoxLayout;
    cb_guardar = new QPushButton(QStringLiteral("&Guardar"), widget());
    cb_cerrar = new QPushButton(QStringLiteral("&Cerrar"), widget());
    botones->addStretch();
    botones->addWidget(cb_guardar);
    botones->addWidget(cb_cerrar);
    layout->addLayout(botones);
    widget()->resize(rt::unitsToPixelsX(2200), rt::unitsToPixelsY(900));

    // Qt drops the connection when widget(), the context object, is destroyed.
    QObject::connect(cb_guardar, &QPushButton::clicked, widget(),
                     [this] { rt::runScript([this] { wf_guardar(); }); });
    QObject::connect(cb_cerrar, &QPushButton::clicked, widget(),
                     [this] { rt::runScript([this] { rt::close(this); }); });

    on(QStringLiteral("open"), [this](const rt::Args&) {
        rt::Transaction* t = f_transaccion_principal();
        dw_1->setTransObject(t);
        // The currency list is a child that needs its own transaction and company argument.
        if (rt::DataStore* monedas = dw_1->getChild(QStringLiteral("idf_moneda"))) {
            monedas->setTransObject(t);
            monedas->retrieve({rt::Value(gs_id_empresa)});
        }
        // Below 1 covers both a company that is not found and a failed retrieve.
        if (gs_id_empresa.isEmpty() || dw_1->retrieve({rt::Value(gs_id_empresa)}) < 1) {
            f_mensaje(kTitulo, QStringLiteral("No hay una empresa de trabajo que definir"));
            rt::close(this);
            return rt::Value();
        }
        dw_1->setRow(1);
        dw_1->setColumn(QStringLiteral("idf_moneda"));
        dw_1->setFocus();
        return rt::Value();
    });
    on(QStringLiteral("closequery"), [this](const rt::Args&) {
        // Moves text still being typed into the row; otherwise modifiedCount() would miss it.
        dw_1->acceptText();
        if (dw_1->modifiedCount() == 0)
            return rt::Value(0);
        const int r = f_mensaje(
            kTitulo, QStringLiteral("¿Desea guardar los cambios de la empresa?"), 3, 5, 1);
        if (r == 2)
            return rt::Value(0);
        // Any other answer, or a save that was refused, falls through to 1 and the window stays
        // open with its changes.
        if (r == 1 && wf_guardar() == 1)
            return rt::Value(0);
        return rt::Value(1);
    });
}

int w_definicion_empresa::wf_guardar() {
    if (dw_1->acceptText() != 1)
        return -1;
    // Nothing to write counts as success, so neither the checks nor the database are reached.
    if (dw_1->rowCount() < 1 || dw_1->modifiedCount() == 0)
        return 1;
    // The first missing field is the one reported. A field holding only spaces counts as missing
    // because texto() trims it.
    const char* falta = nullptr;
    if (texto(dw_1->getItem(1, QStringLiteral("nombre"))).isEmpty())
        falta = "Escriba el nombre de la empresa";
    else if (texto(dw_1->getItem(1, QStringLiteral("nit"))).isEmpty())
        falta = "Escriba el NIT de la empresa";
    else if (texto(dw_1->getItem(1, QStringLiteral("idf_moneda"))).isEmpty())
        falta = "Escoja la moneda de la empresa";
    if (falta) {
        f_mensaje(kTitulo, QString::fromUtf8(falta));
        return -1;
    }
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return -1;
    // The flags stay until the commit went through, so a refused save can be tried again.
    // A refused update undoes itself and has shown the database's text.
    if (dw_1->update(true, false) != 1)
        return -1;
    if (!t->commit()) {
        // The text is copied before the rollback, which works on the same transaction object and
        // may replace it.
        const QString error = t->sqlErrText();
        t->rollback();
        f_mensaje(kTitulo, QStringLiteral("No se pudo guardar la empresa:\r\n") + error);
        return -1;
    }
    // Clears the change flags, so closing after a save does not ask again.
    dw_1->resetUpdate();
    // The company globals (its currency among them) follow the saved row.
    if (gw_frame)
        gw_frame->triggerEvent(QStringLiteral("ue_refrescar_empresa"));
    return 1;
}
