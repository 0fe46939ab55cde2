#pragma once

#include <QString>

#include "runtime/ui/window.h"

class QLabel;
class vo_botones;

namespace rt {
class DataWindow;
class Transaction;
} // namespace rt

// Opens and closes the company's monthly periods. Closing a month stores the balance of every
// account at its end (its movement totals, debit minus credit, plus the balances of the month
// before) with the month's debits and credits;
// reopening a month, by the administrator only, reopens every later one and deletes their
// balances. Each month is committed on its own: a month whose balances or state cannot be
// written is rolled back whole and the close stops there, so a closed month always has its
// balances and an open one has none. The close of a month takes its lock and the previous
// month's before it reads, so another station's save, close or reopening cannot slip between;
// every action reads the list again first, and typing a state in the list runs the action.
class w_proceso_abrir_cerrar_periodos : public rt::Window {
public:
    w_proceso_abrir_cerrar_periodos();

    // 0 no current row; -1 refused (not the administrator, No, database error); 1 done.
    int wf_abrir_periodo();
    // 0 no current row or No to the first question; -1 No to the earlier months or a month
    // that could not be closed; 1 done.
    int wf_cerrar_periodo();
    // The close of one month before its save: balances deleted and computed into dw_2, the
    // later months of the chosen month's year marked open. 1, or -1 on a database error.
    int wf_cerrar_mes(const QString& id_mes, const QString& id_mes_anterior);
    // dw_2 filled with the month's balances and debits and credits, read from its movement
    // totals after folding them into one row per account. 1, or -1 when a statement failed.
    int wf_calcular_saldos(const QString& id_mes, const QString& id_mes_anterior);

    QLabel* st_mensaje = nullptr;
    vo_botones* uo_1 = nullptr;
    rt::DataWindow* dw_2 = nullptr;
    rt::DataWindow* dw_1 = nullptr;
    int ii_topico_de_ayuda = 0;

private:
    rt::Transaction* transaccion() const;
    // Deletes the month's stored balances; false (text kept) on a database error.
    bool wf_borrar_saldos(const QString& id_mes);
    // Rolls back, shows the database's text and reads the list again as the database holds it.
    void wf_deshacer(const QString& titulo, const QString& texto);
    // Saves the list (and dw_2 when given) and commits; on failure wf_deshacer. 1 / -1.
    int wf_guardar(rt::DataWindow* saldos, const QString& titulo);
    void wf_recuperar(long fila);
    // Reads the list again and finds row `fila`'s month in it: true when its state is still
    // `visto`; otherwise says so (the list now shows what is committed).
    bool wf_estado_vigente(long fila, const QString& visto);

    QString is_error_bd;
};
