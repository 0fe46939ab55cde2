#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

class QListWidget;
class QPushButton;

// The company chooser. Opened with "" it answers a company id, "" (keep the working company)
// or "(NULL!ID)" (no company); opened with "ESCAPE" it answers an id or "" when the user leaves.
// The user's last company (preference "EMPRESA") is offered first.
class w_seleccion_empresa : public rt::Window {
public:
    w_seleccion_empresa();

    // Loads the companies; -1 when the database refused (its text was shown).
    int wf_cargar();
    // Answers the company of that row (0-based) and closes.
    void wf_elegir(int fila);
    QStringList ids() const { return ids_; }

    QListWidget* lb_empresas = nullptr;
    QPushButton* cb_aceptar = nullptr;
    QPushButton* cb_sin_empresa = nullptr;
    QPushButton* cb_cancelar = nullptr;
    bool ib_escape = false;

private:
    QStringList ids_;
};
