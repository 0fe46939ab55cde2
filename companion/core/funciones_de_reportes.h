#pragma once

#include "companion/core/f_numero_de_periodo.h"

#include <QDate>
#include <QString>

#include "runtime/core/value.h"

namespace rt {
class DataStore;
class DataWindow;
} // namespace rt

// What the document and tax reports ask of the companion about periods, documents, branches and
// the company. A period is named by its id as text; every read runs on the main transaction and
// a period, document or company that is not there answers the neutral value.

// The period's name as the fiscal calendar keeps it ("Julio 2024"); "" when unknown.
QString f_texto_de_periodo(const QString& id_periodo);
QString f_nombre_del_mes(const QString& id_periodo);
// The first day of the period's month (its IVA month); the platform's unset date when unknown.
QDate f_fecha_mes_iva(const QString& id_periodo);
// Where the openings of a range are cut: the period before whose start they are read (its id);
// "" when it is not a period.
QString f_corte_de_saldo(const QString& id_periodo);
// The account format an edit mask stands for: '@' per digit, the separators kept.
QString f_formato_de_mascara(const QString& mascara);
QString f_codigo_de_sucursal(const QString& id_sucursal);
// The receivable/payable mode of the document's type (base_cxx: "PB", "CB", "PA", "CA", "XX");
// "" when the selected company has no such document.
QString f_modo_cxx_de_documento(const QString& id_documento);
// The company's NIT, an unused text, its legal name and its long name, in that order; all ""
// when there is no such company. Returns 1, or -1 when the company was not found.
int f_datos_de_empresa(const QString& id_empresa, QString& nit, QString& segundo,
                       QString& razon_social, QString& nombre_largo);
// A NIT in the form the tax authority's lists are compared in: upper case, only digits and "K",
// leading zeros dropped.
QString f_nit_comparable(const QString& nit);
QString f_nit_para_comparar(const QString& nit);
// Called for each row taken from the tax authority's list; nothing relies on it.
int f_documento_serie_numero(const QString& id_empresa, const QString& serie,
                             const QString& numero);
// Fills the rows of the quick-reference sheet (columns seccion, tecla, accion) into a store or
// a report control whose data object has them; the rows it held are replaced.
int f_llenar_guia_rapida(rt::DataStore& filas);
int f_llenar_guia_rapida(rt::DataWindow* dw);
