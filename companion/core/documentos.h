#pragma once

#include <QString>

namespace rt {
class Object;
class Transaction;
} // namespace rt

// What the document-entry window asks of the companion about documents, periods, branches and
// accounts. Every query runs on the main transaction unless one is given.

// The period's next journal-entry number, drawn from its counter sq_doctos_en_periodo in a
// transaction of its own: a number once given is never given again, not even when the save that
// asked for it is rolled back, and two stations never get the same one. 0 when the draw fails
// (the database's text stays in the transaction).
long f_numero_de_asiento(const QString& id_periodo_mensual, rt::Transaction* t);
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
