#pragma once

#include "runtime/ui/menu.h"

// The sales block of the IVA submenu and its submenu of whole-company sales books, appended
// to `m_iva` after its purchase items.
void f_llenar_iva_ventas(rt::MenuItem* m_iva);

// The sales items that choose their book by the selected company's branches: the company's
// book for a company without branches, else the per-branch book. A count that cannot be read
// says so and opens nothing. The count is asked anew on every click.
void f_abrir_ventas_segun_sucursales(const QString& de_la_empresa, const QString& por_sucursal);
// The whole-company sales book of a company with branches; without branches it is the book of
// "IVA ventas" and a message says so.
void f_abrir_ventas_de_toda_la_empresa();
