/*
 * Declares the Procesos menu; the constructor fills the public pointers, separators included, in
 * the order in which they are declared.
 */
#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// Procesos: the processes that change documents in bulk.
class m_procesos : public rt::MenuItem {
public:
    explicit m_procesos(rt::MenuItem* padre);

    rt::MenuItem* m_renumerarlosdocumentosdeunperiodomensua;
    rt::MenuItem* m_cambiardetalles;
    rt::MenuItem* m_121227_1103;
    rt::MenuItem* m_importardocumentosnodisponible;
    rt::MenuItem* m_eliminardocumentosdeunaimportacioncsv;
    rt::MenuItem* m_2401192159;
    rt::MenuItem* m_importardocumentosdeotraempresaconlamismaestructura;
};
