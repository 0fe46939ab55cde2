#pragma once

#include <QString>

#include "runtime/ui/window.h"

class vo_botones;

namespace rt {
class DataWindow;
}

// Gives the documents of one monthly period the numbers 1 .. n within their month, in the order
// the list shows (the user may sort it first), and sets the period's document counter to n.
// The numbers and the counter are written together in one commit, or not at all.
class w_proceso_renumerar_periodo_mensual : public rt::Window {
public:
    w_proceso_renumerar_periodo_mensual();

    // 1 renumbered and committed; 0 the user said no; -1 nothing stored (message shown).
    int wf_renumerar();
    void wf_recuperar();

    vo_botones* uo_1 = nullptr;
    rt::DataWindow* dw_1 = nullptr;
    QString is_id_periodo_mensual;
    int ii_tema_ayuda = 0;
};
