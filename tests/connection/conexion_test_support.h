#pragma once

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

namespace rt {
class Transaction;
}

namespace conexion_test {

// A home folder and a registry store of the test's own, so nothing lands in the real home.
class HogarTemporal {
public:
    HogarTemporal();
    ~HogarTemporal();
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray homeAnterior_;
};

// Row count and an order-independent checksum of the values of every user table.
QMap<QString, QPair<qint64, qint64>> resumenDeTablas(rt::Transaction& t);

// DBParm that attaches the file directly, as a connection profile would.
QString dbParmDeArchivo(const QString& path);

} // namespace conexion_test
