#pragma once

#include <QString>

#include "companion/ui/w_mantenimiento.h"

class QWidget;

// The notes ("apuntes") of the system on the first page and of the selected company on the
// second. The bar's insert and delete act on the list of the selected page; one save writes
// both lists in one transaction or neither.
class w_notas : public w_mantenimiento {
public:
    w_notas();

    bool wf_hay_cambios() const override;
    int wf_aceptar_edicion() override;

    QWidget* tabpage_2 = nullptr;
    rt::DataWindow* dw_2 = nullptr;
    int ii_pagina_seleccionada = 1;

private:
    void wf_insertar_1();
    void wf_insertar_2();
    void wf_borrar_nota(rt::DataWindow* dw);
    int wf_guardar();
    void wf_seleccionar_pagina(int pagina);
    // F4 and F11 belong to the first page's list only.
    void wf_teclas_de_la_pagina();

    QString is_error_de_base;
};
