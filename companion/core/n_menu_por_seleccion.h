#pragma once

#include <memory>

#include <QPointer>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"
#include "runtime/ui/object.h"

// The selection menu (Shift+F1): every choosable leaf of the frame menu in one popup, grouped
// by the "SMPREFIJO=" entry of its tag (by its top menu when it has none); items tagged
// "SMVISIBLE=N" are left out.
class n_menu_por_seleccion : public rt::Object {
public:
    n_menu_por_seleccion();
    ~n_menu_por_seleccion() override;

    int of_asignar_menu(rt::Menu* menu);
    int of_mostrar_menu();
    // The popup as it would be shown now (for the frame's tests).
    std::unique_ptr<rt::Menu> of_construir_menu() const;

private:
    QPointer<rt::Menu> menu_;
};

// The value of "NAME=" in a menu tag ("Empresa=S;SMPREFIJO=Reportes"), "" when absent.
QString f_valor_de_etiqueta(const QString& tag, const QString& nombre);
