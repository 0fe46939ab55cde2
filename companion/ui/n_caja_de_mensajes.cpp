#include "companion/ui/n_caja_de_mensajes.h"

#include "runtime/ui/class_registry.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"
#include "shell/str_parametros_mb.h"

int n_caja_de_mensajes::messageBox(const rt::MessageBoxRequest& request) {
    const bool ampliada =
        request.text.size() > kLargoAmpliado || request.text.count(QLatin1Char('\n')) > 8;
    const QString clase = ampliada ? QStringLiteral("w_mb_ampliada") : QStringLiteral("w_mb_padre");
    if (!rt::ClassRegistry::contains(clase))
        return rt::QtDialogService::messageBox(request);
    str_parametros_mb p;
    p.titulo = request.title;
    p.mensaje = request.text;
    p.icono = short(request.icon);
    p.botones = short(request.buttons);
    p.boton_inicial = short(request.defaultButton);
    rt::WindowPtr caja;
    // Keep what the caller had in the message object: the box answers through it.
    const rt::Message guardado = rt::message();
    rt::message().stringParm = QStringLiteral("");
    rt::openWithParm(caja, rt::PowerObject(p), clase);
    const QString respuesta = rt::message().stringParm;
    rt::message() = guardado;
    int n = respuesta.toInt();
    // The box numbers Cancel of OK+Cancel 3; the dialog service numbers buttons in order.
    if (request.buttons == rt::Buttons::OKCancel && n == 3)
        n = 2;
    if (n >= 1 && n <= rt::buttonCount(request.buttons))
        return n;
    // No answer (a box that did not open, an answer outside its buttons) is the box's way
    // out: its last button (No, Cancelar), never "Sí".
    return rt::buttonCount(request.buttons);
}
