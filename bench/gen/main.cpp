// generar_libros: writes the large books the speed goals are measured on.
//   generar_libros [--empresas N] [--documentos M] [--semilla S] ARCHIVO.fdb
// The file must not exist; it is created with the schema applied.

#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>

#include "bench/gen/libros_grandes.h"
#include "companion/core/demo_database.h"
#include "runtime/db/connection.h"
#include "runtime/db/embedded_root.h"
#include "runtime/db/migrations.h"
#include "runtime/db/transaction.h"

// Turns the command line into generator options and a path, then creates the database, applies the
// schema and fills it, in that order because the generator needs the schema in place and no books
// yet. Each step runs only if the one before succeeded. Exit code 2 means bad arguments or an
// existing file, 1 a failed database step.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    LibrosGrandes o;
    QString path;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the argument after the option by advancing the loop's own i, so the value is not
        // parsed again as an option. A missing, non-numeric, zero or negative value gives false,
        // and the option then falls through to the usage message.
        auto number = [&](int* out) {
            bool ok = false;
            if (i + 1 < args.size())
                *out = args[++i].toInt(&ok);
            return ok && *out > 0;
        };
        int semilla = 0;
        if ((a == "--empresas" && number(&o.empresas)) ||
            (a == "--documentos" && number(&o.documentosPorEmpresa)))
            continue;
        // Read through an int because number() writes one, so a seed runs from 1 to 2147483647.
        if (a == "--semilla" && number(&semilla)) {
            o.semilla = unsigned(semilla);
            continue;
        }
        // A second path fails this test and ends in the usage message.
        if (!a.startsWith("--") && path.isEmpty()) {
            path = a;
            continue;
        }
        std::fprintf(stderr, "Uso: generar_libros [--empresas N] [--documentos M] "
                             "[--semilla S] ARCHIVO.fdb\n");
        return 2;
    }
    if (path.isEmpty() || QFileInfo::exists(path)) {
        std::fprintf(stderr, "Indique un archivo de base de datos que no exista.\n");
        return 2;
    }
    QString error;
    if (!rt::prepareEmbeddedRoot(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    rt::ConnectParams p;
    p.database = QFileInfo(path).absoluteFilePath();
    p.user = QStringLiteral("SYSDBA");
    {
        // The inner block destroys this connection before the transaction attaches to the new
        // file.
        rt::Connection c;
        if (!c.create(p, 16384)) {
            std::fprintf(stderr, "%s\n", qPrintable(c.status().sqlErrText));
            return 1;
        }
    }
    rt::Transaction t;
    if (!t.connect(p)) {
        std::fprintf(stderr, "%s\n", qPrintable(t.sqlErrText()));
        return 1;
    }
    const rt::MigrationResult m = rt::applyMigrations(t, schemaFolder());
    if (!m.ok) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(m.failedScript), qPrintable(m.error));
        return 1;
    }
    // Started after the migrations, so the reported time leaves out creating the file and schema.
    QElapsedTimer timer;
    timer.start();
    ResultadoLibros r;
    if (!generarLibrosGrandes(t, o, &r, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    t.disconnect();
    std::printf("%d empresas, %lld documentos, %lld líneas, %lld aplicaciones en %.1f s\n",
                o.empresas, r.documentos, r.lineas, r.aplicaciones, timer.elapsed() / 1000.0);
    return 0;
}
