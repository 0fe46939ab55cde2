#pragma once

#include "runtime/ui/menu.h"

// The Reportes entries after "Libro Mayor": the inventory and notes books, the forms book in
// two layouts and the small-taxpayer books.
void f_llenar_libros_legales(rt::MenuItem* reportes);
// Choosing the whole-company small-taxpayer book: warns when the company has branches, then
// opens the book; a branch count that cannot be read opens nothing.
void f_abrir_pequeno_contribuyente();
