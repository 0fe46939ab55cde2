#pragma once

#include "runtime/ui/object.h"

// Options of a spreadsheet export, in their declared order; the reports switch on the 1st and
// the 5th to the 8th.
class n_exportador_excel : public rt::Object {
public:
    n_exportador_excel();

    bool ib_encabezados = false;        // 1: a heading line with the column titles
    bool ib_colores = false;            // 2
    bool ib_autofiltro = false;         // 3
    bool ib_congelar = false;           // 4
    bool ib_numeros_como_numeros = false; // 5
    bool ib_fechas_como_fechas = false; // 6
    bool ib_campos_calculados = false;  // 7
    bool ib_ajustar_columnas = false;   // 8
};
