#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace conexion_test {

// A Firebird server of the tests' own: its own root, port and security database (SYSDBA with
// the password below), listening on 127.0.0.1 only; stopped when the object goes.
class ServidorFirebird {
public:
    static constexpr const char* kPassword = "prueba_sysdba";

    ServidorFirebird();
    ~ServidorFirebird();
    bool isRunning() const { return running_; }
    QString error() const { return error_; }
    int port() const { return port_; }
    QString folder() const { return dir_.path(); }
    // "127.0.0.1/port:path" of a database file in the server's folder.
    QString remoto(const QString& archivo) const;

private:
    bool start();
    QTemporaryDir dir_;
    QProcess server_;
    int port_ = 0;
    bool running_ = false;
    QString error_;
};

} // namespace conexion_test
