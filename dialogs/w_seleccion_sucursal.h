#pragma once

#include "dialogs/w_seleccion_base.h"

// The branch picker: a branch code of the company.
class w_seleccion_sucursal : public w_seleccion_base {
public:
    w_seleccion_sucursal();

protected:
    QList<rt::Value> argumentos(const QString& parametro) const override;
};
