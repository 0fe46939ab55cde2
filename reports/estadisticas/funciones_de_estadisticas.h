#pragma once

#include "runtime/core/value.h"

class wr_reporte_definido;

// Window functions the statistics reports carry (their definitions name them in `funciones`);
// nothing of the statistics themselves calls them. Both work on the rows of the report's dw_1:
// `cuenta`, `nivel_de_la_cuenta`, `clasificacion`, `debe`, `haber`, `saldo_Anterior` and an
// account name column.

// Adds, level by level from the deepest up to the one below `nivel`, each account's debit,
// credit and opening balance into the account one level above, each on its own (never
// netted); a higher account the report lacks is appended with the name
// gs_nombre_cuenta_agregada in `nombre_de_cuenta`. Null amounts count as 0; a null level, or
// a format no deeper than it, adds nothing. Answers 1.
int wf_acumular_saldos(wr_reporte_definido& ventana, const rt::Value& nivel);

// Writes into `saldo_Anterior` each account's balance at the end of the period before
// `id_periodo` (read through the one reader of the books; null → 0), appending the accounts
// the report lacks with `cuenta` and `nombre_de_la_cuenta`, then sorts the report. The
// preceding period's id goes to the clipboard. -1 when the company has no periods or not that
// one; 1 otherwise, the company's first period included (nothing written).
int wf_saldos_anteriores(wr_reporte_definido& ventana, const rt::Value& id_periodo);
