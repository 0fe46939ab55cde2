#pragma once

#include "companion/ui/w_mantenimiento.h"

namespace rt {
class DataWindow;
}

// The users of the installation and, for the user of the current row, one row per company
// with that user's access row and right level. Ids are kept in lower case; "admin" cannot be
// deleted and has no company rows; "administrador" cannot be given. A new password is typed
// into dummy_pwd and stored only as its encoding, made at the save with the final id.
class w_usuarios : public w_mantenimiento {
public:
    w_usuarios();

    void wf_dimensionar() override;
    // Users first, then their company rows, in one transaction; -1 when anything failed (the
    // database's text was shown and both lists keep their changes).
    int wf_salvar() override;

    // Both lists: a right edited below is no less a change than a user edited above.
    bool wf_hay_cambios() const override;
    int wf_aceptar_edicion() override;

    rt::DataWindow* dw_derechos = nullptr;

private:
    // Who may change what, as the user at the screen: "" when allowed, else the reason. Only
    // "admin" touches admin's row and other users' passwords; admin stays active; levels change
    // only in companies where the user holds level 9.
    QString wf_cambio_de_usuario_no_permitido(long fila, const QString& columna,
                                              const QString& valor) const;
    QString wf_cambio_de_derecho_no_permitido(long fila) const;
    // The user whose companies dw_derechos shows.
    QString is_usuario_en_derechos;
    // Encodes the typed passwords of the rows into `password`; -1 (nothing written) when a hash
    // could not be made.
    int wf_codificar_claves();
};
