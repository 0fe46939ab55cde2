#include "companion/core/f_mensaje.h"

#include "runtime/ui/dialog_service.h"

int f_mensaje(const QString& titulo, const QString& texto) {
    return f_mensaje(titulo, texto, 0, 0, 1);
}

int f_mensaje(const QString& titulo, const QString& texto, int icono) {
    return f_mensaje(titulo, texto, icono, 0, 1);
}

int f_mensaje(const QString& titulo, const QString& texto, int icono, int botones,
              int boton_inicial) {
    rt::MessageBoxRequest r;
    r.title = titulo;
    r.text = texto;
    r.icon = icono >= 0 && icono <= 4 ? rt::Icon(icono) : rt::Icon::None;
    // The box closes only through an answer, so a set it cannot show becomes OK.
    switch (botones) {
    case 0:
    case 1:
    case 4:
    case 5:
        r.buttons = rt::Buttons(botones);
        break;
    default:
        r.buttons = rt::Buttons::OK;
        break;
    }
    r.defaultButton = boton_inicial;
    const int answer = rt::dialogs().messageBox(r);
    const int count = rt::buttonCount(r.buttons);
    // OK+Cancel numbers its Cancel 2 for the callers; the box answers 3 for it.
    if (r.buttons == rt::Buttons::OKCancel && answer == 3)
        return 2;
    return answer >= 1 && answer <= count ? answer : 1;
}
