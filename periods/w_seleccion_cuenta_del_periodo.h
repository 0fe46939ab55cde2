#pragma once

#include "dialogs/w_seleccion_base.h"

// The accounts used by journal lines of one period. Opened with "A" followed by the period's
// key; answers the account's key, the form the lists of lines are retrieved with.
class w_seleccion_cuenta_del_periodo : public w_seleccion_base {
public:
    w_seleccion_cuenta_del_periodo();

protected:
    QList<rt::Value> argumentos(const QString& parametro) const override;
};
