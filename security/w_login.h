#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The login: the profile's last user (or "admin") and the password; three checks at most. It
// closes with the user's name, or "" after a cancel or the third failed check.
class w_login : public rt::Window {
public:
    w_login();

    // Checks the pair typed; closes on success or on the third failure.
    void wf_aceptar();

    QLabel* st_perfil = nullptr;
    QLineEdit* sle_usuario = nullptr;
    QLineEdit* sle_password = nullptr;
    QPushButton* cb_aceptar = nullptr;
    QPushButton* cb_cancelar = nullptr;
    int ii_intentos = 0;
};
