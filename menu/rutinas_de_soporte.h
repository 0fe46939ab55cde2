#pragma once

#include <QString>

// The commands and routines of Ayuda that are not corrections: the support tools, the
// recommended links, the SQL commands, the performance routine and the version check.

// "ID de la empresa": the working company's id between quotes on the clipboard, and shown as
// a condition on the companies table; a null id empties the clipboard and shows nothing.
void f_menu_id_de_empresa();
// "Generador de script de orden": the script on the clipboard and in the box "Texto".
void f_menu_script_de_orden();
// One "ALTER TABLE t ALTER c POSITION n;" line (CR LF ended) per column that
// d_orden_columnas_en_tablas returns, in its order.
QString f_script_de_orden();
// The export with headings: chooser, the two refusals, then the XLSX archive.
void f_menu_exportar_con_encabezados();
// "Comandos SQL": the warning, then the console.
void f_menu_comandos_sql();
// "Mejora de rendimiento": the question, then f_mejorar_rendimiento.
void f_menu_mejora_de_rendimiento();

// Removes carriage returns and line feeds from every stored NIT in one transaction of its
// own; a NIT whose clean form is already registered is merged into it. Documents of closed
// months keep theirs (the books of a closed month do not change) and the user is told.
// 1 done, -1 failure (shown, rolled back).
int f_corregir_nits_con_cr();
// The condition on documentos_contables d of a document whose NITs hold a line break, written
// exactly as the expression of the index ix_dc_nits_con_saltos, so that the database reads only
// those documents.
QString f_documento_con_saltos();
// Recomputes the selectivity of every index of the database under the please-wait pop-up
// and says how it went. 1 done, -1 failure (the database's text shown).
int f_mejorar_rendimiento(const QString& parametro);
// Compares the running version with the latest published one and tells the user: the offer
// to download a newer one, that this one is current, or that the check could not be made.
// 1 newer, 0 current, -1 not known.
int f_verificar_nuevas_versiones(const QString& parametro);
// -1, 0 or 1 as version a is older, the same or newer than b ("2.10.3" > "2.9"); null when
// either is not a version (digits and points).
QString f_comparar_versiones(const QString& a, const QString& b);

// The address of a recommended link (its item's name): scheme, path and query fixed, the host
// a setting of the station ("Enlaces" branch, value named after the item).
QString f_direccion_de_enlace(const QString& item);
// The product's edition word (toolbar text and campaign medium) and its web site's domain.
QString f_palabra_de_edicion();
QString f_dominio_del_producto();
