#pragma once

#include <QString>

// The routines the Archivo menu hands a whole company or the whole database to.

// NITs made only of blanks anywhere in the database (they make every export ambiguous).
long f_nits_en_blanco();

// Exports the company's rows into a folder the user chooses. CSV: one file per table (with
// headings, a first line of column names) and the company file <id>.tvz that imports back.
// XLSX: one workbook per table packed in <id>.zip. Each file is written whole or not at all.
// 1 done, 0 the user left the folder dialog, -1 failure (shown to the user).
int f_exportar_empresa(const QString& id_empresa, bool encabezados, int tipo_archivo);
// Tables the export writes, in the order it writes them.
QStringList f_tablas_de_exportacion();

// What follows an import: nothing is kept here yet; the imported company is chosen by the
// user afterwards like any other.
int f_despues_de_importar(const QString& parametro);

// Deletes every company, its books and the NIT register, leaving users, currencies, the SAT's
// catalogues and the installation. Only "admin" or a user of right level "9" in the working
// company may, after confirming twice; a failed delete is rolled back with the database's
// text shown. 1 emptied, 0 refused or not confirmed, -1 failure.
int f_vaciar_base_de_datos();
