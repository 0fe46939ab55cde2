#include "companion/core/demo_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    return true;
}

bool ensureDemoDatabase(const QString& path, QString* error) {
    if (QFileInfo::exists(path))
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        setError(error, QStringLiteral("No se pudo crear la carpeta de %1").arg(path));
        return false;
    }
    {
        rt::Connection c;
        if (!c.create(embeddedParams(path), 16384)) {
            setError(error, c.status().sqlErrText);
            QFile::remove(path);
            return false;
        }
    }
    QString failure;
    {
        rt::Transaction t;
        if (!t.connect(embeddedParams(path))) {
            failure = t.sqlErrText();
        } else {
            const rt::MigrationResult r = rt::applyMigrations(t, schemaFolder());
            if (!r.ok)
                failure = r.failedScript + ": " + r.error;
            else if (!loadDemoBooks(t, demoBooksFolder(), &failure) && failure.isEmpty())
                failure = QStringLiteral("No se pudieron cargar los libros de demostración");
            t.disconnect();
        }
    }
    if (!failure.isEmpty()) {
        rt::Connection c;
        if (c.attach(embeddedParams(path)))
            c.dropDatabase();
        QFile::remove(path);
        setError(error, failure);
        return false;
    }
    return true;
}
