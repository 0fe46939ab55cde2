#pragma once

#include "dialogs/w_seleccion_base.h"

// The second NIT picker: the register of NITs in NIT order, for a party known by number.
class w_seleccion_nit_alterna : public w_seleccion_base {
public:
    w_seleccion_nit_alterna();

protected:
    QList<rt::Value> argumentos(const QString& parametro) const override;
};
