#pragma once

#include "dialogs/w_seleccion_base.h"

// The stored documents of one document type of the company (the parameter is the type's key),
// newest first; the answer is the chosen document's key, "" for nothing.
class w_seleccion_de_documento : public w_seleccion_base {
public:
    w_seleccion_de_documento();

protected:
    // A chooser over other documents of the type (the templates) shares the retrieval.
    w_seleccion_de_documento(const QString& className, const QString& title,
                             const QString& dataObject);
    QList<rt::Value> argumentos(const QString& parametro) const override;
};
