#pragma once

namespace rt {
class Transaction;
}

// COMMIT whose outcome is examined: 1 committed; -1 rolled back after showing the database's
// text ("Error al guardar"), so a failed commit is never taken for a save.
int f_confirmar_transaccion(rt::Transaction* t);
