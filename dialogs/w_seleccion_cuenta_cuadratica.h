/*
 * Declares a picker that replaces the base's retrieval arguments with its own.
 */
#pragma once

#include "dialogs/w_seleccion_base.h"

// The cash-flow account picker.
class w_seleccion_cuenta_cuadratica : public w_seleccion_base {
public:
    w_seleccion_cuenta_cuadratica();

protected:
    QList<rt::Value> argumentos(const QString& parametro) const override;
};
