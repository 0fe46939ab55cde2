#pragma once

#include "runtime/ui/window.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// The password of a connection profile: typed twice and kept in the profile file encrypted
// with this station's key, so the connection manager can attach without asking for it and a
// copy of the profile file alone reveals nothing.
class w_contrasena_de_perfil : public rt::Window {
public:
    w_contrasena_de_perfil();

    QComboBox* ddlb_perfil = nullptr;
    QLineEdit* sle_clave = nullptr;
    QLineEdit* sle_confirmacion = nullptr;
    QPushButton* cb_guardar = nullptr;
    QPushButton* cb_cerrar = nullptr;

    // 1 saved, 0 refused (told why), -1 failure (told).
    int wf_guardar();
};
