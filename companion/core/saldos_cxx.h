#pragma once

#include <QDate>
#include <QString>

#include "runtime/core/value.h"

// Balances of customers, suppliers and bank accounts as the statements show them. They read the
// database's own functions, the same ones the reports' SQL calls, so a report and a look-up
// never disagree. Openings count the documents strictly before the date or period given. A read
// that fails answers null.

// The counterpart's charges less payments before the date, in the ledger given (1 or 2).
rt::Value f_saldo_anterior_cxx(const QString& empresa, const QString& tipo, int cxx,
                               const QString& nit, const QDate& fecha);
// The same over both ledgers.
rt::Value f_saldo_anterior_cxx(const QString& empresa, const QString& tipo, const QString& nit,
                               const QDate& fecha);
// The same in one currency, over both ledgers.
rt::Value f_saldo_anterior_cxx_moneda(const QString& empresa, const QString& tipo,
                                      const QString& nit, const QDate& fecha,
                                      const QString& moneda);
// Before the period numbered `periodo` (year × 100 + month), in one currency and ledger.
rt::Value f_saldo_anterior_cxx_periodo(const QString& empresa, const QString& tipo,
                                       const QString& nit, long periodo, const QString& moneda,
                                       int cxx);
// A customer's balance before the date.
rt::Value f_saldo_anterior_cliente(const QString& empresa, const QString& nit, const QDate& fecha);
// The bank account's balance at the end of the day.
rt::Value f_saldo_cuenta_bancaria(const QString& cuenta_bancaria, const QDate& fecha);

// The counterpart's name from the NIT register ("" when unknown).
QString f_razon_social_de_nit(const QString& nit);
// The currency's plural name ("Quetzales"; "" when unknown).
QString f_moneda_en_plural(const QString& moneda);
// The bank account's number as the bank writes it, and its name.
QString f_texto_cuenta_bancaria(const QString& cuenta_bancaria);
QString f_nombre_cuenta_bancaria(const QString& cuenta_bancaria);
