/*
 * Gives the connection tests a private home folder, a way to compare the contents of two databases
 * and a DBParm for a database file. HogarTemporal replaces HOME and the registry store path, both
 * shared by the whole process, for as long as the object lives. resumenDeTablas reads the user
 * tables from the catalogue, then the columns of each one, and has the database reduce the rows to
 * a count and a sum; every query goes through filas, which records a test failure when one goes
 * wrong.
 */
#include "tests/connection/conexion_test_support.h"

#include <gtest/gtest.h>

#include <QDir>

#include "runtime/core/value.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/sys/registry.h"

namespace conexion_test {

HogarTemporal::HogarTemporal() : homeAnterior_(qgetenv("HOME")) {
    qputenv("HOME", dir_.path().toLocal8Bit());
    rt::Registry::setStorePath(dir_.filePath(QStringLiteral(".config/torvenpc/registro.ini")));
}

HogarTemporal::~HogarTemporal() {
    rt::Registry::setStorePath(QString());
    qputenv("HOME", homeAnterior_);
}

namespace {

QList<QList<rt::Value>> filas(rt::Transaction& t, const QString& sql) {
    QList<QList<rt::Value>> out;
    rt::Statement st(t, sql);
    if (!st.isPrepared() || st.open() != 0) {
        ADD_FAILURE() << sql.toStdString() << ": " << t.sqlErrText().toStdString();
        return out;
    }
    std::vector<rt::Value> row;
    int code;
    // Any code but 0 ends the loop; only a negative one is reported, so a positive code counts as
    // the normal end of the rows.
    while ((code = st.fetch(row)) == 0)
        out << QList<rt::Value>(row.begin(), row.end());
    if (code < 0)
        ADD_FAILURE() << sql.toStdString() << ": " << t.sqlErrText().toStdString();
    st.close();
    return out;
}

} // namespace

QMap<QString, QPair<qint64, qint64>> resumenDeTablas(rt::Transaction& t) {
    QMap<QString, QPair<qint64, qint64>> out;
    const auto tablas = filas(t, QStringLiteral("SELECT TRIM(rdb$relation_name) FROM rdb$relations "
                                                "WHERE COALESCE(rdb$system_flag, 0) = 0 AND "
                                                "rdb$view_blr IS NULL ORDER BY 1"));
    for (const auto& fila : tablas) {
        const QString tabla = fila.value(0).toString();
        const auto columnas =
            filas(t, QStringLiteral("SELECT TRIM(rdb$field_name) FROM rdb$relation_fields WHERE "
                                    "rdb$relation_name = '%1' ORDER BY rdb$field_position")
                         .arg(tabla));
        QStringList partes;
        // In SQL one NULL operand makes a whole concatenation NULL, and SUM would then skip the
        // row; the 'N' keeps rows with empty columns in the checksum.
        for (const auto& c : columnas)
            partes << QStringLiteral("COALESCE(CAST(HASH(\"%1\") AS VARCHAR(24)), 'N')")
                          .arg(c.value(0).toString());
        // Column hashes are joined in field order, so swapping two values within a row changes its
        // hash, while the sum makes the order of the rows irrelevant.
        const QString sql =
            QStringLiteral(
                "SELECT COUNT(*), COALESCE(SUM(MOD(HASH(%1), 1000000007)), 0) FROM \"%2\"")
                .arg(partes.join(QStringLiteral(" || '|' || ")), tabla);
        const auto r = filas(t, sql);
        if (!r.isEmpty())
            out[tabla] = {r[0].value(0).toLongLong(), r[0].value(1).toLongLong()};
    }
    return out;
}

QString dbParmDeArchivo(const QString& path) {
    return QStringLiteral("ConnectString='Dbname=%1;UID=SYSDBA'").arg(path);
}

} // namespace conexion_test
