#pragma once

#include <QString>
#include <QStringList>

namespace rt {

// Outcome of the last database call, as the embedded SQL of the system reads it.
struct DbStatus {
    int sqlCode = 0;         // 0 success, 100 no row / end of cursor, -1 error
    long long sqlDbCode = 0; // the database's SQLCODE (e.g. -204), 0 on success
    long long gdsCode = 0;   // the first Firebird error number (isc_...), 0 on success
    QString sqlErrText;      // the database's own text, all status lines as Firebird formats them

    void clear() { *this = DbStatus(); }
    bool failed() const { return sqlCode < 0; }
};

// What a user is shown of a database error: the words of an exception the schema raised,
// without the engine's framing ("exception N", its name, where it was raised); any other text
// as the engine gave it.
inline QString userErrorText(const QString& sqlErrText) {
    const QStringList lineas = sqlErrText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lineas.size() >= 3 && lineas[0].trimmed().startsWith(QLatin1String("exception "))) {
        QString texto = lineas[2].trimmed();
        if (texto.startsWith(QLatin1Char('-')))
            texto.remove(0, 1);
        return texto;
    }
    return sqlErrText;
}

} // namespace rt
