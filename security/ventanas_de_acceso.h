#pragma once

#include <functional>

class QPushButton;

namespace rt {
class DataWindow;
class Window;
} // namespace rt

// Closed other than through its buttons (`*respondido` still false), the window answers "".
void f_responder_vacio_al_cerrar(rt::Window* ventana, const bool* respondido);

// Enter on the usuario column moves on with Tab; on any other column it focuses `aceptar` and
// posts `alAceptar`.
void f_enter_en_formulario_de_acceso(rt::Window* ventana, rt::DataWindow* dw, QPushButton* aceptar,
                                     std::function<void()> alAceptar);
