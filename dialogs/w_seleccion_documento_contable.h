#pragma once

#include "dialogs/w_seleccion_base.h"

// The document picker: an accounting document of the company named by the parameter
// (gs_id_empresa); the answer is the document's key. The document window opens it with
// "period.type.key": the documents of that period and type, the cursor on the key's row.
class w_seleccion_documento_contable : public w_seleccion_base {
public:
    w_seleccion_documento_contable();

protected:
    QList<rt::Value> argumentos(const QString& parametro) const override;
    void antesDeRecuperar(const QString& parametro) override;
    long filaInicial(const QString& parametro) override;
};
