#pragma once

#include <QString>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

class QLabel;
class QPushButton;

namespace rt {
class DataWindow;
}

// The login under the chosen profile: the profile's last user (or "admin") and the password in
// a one-row form, three checks at most. It closes with the user's name (lower case,
// "administrador" read as "admin"), or with "" after a cancel or the third failed check.
class w_login : public rt::Window {
public:
    w_login();

    // Posts the click of pb_aceptar.
    int wf_aceptar();
    // The login check of the click of pb_aceptar.
    void wf_verificar();
    // A click on a button object of the form: the password toggle.
    void wf_boton_del_formulario(const QString& objeto);
    // A click on the logo: the login check, in a development run only.
    void wf_clic_logo();

    QPushButton* pb_cancelar = nullptr;
    QPushButton* pb_aceptar = nullptr;
    rt::DataWindow* dw_1 = nullptr;
    QLabel* p_1 = nullptr;
    int ii_intentos = 0;
    // A development run (the logo then acts as OK): set from TORVENPC_DESARROLLO.
    bool ib_desarrollo = false;

private:
    void responder(const QString& respuesta);
    bool ib_respondido = false;
};
