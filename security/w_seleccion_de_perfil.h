#pragma once

#include <QString>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

class QLabel;
class QPushButton;

namespace rt {
class DataWindow;
}

// The connection-profile chooser: opened with the path of the station's profile file, it lists
// the profiles of "Perfiles" / "Listado" and closes with the chosen key (its display name left
// in gs_nombre_perfil), or with "" when the user cancels. It only reads the file.
class w_seleccion_de_perfil : public rt::Window {
public:
    w_seleccion_de_perfil();

    // Appends the profiles listed in the file, in their order.
    void wf_listar_perfiles(const QString& archivo);
    // Posts the click of pb_aceptar.
    int wf_aceptar();
    // The click of pb_aceptar: takes the current row, if there is one.
    void wf_clic_aceptar();

    QLabel* st_1 = nullptr;
    QPushButton* pb_cancelar = nullptr;
    QPushButton* pb_aceptar = nullptr;
    rt::DataWindow* dw_1 = nullptr;
    QLabel* p_1 = nullptr;

private:
    void responder(const QString& respuesta);
    bool ib_respondido = false;
};
