#pragma once

#include <QString>

// What the company selection asks of the companion about the working company.

// Levels of an account format: its groups of "#" ("#.#.##.##.###" has five).
int f_niveles_de_formato(const QString& formato);
// Keeps the working company's account-level pattern ("1-22-333": each digit position of the
// format written as the number of its level, "-" for a separator) in gs_patron_niveles_cuenta;
// -1 (and the pattern cleared) for an empty pattern.
int f_niveles_de_cuenta_empresa(const QString& id_empresa, const QString& patron);
// The level of an account code (without separators) under the kept pattern: the level whose
// last position the code's length reaches, 0 when it ends inside a level or past the last.
int f_nivel_de_codigo(const QString& codigo);
// Fills the company globals no selection step writes: mask, legal name, country.
int f_empresa_seleccionada(const QString& id_empresa, const QString& nombre);
// Companies in the books; 0 after showing the database's text when the count fails.
int f_numero_de_empresas();

// Integrity checks of a company; 0 (or false) when nothing is wrong. A query that fails is
// shown with the database's text and counts as nothing found.
int f_docs_con_cuentas_ajenas(const QString& id_empresa, bool detalle = false);
int f_tipos_doc_con_sucursales_ajenas(const QString& id_empresa, bool detalle = false);
int f_docs_con_sucursales_ajenas(const QString& id_empresa, bool detalle = false);
int f_tipos_doc_con_bancos_ajenos(const QString& id_empresa, bool detalle = false);
bool f_hay_asientos_descuadrados(const QString& id_empresa);
long f_movimientos_en_totalizadoras(const QString& id_empresa);

// The user's right level in the company: "9" for admin, the stored level otherwise, null
// when the user has no right there (or there is no connection).
QString f_nivel_de_derecho(const QString& id_empresa, const QString& usuario);
// Whether the user may act on the books of every company at once: "admin", or level 9 in each
// company. False without a connection or when the check itself fails.
bool f_nivel_9_en_todas_las_empresas(const QString& usuario);

// The access the user who makes a company gets in it: the level held in the working company
// (the table's default when none); "admin" needs no row. Written within `t`, nothing
// committed; false with the database's text in `error`.
namespace rt {
class Transaction;
}
bool f_dar_acceso_de_creador(rt::Transaction& t, const QString& id_empresa, QString* error);
