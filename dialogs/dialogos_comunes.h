#pragma once

#include <functional>

#include <QString>

class QPushButton;
class QVBoxLayout;

namespace rt {
class DataWindow;
class Window;
} // namespace rt

// Choices b_1..b_4 (buttons) and t_1..t_4 (their texts) of `dw`: a click on one hands its
// number ("1".."4") to `elegir`.
void f_conectar_opciones_numeradas(rt::DataWindow* dw, std::function<void(const QString&)> elegir);

// The Aceptar (default) and Cancelar buttons at the right of a row added to `layout`.
void f_botones_aceptar_cancelar(rt::Window* ventana, QVBoxLayout* layout, QPushButton*& aceptar,
                                QPushButton*& cancelar, std::function<void()> alAceptar,
                                std::function<void()> alCancelar);

// A list a user picks from: a double click on a row or Enter calls `alElegir`, Esc calls
// `alSalir`.
void f_elegir_de_la_lista(rt::DataWindow* dw, std::function<void()> alElegir,
                          std::function<void()> alSalir);
