#pragma once

#include "runtime/ui/window.h"

class QListWidget;
class QPushButton;

// Deletes every row of one company. Only "admin" or a user of right level "9" in that company
// may, after confirming twice; the rows go in one transaction, children first.
class w_eliminar_empresa : public rt::Window {
public:
    w_eliminar_empresa();

    int wf_cargar();
    // 1 deleted, 0 refused or not confirmed, -1 failure (the database's text shown).
    int wf_eliminar(const QString& id_empresa);
    QStringList ids() const { return ids_; }

    QListWidget* lb_empresas = nullptr;
    QPushButton* cb_eliminar = nullptr;
    QPushButton* cb_cerrar = nullptr;

private:
    QStringList ids_;
};
