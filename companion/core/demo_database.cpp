#include "companion/core/demo_database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "companion/core/mantenimiento_de_libros.h"
#include "runtime/db/connection.h"
#include "runtime/db/migrations.h"
#include "runtime/db/transaction.h"

namespace {

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

rt::ConnectParams embeddedParams(const QString& path) {
    rt::ConnectParams p;
    p.database = path;
    p.user = QStringLiteral("SYSDBA");
    return p;
}

} // namespace

QString schemaFolder() {
    const QString fromEnv = qEnvironmentVariable("TV_SCHEMA_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    if (QCoreApplication::instance()) {
        const QDir app(QCoreApplication::applicationDirPath());
        for (const QString& candidate : {app.filePath("schema"), app.filePath("../schema")}) {
            if (QFileInfo::exists(candidate + "/0001_dominios_y_generador.sql"))
                return QDir::cleanPath(candidate);
        }
    }
    return QStringLiteral(TV_SOURCE_DIR "/schema");
}

QString demoBooksFolder() {
    return schemaFolder() + QStringLiteral("/demo");
}

bool loadDemoBooks(rt::Transaction& t, const QString& folder, QString* error) {
    // The demo scripts share the schema's numbering scheme but are no migrations: they are
    // loaded once, into a new database, and recorded nowhere.
    QList<rt::MigrationScript> scripts;
    if (!rt::listMigrations(folder, &scripts, error))
        return false;
    if (scripts.isEmpty()) {
        setError(error, QStringLiteral("No hay libros de demostración en %1").arg(folder));
        return false;
    }
    if (t.inTransaction() && !t.commit()) {
        setError(error, t.sqlErrText());
        return false;
    }
    for (const rt::MigrationScript& script : scripts) {
        QFile file(script.path);
        if (!file.open(QIODevice::ReadOnly)) {
            t.rollback();
            setError(error, QStringLiteral("No se pudo leer %1").arg(script.path));
            return false;
        }
        QList<rt::ScriptStatement> statements;
        QString splitError;
        if (!rt::splitSqlScript(QString::fromUtf8(file.readAll()), &statements, &splitError)) {
            t.rollback();
            setError(error, script.name + ": " + splitError);
            return false;
        }
        for (const rt::ScriptStatement& st : statements) {
            if (t.executeImmediate(st.text) < 0) {
                const QString dbText = t.sqlErrText();
                t.rollback();
                setError(
                    error,
                    QStringLiteral("%1, línea %2: %3").arg(script.name).arg(st.line).arg(dbText));
                return false;
            }
        }
    }
    if (!t.commit()) {
        setError(error, t.sqlErrText());
        return false;
    }
    // The indexes were made on empty tables: without this the optimizer takes every key for
    // the same one.
    return f_recalcular_estadisticas(t, {}, error);
}

QString demoDatabaseBuildPath(const QString& path) {
    return path + QStringLiteral(".creando");
}

namespace {

// The mark a finished creation leaves in the schema's record.
const QString kCreationTrack = QStringLiteral("creacion");

// Firebird's answers for a file that is no database it can read.
bool notADatabase(long long gds) {
    return gds == 335544323     // isc_bad_db_format
           || gds == 335544379  // isc_badodsver
           || gds == 335544335; // isc_db_corrupt
}

// "" when `path` holds a complete database of the program, else why it does not. `unsure` is
// set when the file could not be looked at (in use by an engine that keeps others out, no
// access): such a file is never moved.
QString whyIncomplete(const QString& path, bool* unsure) {
    *unsure = false;
    // Smaller than one page: nothing Firebird ever wrote whole.
    if (QFileInfo(path).size() < 1024)
        return QStringLiteral("el archivo está vacío o cortado");
    rt::Transaction t;
    if (!t.connect(embeddedParams(path))) {
        if (notADatabase(t.status().gdsCode))
            return QStringLiteral("no es una base de datos que se pueda leer");
        *unsure = true;
        return t.sqlErrText();
    }
    auto count = [&](const QString& sql, const QList<rt::Value>& params) -> long long {
        rt::Value n = rt::Value::null(rt::Value::Type::Int64);
        if (t.selectInto(sql, params, {&n}) != 0 || n.isNull())
            return -1;
        return n.toLongLong();
    };
    const QString relation =
        QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = ?");
    QString why;
    if (count(relation, {QStringLiteral("TV_SCHEMA_VERSION")}) <= 0) {
        why = QStringLiteral("no tiene el esquema del programa");
    } else if (count(QStringLiteral("select count(*) from tv_schema_version where track = ?"),
                     {kCreationTrack}) <= 0) {
        // A file of a version that left no mark counts when it holds books.
        if (count(relation, {QStringLiteral("EMPRESAS")}) <= 0 ||
            count(QStringLiteral("select count(*) from empresas"), {}) <= 0)
            why = QStringLiteral("su creación no terminó");
    }
    t.rollback();
    t.disconnect();
    return why;
}

// A name beside `path` that nothing holds yet.
QString asidePath(const QString& path) {
    const QString base =
        path + QStringLiteral(".incompleta-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = base;
    for (int i = 2; QFileInfo::exists(candidate); ++i)
        candidate = base + QLatin1Char('-') + QString::number(i);
    return candidate;
}

void dropFile(const QString& path) {
    if (!QFileInfo::exists(path))
        return;
    {
        rt::Connection c;
        if (c.attach(embeddedParams(path)))
            c.dropDatabase();
    }
    QFile::remove(path);
}

} // namespace

bool ensureDemoDatabase(const QString& path, QString* error, QString* notice) {
    if (QFileInfo::exists(path)) {
        bool unsure = false;
        const QString why = whyIncomplete(path, &unsure);
        if (why.isEmpty() || unsure)
            return true;
        const QString aside = asidePath(path);
        if (!QFile::rename(path, aside)) {
            setError(error, QStringLiteral("La base de datos %1 no está completa (%2) y no se "
                                           "pudo apartar para crearla de nuevo")
                                .arg(path, why));
            return false;
        }
        if (notice)
            *notice = QStringLiteral("La base de datos %1 no estaba completa (%2). Se guardó "
                                     "aparte como %3 y se creó de nuevo con los libros de "
                                     "demostración.")
                          .arg(path, why, aside);
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        setError(error, QStringLiteral("No se pudo crear la carpeta de %1").arg(path));
        return false;
    }
    // What a start killed while building left behind is that build's own, never the user's.
    const QString building = demoDatabaseBuildPath(path);
    dropFile(building);
    {
        rt::Connection c;
        if (!c.create(embeddedParams(building), 16384)) {
            setError(error, c.status().sqlErrText);
            QFile::remove(building);
            return false;
        }
    }
    QString failure;
    {
        rt::Transaction t;
        if (!t.connect(embeddedParams(building))) {
            failure = t.sqlErrText();
        } else {
            const rt::MigrationResult r = rt::applyMigrations(t, schemaFolder());
            if (!r.ok)
                failure = r.failedScript + ": " + r.error;
            else if (!loadDemoBooks(t, demoBooksFolder(), &failure) && failure.isEmpty())
                failure = QStringLiteral("No se pudieron cargar los libros de demostración");
            else if (failure.isEmpty() &&
                     (t.execute(QStringLiteral("insert into tv_schema_version (track, version, "
                                               "name) values (?, 1, ?)"),
                                {kCreationTrack,
                                 QStringLiteral("esquema y libros de demostración")}) != 0 ||
                      !t.commit()))
                failure = t.sqlErrText();
            t.disconnect();
        }
    }
    if (failure.isEmpty() && !QFile::rename(building, path))
        failure = QStringLiteral("No se pudo poner la base de datos en %1").arg(path);
    if (!failure.isEmpty()) {
        dropFile(building);
        setError(error, failure);
        return false;
    }
    return true;
}
