#pragma once

#include "companion/ui/w_mantenimiento.h"

// The companies of the books: id (made at the save), name, legal name, NIT with its check
// digit, account format (also the mask of the account codes), currency and country. A new
// company gets the creating user's access row; a company with books, or the working one, is
// not deleted here. Only the companies the user holds an access row for are listed and saved.
class w_empresas : public w_mantenimiento {
public:
    w_empresas();

    // Checks every changed row, gives new rows their keys, writes companies and access rows in
    // one transaction; -1 when anything was refused or failed (nothing written).
    int wf_salvar() override;

private:
    // Whether the user holds an access row for the company (admin needs none), read now.
    bool wf_con_acceso(const QString& id_empresa);
    // The first refusal of the changed rows, empty when they can be written.
    QString wf_revisar_filas();
};
