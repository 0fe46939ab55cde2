#pragma once

#include <QString>

#include "runtime/ui/window.h"

class vo_botones;

namespace rt {
class DataWindow;
}

// Moves the journal lines of one open period from one account to another: the period and the
// source account are chosen, the lines listed, the destination asked and written into every
// listed line, and a separate save stores them. After a save the choice starts again.
class w_proceso_cambiar_cuenta_detalles : public rt::Window {
public:
    w_proceso_cambiar_cuenta_detalles();

    void wf_recuperar();
    // 1 changed; 0 nothing chosen; -1 the code names no account of the company, or a summary
    // account.
    int wf_cambiar();
    // 1 saved and committed; 0 not confirmed; -1 failed (rolled back, changes kept).
    int wf_salvar();

    rt::DataWindow* dw_2 = nullptr;
    vo_botones* uo_1 = nullptr;
    rt::DataWindow* dw_1 = nullptr;
    QString is_id_periodo_mensual;
    int ii_tema_ayuda = 0;

private:
    QString is_error_bd;
};
