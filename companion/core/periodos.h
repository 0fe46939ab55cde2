#pragma once

#include <QString>

#include "runtime/ui/object.h"

namespace rt {
class Window;
}

// What the fiscal-calendar windows ask of the companion: the company's calendar settings, month
// names, the recount figures of a period and the close key. They read through the main
// transaction; a failed read answers the neutral value and leaves the database's text there.

// Called at the start of a sheet's open; nothing relies on it.
void f_iniciar_ventana(rt::Window* ventana, const QString& texto);
// A text to place between quotes in a Modify, Find or Filter expression: its quotes and tildes
// escaped the way the expression language reads them.
QString f_texto_para_modify(const QString& texto);
// The value stored in idf_empresa for a company: its id.
QString f_llave_de_empresa(const QString& id_empresa);
// Periods of a new fiscal year: 12 or 13 (the closing period), 13 when not set.
int f_numero_de_periodos(const QString& id_empresa);
// First month of the company's fiscal year, 1 to 12 (1 when not set).
int f_mes_inicial_del_ano_fiscal(const QString& id_empresa);
// "Enero" .. "Diciembre"; "" outside 1 to 12.
QString f_nombre_de_mes(int mes);
// secuencia of a new monthly period of the company (1 when not set).
long long f_secuencia_inicial_del_mes(const QString& id_empresa);
// Documents of the period.
long long f_documentos_en_periodo(const QString& id_periodo);
// Highest document sequence of the period; 0 when it has none.
long long f_ultima_secuencia_en_periodo(const QString& id_periodo);
// True for Ctrl+Q in a "key" event's arguments (key, modifier flags): the period windows'
// close key.
bool f_es_ctrl_q(const rt::Args& argumentos);
// What a database refusal says to the user: the message of the program's own exception (a
// closed month, an amount over the cap) without the engine's frame around it; a conflict with
// another station's transaction in Spanish; any other text as the database gave it.
QString f_texto_del_error(const QString& texto_bd);
// The month's row lock for the rest of the main transaction and its state as committed ("S",
// "N", or "" when it was not read; the database's text is then in the transaction).
QString f_bloquear_periodo(const QString& id_periodo);
