/*
 * Declares the Operación menu, whose constructor creates the entries and stores their pointers in
 * public members, so other code can reach an entry without searching for it by name.
 */
#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// Operación: the daily entry points into the company's books.
class m_operacion : public rt::MenuItem {
public:
    explicit m_operacion(rt::MenuItem* padre);

    // Member names drop the accents that some item names keep, such as
    // `m_integracióndesaldosdeunacuenta`.
    rt::MenuItem* m_cambiardeempresa;
    rt::MenuItem* m_200507081947;
    rt::MenuItem* m_ingresodedocumentos;
    rt::MenuItem* m_ingresodenotasdecontabilidad;
    rt::MenuItem* m_integraciondesaldosdeunacuenta;
    rt::MenuItem* m_formularios;
    rt::MenuItem* m_conciliaciones;
    rt::MenuItem* m_notas;
    rt::MenuItem* m_2306171024;
    rt::MenuItem* m_calculadoradefacturasespeciales;
};
