#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace rt {
class Transaction;
}

struct CopiaDeEmpresa {
    // What the target lacks (types, accounts, branches, months), each named once; or the
    // reason for a refusal. Nothing is written while either is there.
    QStringList faltantes;
    QString error;
    int documentos = 0;
    int lineas = 0;
};

// Copies the documents of the months of `origen` from `desde` to `hasta` (optionally only the
// types with those abbreviations) into `destino`, a company with the same account format:
// types matched by abbreviation, accounts and branches by code, months by year and number.
// Every missing code is listed and nothing is written; otherwise one transaction writes the
// documents, numbered in their months, with an origin row of their own. 1 copied, 0 nothing to
// copy, -1 refused or failed.
int f_importar_de_otra_empresa(const QString& origen, const QString& destino,
                               const QString& usuario, const QDate& desde, const QDate& hasta,
                               const QStringList& tipos, rt::Transaction* t, CopiaDeEmpresa* r);
