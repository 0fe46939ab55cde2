#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace rt {
class Transaction;
}

// The rows that make up one company, moved as a whole: export, company files, import and
// deletion share one reading of the catalogue.
//
// A company's tables are `empresas`, every table with an `idf_empresa` column, and every table
// hanging from one of those by a NOT NULL foreign key (periods, balances, journal lines …).
// They come in the order rows can be inserted; a nullable foreign key that points at the same
// table or a later one (the company's profit account, a voided document) is "deferred":
// inserted empty and set once every row is in.
//
// Company file (both kinds hold the same entries):
//   empresa.txt   "TVQ-EMPRESA 1", the company id, then the table names in insert order;
//   <tabla>.csv   UTF-8, CRLF, a heading line of column names, one line per row; an empty
//                 unquoted field is null, "" an empty text; dates ISO (yyyy-MM-dd, time
//                 HH:mm:ss.zzz), binary blobs in base64.
//   .tvz  a ZIP of those entries (deflated).
//   .tvq  one uncompressed text file: the line "TVQ-EMPRESA 1", then per entry a line
//         "@@ <name> <bytes>", those bytes, and a line break.
struct TablaDeEmpresa {
    QString nombre;
    QString condicion;     // SQL condition on the company id (one "?")
    QStringList columnas;  // stored (not computed) columns, in position order
    QStringList llave;     // primary key columns
    QStringList diferidas; // nullable foreign keys set after every insert
    // Single-column references to another table of the company: column, table, its column.
    // An imported row may only point at rows of its own company.
    QList<QStringList> foraneas;
};

// Empty with `error` set when the catalogue cannot be read or ordered.
QList<TablaDeEmpresa> f_tablas_de_empresa(rt::Transaction& t, QString* error);

// One table of the company as CSV text (rows ordered by the primary key). false on a database
// error (`error` holds its text).
bool f_csv_de_tabla(rt::Transaction& t, const TablaDeEmpresa& tabla, const QString& id_empresa,
                    bool encabezados, QByteArray& csv, int* filas, QString* error);

// The entries of a company file for the company; false with `error` on failure.
bool f_contenido_de_empresa(rt::Transaction& t, const QString& id_empresa,
                            QMap<QString, QByteArray>& entradas, QStringList& orden,
                            QString* error);

// ZIP files: written whole (to a temporary name, then renamed) or not at all.
bool f_escribir_zip(const QString& ruta, const QStringList& nombres,
                    const QList<QByteArray>& datos, QString* error);
// Reading trusts no size the file declares: an entry may hold at most `limite` bytes once
// inflated and the whole file at most twice that; beyond it the read fails with `error`
// saying so and `excede` set.
constexpr qint64 kLimiteDeEntrada = qint64(512) * 1024 * 1024;
bool f_leer_zip(const QString& ruta, QMap<QString, QByteArray>& entradas, QString* error,
                qint64 limite = kLimiteDeEntrada, bool* excede = nullptr);

// Company files and the files made from them hold the books: only their owner reads them.
bool f_escribir_tvq(const QString& ruta, const QStringList& nombres,
                    const QList<QByteArray>& datos, QString* error);
bool f_leer_tvq(const QString& ruta, QMap<QString, QByteArray>& entradas, QString* error,
                qint64 limite = kLimiteDeEntrada, bool* excede = nullptr);

// Writes the company file of `id_empresa`: kind 'z' (.tvz) or 'q' (.tvq).
bool f_escribir_archivo_de_empresa(rt::Transaction& t, const QString& id_empresa,
                                   const QString& ruta, char tipo, QString* error);

// Imports a company file (kind 'z' or 'q') in one transaction. Every row must belong to the
// file's company (and point only at its rows), or nothing is written. Access rows in the file
// are left out: the importer gets the access a creator gets, and on a replacement the users
// keep the access they had. A company id already in the database is replaced only by a user
// who may delete it, and only when the user confirms. 1 imported, 0 refused or not confirmed
// (told to the user), -1 failure (the database's text shown; nothing kept).
int f_importar_archivo_de_empresa(const QString& ruta, char tipo);

// Deletes every row of the company within `t`, children first; nothing is committed.
bool f_borrar_filas_de_empresa(rt::Transaction& t, const QString& id_empresa, QString* error);
