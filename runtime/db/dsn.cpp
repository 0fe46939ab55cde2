/*
 * Turns a data source name or a DBParm string into ConnectParams. parseDbParm() splits the text
 * into key=value pairs, loads the named section through resolveDsn() and then lays the explicit
 * keys over it; both sources pass through applyKey(). resolveDsn() takes the files in order and
 * stops at the first that holds the section. Nothing is cached, so an edited file counts from the
 * next call. Failures return false, with a message if the caller passed a place for it.
 */
#include "runtime/db/dsn.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace rt {

namespace {

// Applies one key of a DSN section or connect string; unknown keys (Driver, ...) are ignored.
void applyKey(const QString& key, const QString& value, ConnectParams* p) {
    const QString k = key.trimmed().toLower();
    if (k == "dbname" || k == "database")
        p->database = value;
    else if (k == "user" || k == "uid" || k == "username")
        p->user = value;
    else if (k == "password" || k == "pwd")
        p->password = value;
    else if (k == "role")
        p->role = value;
    else if (k == "charset" || k == "characterset")
        p->charset = value;
}

// Keys missing from the section keep the ConnectParams defaults, such as UTF8 for the charset. A
// file that cannot be opened counts as not holding the name, so the search moves on to the next
// one; out is written only on success.
bool findInFile(const QString& path, const QString& name, DsnEntry* out) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&f);
    bool inSection = false;
    bool found = false;
    ConnectParams p;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            // The next header ends the section, so a second section of the same name is never
            // merged into the first.
            if (inSection)
                break;
            const int end = line.indexOf(']');
            // "[contab]" has its bracket at 7, so mid(1, 6) gives "contab". Without a closing
            // bracket, -1 takes the rest of the line.
            const QString section = line.mid(1, end < 0 ? -1 : end - 1).trimmed();
            inSection = section.compare(name, Qt::CaseInsensitive) == 0;
            found = found || inSection;
            continue;
        }
        if (!inSection)
            continue;
        const int eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        // The cut is at the first '=', so a value may hold more of them: "Password=a=b" gives
        // "a=b". A key given twice keeps its last value.
        applyKey(line.left(eq), line.mid(eq + 1).trimmed(), &p);
    }
    if (found && out) {
        out->name = name;
        out->params = p;
    }
    return found;
}

} // namespace

QStringList dsnFiles() {
    QStringList files;
    const QString env = qEnvironmentVariable("ODBCINI");
    if (!env.isEmpty())
        files << env;
    files << QDir::homePath() + "/.odbc.ini";
    const QString sys = qEnvironmentVariable("ODBCSYSINI");
    files << (sys.isEmpty() ? QStringLiteral("/etc/odbc.ini") : sys + "/odbc.ini");
    return files;
}

bool resolveDsn(const QString& name, DsnEntry* out, QString* error) {
    return resolveDsn(name, dsnFiles(), out, error);
}

bool resolveDsn(const QString& name, const QStringList& files, DsnEntry* out, QString* error) {
    // A blank name is not searched for, as it would match an empty "[]" header.
    if (!name.trimmed().isEmpty()) {
        for (const QString& f : files) {
            if (findInFile(f, name.trimmed(), out))
                return true;
        }
    }
    if (error)
        *error = QStringLiteral("No se encontró el origen de datos \"%1\" (buscado en %2)")
                     .arg(name, files.join(", "));
    return false;
}

bool parseDbParm(const QString& dbParm, ConnectParams* out, QString* error) {
    // DBParm is a comma list of Name='value' items; ConnectString carries ODBC pairs.
    QString connect;
    const int at = dbParm.indexOf(QLatin1String("connectstring"), 0, Qt::CaseInsensitive);
    if (at >= 0) {
        // For "ConnectString='DSN=contab'" the quotes are at 14 and 25, so mid(15, 10) gives
        // "DSN=contab". Both quotes are required; text after the second one is ignored.
        const int q1 = dbParm.indexOf('\'', at);
        const int q2 = q1 < 0 ? -1 : dbParm.indexOf('\'', q1 + 1);
        if (q1 < 0 || q2 < 0) {
            if (error)
                *error = QStringLiteral("DBParm mal formado: %1").arg(dbParm);
            return false;
        }
        connect = dbParm.mid(q1 + 1, q2 - q1 - 1);
    } else {
        connect = dbParm;
    }
    ConnectParams p;
    QString dsn;
    // Explicit keys wait here until the data source is loaded, so "UID=x;DSN=contab" overrides the
    // section's user whatever the order of the items.
    QList<QPair<QString, QString>> explicitKeys;
    for (const QString& part : connect.split(';', Qt::SkipEmptyParts)) {
        const int eq = part.indexOf('=');
        if (eq <= 0)
            continue;
        const QString key = part.left(eq).trimmed();
        const QString value = part.mid(eq + 1).trimmed();
        if (key.compare(QLatin1String("dsn"), Qt::CaseInsensitive) == 0)
            dsn = value;
        else
            explicitKeys.append({key, value});
    }
    if (!dsn.isEmpty()) {
        DsnEntry e;
        if (!resolveDsn(dsn, &e, error))
            return false;
        p = e.params;
    }
    // An empty explicit value overrides too: "PWD=" blanks the password read from the section.
    for (const auto& kv : explicitKeys)
        applyKey(kv.first, kv.second, &p);
    // The database is the one value without which no attach is possible; it may come from either
    // source.
    if (p.database.isEmpty()) {
        if (error)
            *error =
                dsn.isEmpty()
                    ? QStringLiteral("DBParm sin origen de datos ni base de datos: %1").arg(dbParm)
                    : QStringLiteral("El origen de datos \"%1\" no indica la base de datos "
                                     "(Dbname)")
                          .arg(dsn);
        return false;
    }
    if (out)
        *out = p;
    return true;
}

} // namespace rt
