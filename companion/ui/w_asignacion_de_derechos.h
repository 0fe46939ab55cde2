#pragma once

#include "companion/ui/w_mantenimiento.h"

// The right level of every user in every company, the level f_nivel_de_derecho reads. Only
// "admin" or a user with level "9" in the working company may change it; "admin" keeps its
// fixed level. Clearing a level leaves the user in the company with no level; deleting a row
// takes the user's access to that company away.
class w_asignacion_de_derechos : public w_mantenimiento {
public:
    w_asignacion_de_derechos();

    int wf_salvar() override;
    // The signed-in user may change rights (checked again at every change and at the save).
    static bool wf_puede_cambiar();
};
