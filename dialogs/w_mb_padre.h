#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"
#include "shell/str_parametros_mb.h"

class QLabel;
class QPushButton;

namespace rt {
class DataWindow;
}

// The program's message box: title, text coloured by the icon kind, the icon, and one to three
// answer buttons; it closes only through an answer, returning "1", "2" or "3".
class w_mb_padre : public rt::Window {
public:
    w_mb_padre();

    QPushButton* cb_ok = nullptr;
    QPushButton* cb_cancelar = nullptr;
    QPushButton* cb_no = nullptr;
    QPushButton* cb_si = nullptr;
    rt::DataWindow* dw_2 = nullptr;
    QLabel* p_question = nullptr;
    rt::DataWindow* dw_1 = nullptr;
    QLabel* p_exclamation = nullptr;
    QLabel* p_information = nullptr;
    QLabel* p_stopsign = nullptr;

    str_parametros_mb istr_parametros;
    bool ib_puede_cerrar = false;
    // The buttons of the three answer slots after the open (null when a slot is empty).
    QPushButton* slot(int n) const { return n >= 1 && n <= 3 ? slots_[n - 1] : nullptr; }
    QPushButton* defaultButton() const;

protected:
    // Layout units left below the button row when the window is sized from it.
    int margenInferior_ = 250;

private:
    void open_();
    // Wraps the text and grows the box with it, up to a share of the screen; then it scrolls.
    void ajustarAlTexto();
    void place(QWidget* w, int x, int y, int width, int height);
    QPushButton* answerButton(const char* name, const QString& text, const char* answer);
    QPushButton* slots_[3] = {nullptr, nullptr, nullptr};
};
