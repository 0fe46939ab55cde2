#pragma once

#include <QString>

// The IVA items that choose their book by the selected company's branches: `por_sucursal` when
// the companion counts any (a count other than 0), else `de_la_empresa`, opened as a sheet of the
// frame. The count is asked anew on every click; one that fails opens nothing.
void f_abrir_segun_sucursales(const QString& por_sucursal, const QString& de_la_empresa);

// The small-taxpayer books of one company warn first, when the company has more than one
// branch, then open all the same. A count or a box that fails opens nothing.
void f_abrir_con_aviso_de_sucursales(const QString& clase);
