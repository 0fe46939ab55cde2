#pragma once

#include <QString>
#include <QStringList>

namespace rt {

// What an attach needs, however it was named (DSN entry, connect string, direct path).
struct ConnectParams {
    QString database; // a file path (embedded) or host[/port]:path (server)
    QString user;
    QString password;
    QString role;
    QString charset = QStringLiteral("UTF8");
};

// A data source as odbc.ini-style files hold it: "[name]" sections with Dbname, User,
// Password, Role and Charset keys (names of sections and keys are case-insensitive).
struct DsnEntry {
    QString name;
    ConnectParams params;
};

// The files searched, in order: $ODBCINI when set (tests and special setups), ~/.odbc.ini,
// then /etc/odbc.ini ($ODBCSYSINI/odbc.ini when that is set).
QStringList dsnFiles();

// Finds the data source; false with a message naming it when no file holds it.
bool resolveDsn(const QString& name, DsnEntry* out, QString* error);
bool resolveDsn(const QString& name, const QStringList& files, DsnEntry* out, QString* error);

// Reads a DBParm such as "ConnectString='DSN=contab'" (also "...;UID=x;PWD=y" inside the
// quotes, and Dbname/Database for a direct path) into attach parameters.
bool parseDbParm(const QString& dbParm, ConnectParams* out, QString* error);

} // namespace rt
