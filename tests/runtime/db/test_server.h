/*
 * Prepares a private Firebird root in a temporary folder, sets the administrator's password in it
 * with isql, launches the server and probes its port until a connection is accepted. The order
 * inside start() matters: the configuration and the security database must be in place before
 * either program reads them, and the password is set before the server runs. Once start() has
 * returned true, address() gives connection strings for that server.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

// A Firebird server of the test's own: /usr/sbin/firebird on a free loopback port, with its
// own root, lock folder and security database (a copy of the system's, SYSDBA's password set
// by the test), stopped when the object goes.
class TestServer {
public:
    // Placed between single quotes in an SQL statement, so it must not contain a quote itself.
    static constexpr const char* kPassword = "clave-prueba";

    // Asks the server to end and gives it 5 seconds to close its files before killing it. The
    // waits keep the temporary folder from being removed under a running process.
    ~TestServer() {
        if (proc_.state() != QProcess::NotRunning) {
            proc_.terminate();
            if (!proc_.waitForFinished(5000)) {
                proc_.kill();
                proc_.waitForFinished(2000);
            }
        }
    }

    // False with the reason when this machine cannot run one.
    bool start(QString* why) {
        // Package paths of Firebird 3.0 on 64-bit x86 Debian-like systems; with another layout the
        // check below returns false with a reason.
        const QString sys = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
        const QString secDb = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");
        if (!QFile::exists(QStringLiteral("/usr/sbin/firebird")) || !QFile::exists(sys)) {
            *why = QStringLiteral("no Firebird server installed");
            return false;
        }
        if (!dir_.isValid()) {
            *why = QStringLiteral("no temporary folder");
            return false;
        }
        const QString root = dir_.filePath(QStringLiteral("root"));
        QDir().mkpath(root);
        QDir().mkpath(dir_.filePath(QStringLiteral("lock")));
        // These are linked to the installed files and not copied. The programs look for them under
        // the root given in FIREBIRD.
        for (const char* n : {"plugins", "intl", "lib", "firebird.msg"})
            QFile::link(sys + "/" + QLatin1String(n), root + "/" + QLatin1String(n));
        QFile::copy(sys + "/plugins.conf", root + "/plugins.conf");
        if (!QFile::copy(secDb, root + "/security3.fdb")) {
            *why = QStringLiteral("cannot copy the security database %1").arg(secDb);
            return false;
        }
        // A copied file keeps the permissions of its source, while setting the password has to
        // write to this one.
        QFile::setPermissions(root + "/security3.fdb", QFile::ReadOwner | QFile::WriteOwner);
        port_ = freePort();
        if (port_ <= 0) {
            *why = QStringLiteral("no free loopback port");
            return false;
        }
        QFile conf(root + "/firebird.conf");
        conf.open(QIODevice::WriteOnly);
        // QString::arg replaces every occurrence of a placeholder, so the port fills both the
        // service port and IpcName. The port in IpcName keeps this server's local channel apart
        // from that of another server on the machine.
        conf.write(QStringLiteral("ServerMode = Super\nRemoteServicePort = %1\n"
                                  "RemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2\n"
                                  "IpcName = tvtest%1\n")
                       .arg(port_)
                       .arg(root + "/security3.fdb")
                       .toUtf8());
        // Closing flushes the text to disk before isql and the server read it.
        conf.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD"), root);
        env.insert(QStringLiteral("FIREBIRD_LOCK"), dir_.filePath(QStringLiteral("lock")));
        // Firebird clients take these two as default credentials, so values left in the caller's
        // environment could change who logs in.
        env.remove(QStringLiteral("ISC_USER"));
        env.remove(QStringLiteral("ISC_PASSWORD"));

        // SYSDBA's password, set through the engine on the security database itself.
        QProcess isql;
        isql.setProcessEnvironment(env);
        // The database is given as a plain path with no host, so isql opens it with the embedded
        // engine and needs no password or running server.
        isql.start(QStringLiteral("/usr/bin/isql-fb"),
                   {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                    root + "/security3.fdb"});
        if (!isql.waitForStarted(5000)) {
            *why = QStringLiteral("isql-fb does not start");
            return false;
        }
        // CREATE OR ALTER works whether or not the copied database already has this user.
        isql.write(QStringLiteral("CREATE OR ALTER USER SYSDBA PASSWORD '%1' USING PLUGIN Srp;\n"
                                  "COMMIT;\nQUIT;\n")
                       .arg(QLatin1String(kPassword))
                       .toUtf8());
        // End of input, so isql cannot sit waiting for more commands.
        isql.closeWriteChannel();
        if (!isql.waitForFinished(20000) || isql.exitCode() != 0) {
            *why = QStringLiteral("cannot set SYSDBA's password: %1")
                       .arg(QString::fromUtf8(isql.readAllStandardError()));
            return false;
        }

        proc_.setProcessEnvironment(env);
        // Puts both output streams into one, so the text read for a stopped server includes its
        // error messages.
        proc_.setProcessChannelMode(QProcess::MergedChannels);
        proc_.start(QStringLiteral("/usr/sbin/firebird"), {});
        if (!proc_.waitForStarted(5000)) {
            *why = QStringLiteral("/usr/sbin/firebird does not start");
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        // A started process is not yet a listening one, so the port is tried about every 100 ms
        // for up to 15 seconds.
        while (clock.elapsed() < 15000) {
            if (proc_.state() == QProcess::NotRunning) {
                *why = QStringLiteral("the server stopped: %1")
                           .arg(QString::fromUtf8(proc_.readAll()));
                return false;
            }
            if (accepts(port_))
                return true;
            QThread::msleep(100);
        }
        *why = QStringLiteral("the server does not listen on port %1").arg(port_);
        return false;
    }

    // Firebird's host/port:path form. The port is 0 until start() has chosen one.
    QString address(const QString& path) const {
        return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(path);
    }
    QString folder() const { return dir_.path(); }

private:
    // The address is zeroed, so bind() asks for port 0 and the system picks a free one, which
    // getsockname() reads back. The socket is closed again so that the server can take the port.
    // Returns -1 if either call fails.
    static int freePort() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        int port = -1;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        ::close(s);
        return port;
    }
    // Makes a real connection and drops it at once; it is refused as long as nothing listens on
    // the port.
    static bool accepts(int port) {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        return ok;
    }

    // Declared before proc_ so that it is destroyed after it: the folder goes once the process
    // object is done with it.
    QTemporaryDir dir_;
    QProcess proc_;
    int port_ = 0;
};
