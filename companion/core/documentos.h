#pragma once

#include <QDate>

#include <optional>

#include <QString>
#include <QStringList>

#include "runtime/core/decimal.h"
#include "runtime/ui/window.h"

namespace rt {
class Object;
class Statement;
class Transaction;
} // namespace rt

// What the document-entry window asks of the companion about documents, periods, branches and
// accounts. Every query runs on the main transaction unless one is given.

// The period's next journal-entry number, drawn from its counter sq_doctos_en_periodo in a
// transaction of its own: a number once given is never given again, not even when the save that
// asked for it is rolled back, and two stations never get the same one. 0 when the draw fails
// (the database's text stays in the transaction).
long f_numero_de_asiento(const QString& id_periodo_mensual, rt::Transaction* t);
// The same draw through a statement of the caller's on t, prepared at its first draw and kept
// for the next ones (a save draws on every new document).
long f_numero_de_asiento(const QString& id_periodo_mensual, rt::Transaction* t,
                         rt::Statement& sorteo);
// Whether another document of the month already holds that entry number (a renumbering ran
// since it was drawn): 1 yes, 0 no, -1 the check failed (the database's text stays in the
// transaction). Read through the unique index on (month, number), so its cost does not grow
// with the month's documents.
int f_numero_de_asiento_ocupado(const QString& id_periodo_mensual, long secuencia,
                                const QString& id_documento, rt::Transaction* t);
// The same check through a statement of the caller's, prepared at its first use.
int f_numero_de_asiento_ocupado(const QString& id_periodo_mensual, long secuencia,
                                const QString& id_documento, rt::Statement& consulta);
// The statement of that check, for the test that pins its plan.
QString f_sql_numero_de_asiento_ocupado();
// True when a Firebird error number says another transaction held the row (update conflict,
// deadlock, lock conflict, lock time-out): the statement may simply run again.
bool f_es_conflicto_de_bloqueo(long long gds);
// The document's monthly period and type, each "" when the company has no such document.
void f_periodo_y_tipo_del_documento(const QString& id_empresa, const QString& id_documento,
                                    QString& periodo, QString& tipo);
// Names the applications that point at the document from other documents (their entry
// numbers); "" when none does.
QString f_aplicaciones_del_documento(const QString& id_empresa, const QString& id_documento);
// The company's branch count; null (-1) when it cannot be read.
int f_numero_de_sucursales(const QString& id_empresa);
// The branch code a header shows for a branch key; "" when there is no such branch.
QString f_nombre_de_sucursal(const QString& id_sucursal);
// The key of the selected company's account with that code (separators of the account format
// ignored); a null string when there is none.
QString f_buscar_cuenta(const QString& cuenta);
// Called when a window opens; nothing to do for now.
int f_al_abrir_ventana(rt::Object* ventana, const QString& parametro);
// Opens the printout of a stored document as a sheet of the frame, the document's key as its
// parameter. While the printout class is not part of the program the user is told so in a
// message box and nothing opens: 1 opened, 0 not available, -1 the open failed.
int f_abrir_impresion_de_documento(rt::WindowPtr& variable, const QString& clase,
                                   const QString& id_documento, rt::Window* marco);

// --- the document header's look-ups ----------------------------------------------------------

// "S" when the NIT is registered as a small taxpayer, else "N".
QString f_nit_pequeno_contribuyente(const QString& nit);
// The key of the company's branch with that code; a null string when there is none.
QString f_id_sucursal(const QString& id_empresa, const QString& codigo);
// The company's country code ("GT" for Guatemala); null when it cannot be read.
QString f_pais_de_empresa(const QString& id_empresa);
// Empty when the NIT holds only visible characters; else names each unusual one with its
// position ("char(0013) en la posición 9").
QString f_caracteres_raros(const QString& nit);
// The NIT is in the register of NITs (compared as given).
bool f_existe_nit(const QString& nit);
// The name registered for the NIT; "" when it is not registered.
QString f_nombre_de_nit(const QString& nit);
// The IVA percentage of the monthly period's fiscal year (12 means 12 %); nullopt when unknown.
std::optional<rt::Decimal> f_tasa_iva_del_periodo(const QString& id_periodo_mensual);
// The ISR withheld on a base in the period: the year's fixed rate when its withholding format
// is "FIJO", else the brackets of the NIT's regime in force on the document's date (the
// period's first day when none is given). 0 when none applies; nullopt for a null base.
std::optional<rt::Decimal> f_retencion_isr_del_periodo(const QString& id_periodo_mensual,
                                                       const QString& nit,
                                                       const std::optional<rt::Decimal>& base,
                                                       const QDate& fecha = QDate());
// The ISR withheld on a base by the brackets of the NIT's regime in force on the document's
// date (today when none is given); 0 for a NIT without regime; nullopt for a null base.
std::optional<rt::Decimal> f_retencion_isr_por_nit(const QString& nit,
                                                   const std::optional<rt::Decimal>& base,
                                                   const QDate& fecha = QDate());
// The highest all-digit number stored for the document type and series (a null series matches
// documents without series); nullopt when there is none.
std::optional<long long> f_ultimo_numero_de_documento(const QString& id_documento,
                                                      const QString& serie);
// The branch of the company with that establishment number: its key (null when none) and code.
void f_sucursal_de_establecimiento(const QString& id_empresa, long establecimiento,
                                   QString& id_sucursal, QString& sucursal);
// Registers a NIT in a transaction of its own, so that the document's pending work is neither
// committed nor lost; false with the database's text when it cannot.
bool f_registrar_nit(const QString& nit, const QString& nombre, const QString& pequeno,
                     const QString& regimen_isr, QString* error);
// The DTE types a header can take, as the user reads them and as the header stores them
// (the same order).
const QStringList& f_nombres_de_tipos_fiscales();
const QStringList& f_codigos_de_tipos_fiscales();
