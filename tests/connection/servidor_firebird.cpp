/*
 * Runs a private Firebird server in a temporary folder for as long as the object lives. start
 * links the installed files into that folder, writes the configuration, creates the security
 * database with isql-fb, launches the server and waits until its port answers. The order matters,
 * since each step uses what the previous ones left in the folder. A failure that start detects
 * leaves its text in error_ and running_ false, so callers check isRunning before they use remoto.
 */
#include "tests/connection/servidor_firebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace conexion_test {

namespace {

const char* const kServidor = "/usr/sbin/firebird";

// The first folder that holds the engine plugin is taken, so one without it is passed over; an
// empty result makes start give up.
QString systemRoot() {
    for (const char* r : {"/usr/lib/x86_64-linux-gnu/firebird/3.0",
                          "/usr/lib/aarch64-linux-gnu/firebird/3.0", "/usr/lib/firebird/3.0"}) {
        if (QFileInfo::exists(QString::fromLatin1(r) + "/plugins/libEngine12.so"))
            return QString::fromLatin1(r);
    }
    return {};
}

bool escribir(const QString& path, const QString& texto) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(texto.toUtf8()) >= 0;
}

// Listening on port 0 lets the system pick a free one. The socket closes on return, which leaves
// the number for the server; 0 means that listening failed.
int puertoLibre() {
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    return s.serverPort();
}

} // namespace

ServidorFirebird::ServidorFirebird() {
    running_ = start();
}

ServidorFirebird::~ServidorFirebird() {
    // The server gets five seconds to end by itself before it is killed. Members are destroyed
    // after this body, so the process is dealt with before dir_ removes the files it was using.
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }
}

QString ServidorFirebird::remoto(const QString& archivo) const {
    // The port is a number and needs its own arg call; the two strings then fill the markers that
    // are left, %2 and %3.
    return QStringLiteral("127.0.0.1/%1:%2/%3").arg(port_).arg(dir_.path(), archivo);
}

bool ServidorFirebird::start() {
    const QString root = systemRoot();
    if (!QFileInfo::exists(kServidor) || root.isEmpty()) {
        error_ = QStringLiteral("No está instalado el servidor Firebird (firebird3.0-server)");
        return false;
    }
    port_ = puertoLibre();
    const QString d = dir_.path();
    // The links share the installed plugins and messages, while the configuration and the security
    // database stay private to this folder.
    for (const char* name : {"plugins", "intl", "lib", "UDF", "firebird.msg", "plugins.conf"})
        QFile::link(root + "/" + name, d + "/" + name);
    const QString security = d + "/security3.fdb";
    // The port also ends the IpcName, so servers on different ports do not share that name.
    escribir(d + "/firebird.conf",
             QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                            "ServerMode = Super\nSecurityDatabase = %2\nAuthServer = Srp\n"
                            "UserManager = Srp\nIpcName = tv_prueba_%1\n")
                 .arg(port_)
                 .arg(security));
    escribir(d + "/databases.conf",
             QStringLiteral("security.db = %1\n{\n RemoteAccess = false\n}\n").arg(security));
    QDir().mkpath(d + "/lock");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // isql-fb and the server both get this environment. FIREBIRD makes this folder their root, so
    // they read the configuration written above instead of the installed one.
    env.insert(QStringLiteral("FIREBIRD"), d);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), d + "/lock");
    env.insert(QStringLiteral("FIREBIRD_TMP"), d);

    // The security database, with SYSDBA and the tests' password, made through the engine.
    QProcess isql;
    isql.setProcessEnvironment(env);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    if (!isql.waitForStarted(10000)) {
        error_ = QStringLiteral("No se pudo iniciar isql-fb");
        return false;
    }
    isql.write(QStringLiteral("create database '%1'; commit;\ncreate user SYSDBA password '%2' "
                              "using plugin Srp; commit;\nexit;\n")
                   .arg(security, QString::fromLatin1(kPassword))
                   .toUtf8());
    // End of input lets isql finish even if it never reaches the exit command.
    isql.closeWriteChannel();
    isql.waitForFinished(30000);
    // The file itself is the test of success; if it is absent, isql's merged output explains why.
    if (!QFileInfo::exists(security)) {
        error_ = QStringLiteral("No se creó la base de seguridad: ") +
                 QString::fromLocal8Bit(isql.readAll());
        return false;
    }

    server_.setProcessEnvironment(env);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.start(QString::fromLatin1(kServidor), {});
    if (!server_.waitForStarted(10000)) {
        error_ = QStringLiteral("No se pudo iniciar el servidor Firebird");
        return false;
    }
    // A started process may not be listening yet, so the port is tried up to 100 times, each with
    // at most 100 ms of waiting and a 50 ms pause: about 15 s at the longest.
    for (int i = 0; i < 100; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(port_));
        if (s.waitForConnected(100))
            return true;
        if (server_.state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    error_ = QStringLiteral("El servidor Firebird no atiende: ") +
             QString::fromLocal8Bit(server_.readAll());
    return false;
}

} // namespace conexion_test
