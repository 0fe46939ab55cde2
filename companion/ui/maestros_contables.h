#pragma once

#include <functional>

#include <QString>

namespace rt {
class DataWindow;
class Transaction;
} // namespace rt

// Small pieces the company, chart-of-accounts and bank-account windows share.
namespace maestros {

// A new text key from gen_llaves, as every key of the books is made; null on failure (the
// database's text was shown).
QString nueva_llave(rt::Transaction* t);
// An account format: groups of "#" split by single "." or "-", starting and ending with "#".
bool formato_valido(const QString& formato);
// The level of a code (digits only) under the format: the group whose end its length
// reaches, 0 when it ends inside a group or goes past the last.
int nivel_en_formato(const QString& codigo, const QString& formato);
// Code length of each level of the format ("#.#.##" gives 1, 2, 4).
QList<int> largos_de_niveles(const QString& formato);
// Rows of the primary buffer that were inserted or changed.
bool fila_cambiada(rt::DataWindow* dw, long fila);
// The key of a detail account of the working company by its code (mask separators ignored);
// "" when there is none, null text when the look-up failed.
QString cuenta_de_detalle(rt::Transaction* t, const QString& codigo);
// Before a list of the working company is saved: a company selected, the rows' check passed
// (its text shown and the transaction rolled back otherwise) and each new row given a key in
// `columna_id` and the company. False when the save must stop.
bool preparar_filas_de_empresa(rt::Transaction* t, rt::DataWindow* dw, const QString& columna_id,
                               const std::function<QString()>& revisar_filas);
// One number from the database; -1 after showing the database's text.
long long contar(rt::Transaction* t, const QString& sql, const QList<QString>& params);

} // namespace maestros
