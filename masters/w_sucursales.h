#pragma once

#include "companion/ui/w_mantenimiento.h"

// The branches of the selected company. Each new row is keyed and given the company when it is
// inserted; a branch code is unique within the company, refused as it is typed and again before
// the save.
class w_sucursales : public w_mantenimiento {
public:
    w_sucursales();
    int wf_salvar() override;

    // The problem of the code typed for a row, "" when the company has no other branch with it.
    QString wf_revisar_codigo(long fila, const QString& codigo);
    // The company holds each establishment number once, and at most one branch without one
    // (the database's unique key): the first row that breaks it, with its problem; 0 and "".
    long wf_revisar_establecimientos(QString* problema);
};
