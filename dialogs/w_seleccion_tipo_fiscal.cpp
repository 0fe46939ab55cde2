/*
 * Offers a list of options given by the caller and answers the code that belongs to the chosen
 * one. Open fills the rows and keeps the codes, wf_aceptar picks the code, and the close event
 * publishes it, so every way of closing passes through the same answer.
 */
#include "dialogs/w_seleccion_tipo_fiscal.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/dialogos_comunes.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/message.h"
#include "shell/structdef_parametros_listado.h"

w_seleccion_tipo_fiscal::w_seleccion_tipo_fiscal() : rt::Window(rt::WindowType::Response) {
    setClassName(QStringLiteral("w_seleccion_tipo_fiscal"));
    QWidget* surface = widget();
    auto* layout = new QVBoxLayout(surface);
    dw_1 = new rt::DataWindow(surface);
    dw_1->setDataObject(QStringLiteral("d_w_seleccion_de_listado_opciones"));
    layout->addWidget(dw_1->widget());
    f_botones_aceptar_cancelar(
        this, layout, cb_aceptar, cb_cancelar, [this] { wf_aceptar(); },
        [this] { rt::close(this); });
    surface->resize(640, 420);

    f_elegir_de_la_lista(dw_1, [this] { wf_aceptar(); }, [this] { rt::close(this); });
    on(QStringLiteral("open"), [this](const rt::Args&) {
        structdef_parametros_listado parm;
        if (auto* p = rt::message().powerObjectParm.as<structdef_parametros_listado>())
            parm = *p;
        setTitle(parm.titulo);
        // Codes and options pair up by position: row 2 answers is_codigos.at(1).
        is_codigos = parm.valores_opciones;
        for (const QString& opcion : parm.opciones)
            dw_1->setItem(dw_1->insertRow(0), QStringLiteral("opcion"), rt::Value(opcion));
        // A starting row outside the list is ignored.
        if (parm.fila_inicial > 0 && parm.fila_inicial <= dw_1->rowCount())
            dw_1->setRow(parm.fila_inicial);
        dw_1->setFocus();
        return rt::Value();
    });
    on(QStringLiteral("close"), [this](const rt::Args&) {
        // is_respuesta is still empty unless wf_aceptar found a code, so cancelling answers
        // "(NULL)".
        rt::message().stringParm = is_respuesta.isEmpty() ? QStringLiteral("(NULL)") : is_respuesta;
        return rt::Value();
    });
}

void w_seleccion_tipo_fiscal::wf_aceptar() {
    const long fila = dw_1->getRow();
    if (fila >= 1 && fila <= is_codigos.size())
        is_respuesta = is_codigos.at(fila - 1);
    rt::close(this);
}
