#pragma once

#include <QString>

// What the company selection asks of the companion about the working company.

// Levels of an account format: its groups of "#" ("#.#.##.##.###" has five).
int f_niveles_de_formato(const QString& formato);
// Keeps the company's level pattern ("1-22-333"); nothing of it is stored yet.
int f_niveles_de_cuenta_empresa(const QString& id_empresa, const QString& patron);
// Fills the company globals no selection step writes: mask, legal name, country.
int f_empresa_seleccionada(const QString& id_empresa, const QString& nombre);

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
