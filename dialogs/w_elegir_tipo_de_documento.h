#pragma once

#include "dialogs/w_seleccion_base.h"

// The source of a document-type import: a type of any company, answered as the company's
// key, ten dollar signs and the type's key.
class w_elegir_tipo_de_documento : public w_seleccion_base {
public:
    w_elegir_tipo_de_documento();

protected:
    QList<rt::Value> argumentos(const QString& parametro) const override;
};
