#pragma once

#include <memory>

#include <QString>

namespace rt {
class Transaction;
}

// Large books for the speed goals: companies with a chart of about 1,200 accounts, the fiscal
// years 2023 and 2024 (13 periods each; 2023 and January-June 2024 closed with their month-end
// balances) and documents of the usual shapes (sales and purchase invoices of three lines,
// receipts applied to invoices, journal entries of four to six lines) spread over the months.
struct LibrosGrandes {
    int empresas = 4;
    int documentosPorEmpresa = 80000; // about 1M journal lines in all with 4 companies
    unsigned semilla = 20240101;      // same seed, same books
    int documentosPorTransaccion = 20000;
};

struct ResultadoLibros {
    long long documentos = 0;
    long long lineas = 0;
    long long aplicaciones = 0;
};

// Fills a database that has the schema applied and no books. False with the database's text
// on failure (the transaction in progress is rolled back).
bool generarLibrosGrandes(rt::Transaction& t, const LibrosGrandes& opciones,
                          ResultadoLibros* resultado, QString* error);

namespace rt {
struct ConnectParams;
}

// How the benchmarks attach a books file (embedded, SYSDBA).
rt::ConnectParams parametrosDeLibros(const QString& path);

// The large books at `path`, generated when missing. They are written under another name and
// renamed once whole, so an interrupted run never leaves a half-filled file to be reused.
bool librosGrandesEnCache(const QString& path, QString* error,
                          const LibrosGrandes& opciones = LibrosGrandes{});

// Where the benchmarks keep the large books: bench_cache/<nombre>_v<schema version>.fdb beside
// the binaries' folder, shared by every run of the same schema.
QString rutaDeLibrosEnCache(const QString& nombre = QStringLiteral("libros_1m"));

// A private, writable copy of the cached large books (generated first when missing), written
// as `nombre` in `carpeta`, so a benchmark may change its books freely. Its path, or "" with
// the reason in `error`.
QString copiaDeLibrosGrandes(const QString& carpeta, const QString& nombre, QString* error);

// For the benchmarks that drive windows: the embedded engine prepared, a private copy of the
// large books (as copiaDeLibrosGrandes) connected and made the program's main connection, the
// user "admin" and the first company of the books as the one operated. The transaction must
// outlive the windows; null with the reason in `error`.
std::unique_ptr<rt::Transaction> librosComoConexionPrincipal(const QString& carpeta,
                                                             const QString& nombre,
                                                             QString* error);

// The page traffic of the transaction's attachment so far, from the engine's own counters
// (MON$IO_STATS). Reads and writes are pages read from and written to the file: with forced
// writes every page write is synchronous. The pending work is committed first, since the
// monitoring tables are a snapshot per transaction.
struct EntradaSalida {
    long long lecturas = 0;
    long long escrituras = 0;
    long long accesos = 0; // page fetches from the cache
    long long marcas = 0;  // pages marked dirty
    EntradaSalida operator-(const EntradaSalida& o) const {
        return {lecturas - o.lecturas, escrituras - o.escrituras, accesos - o.accesos,
                marcas - o.marcas};
    }
};
EntradaSalida entradaSalida(rt::Transaction& t);
