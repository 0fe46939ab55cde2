#pragma once

#include <QString>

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

} // namespace rt
