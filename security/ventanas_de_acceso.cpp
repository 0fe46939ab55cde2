/*
 * Installs two event handlers on access windows: one answers "" on an unanswered close, the other
 * makes Enter advance or accept.
 */
#include "security/ventanas_de_acceso.h"

#include <QPushButton>

#include "runtime/dw/datawindow.h"
#include "runtime/ui/control.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/window.h"

// The flag is read through the pointer at close time, so it must outlive the window's close event.
void f_responder_vacio_al_cerrar(rt::Window* ventana, const bool* respondido) {
    ventana->on(QStringLiteral("close"), [respondido](const rt::Args&) {
        if (!*respondido)
            rt::message().stringParm = QStringLiteral("");
        return rt::Value();
    });
}

void f_enter_en_formulario_de_acceso(rt::Window* ventana, rt::DataWindow* dw, QPushButton* aceptar,
                                     std::function<void()> alAceptar) {
    dw->on(QStringLiteral("key"), [ventana, dw, aceptar, alAceptar](const rt::Args& a) {
        const QString columna = dw->getColumnName();
        if (a.empty() || a[0].toInt() != rt::vk::Enter)
            return rt::Value(0);
        if (columna == QLatin1String("usuario")) {
            rt::send(dw, rt::msg::KeyDown, rt::vk::Tab, 0);
            return rt::Value(1);
        }
        aceptar->setFocus();
        // Posted, so the accept step runs after this key handler has returned.
        ventana->post(alAceptar);
        return rt::Value(1);
    });
}
