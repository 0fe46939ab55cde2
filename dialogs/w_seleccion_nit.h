#pragma once

#include "dialogs/w_seleccion_base.h"

// The NIT picker: a customer's or supplier's NIT from the register of NITs.
class w_seleccion_nit : public w_seleccion_base {
public:
    w_seleccion_nit();

protected:
    QList<rt::Value> argumentos(const QString& parametro) const override;
};
