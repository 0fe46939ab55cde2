#pragma once

#include <QString>

#include "companion/ui/w_mantenimiento.h"

// The NIT register of customers and suppliers, shared by every company. A NIT is stored as
// "body-check" in capitals with its mod-11 check digit ("K" for 10), or "CF" for the final
// consumer; a saved NIT cannot be edited, and one that documents use cannot be deleted.
class w_clientes_y_proveedores : public w_mantenimiento {
public:
    w_clientes_y_proveedores();

    // Validates all pending rows first; nothing is written when one is refused.
    int wf_salvar() override;

    // The NIT as the register keeps it ("1234567-8", "CF"), or a null text when the typed value
    // is no valid NIT (wrong check digit, letters in the body, nothing typed).
    static QString wf_normalizar_nit(const QString& texto);
    static bool wf_nit_valido(const QString& texto) { return !wf_normalizar_nit(texto).isNull(); }

private:
    // Why a NIT cannot go into row `fila` ("" when it can): invalid, repeated in the list or
    // already in the register.
    QString wf_problema_de_nit(const QString& nit, long fila);
};
