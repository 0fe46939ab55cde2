/*
 * Runs rt::WebReader against an HTTP server that lives in the test's own process and thread, so no
 * outside network is needed. The server answers through the same event loop the test runs in, so a
 * blocking read() can only succeed if it keeps that loop turning while it waits. The tests check
 * the decoded text, the error code and message in lastResult(), the time limits, and the callback
 * form get().
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "runtime/sys/web_reader.h"
#include "runtime/ui/object.h"

namespace {

// A small HTTP server on 127.0.0.1: /hola answers, /utf16 answers UTF-16LE, /callado never
// answers, anything else is 404.
class LocalServer : public QTcpServer {
public:
    LocalServer() {
        // Port 0 lets the system pick a free port; url() reads the real one back through
        // serverPort().
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [s] {
                    const QByteArray request = s->readAll();
                    // The second word of the request line is the path: "GET /hola HTTP/1.1" gives
                    // "/hola". value(1) gives an empty array when there is no second word, which
                    // ends in the 404 branch.
                    const QByteArray path = request.split(' ').value(1);
                    // Returning with the socket left open and nothing written makes the client
                    // wait until its own limit ends the request.
                    if (path == "/callado")
                        return;
                    QByteArray body, type = "text/plain; charset=utf-8", status = "200 OK";
                    if (path == "/hola") {
                        body = QString("¡Hola, Guatemala!").toUtf8();
                    } else if (path == "/utf16") {
                        const QString t = "Añil";
                        // "Añil" is four UTF-16 units, so the body is 2 mark bytes plus 8 text
                        // bytes. The content type names no charset, which leaves the leading bytes
                        // as the sign of the encoding.
                        body = QByteArray("\xFF\xFE", 2) +
                               QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
                        type = "application/octet-stream";
                    } else {
                        status = "404 Not Found";
                        body = "no";
                    }
                    s->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type +
                             "\r\nContent-Length: " + QByteArray::number(body.size()) +
                             "\r\nConnection: close\r\n\r\n" + body);
                    // Closes only after the bytes still waiting have been written, so the answer
                    // isn't cut short.
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString url(const char* path) const {
        return QString("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }
};

TEST(WebReader, ReadsTextAndBytes) {
    LocalServer server;
    rt::WebReader reader;
    reader.setTimeouts(0, 2000, 2000, 2000);
    QString text;
    EXPECT_GT(reader.read(server.url("/hola"), text), 0);
    EXPECT_EQ(text, "¡Hola, Guatemala!");
    EXPECT_EQ(reader.lastResult().httpStatus, 200);
    EXPECT_EQ(reader.lastResult().bytes, QString("¡Hola, Guatemala!").toUtf8());
    EXPECT_GT(reader.read(server.url("/utf16"), text), 0);
    EXPECT_EQ(text, "Añil");
}

TEST(WebReader, NotFoundIsAFailureWithItsCode) {
    LocalServer server;
    rt::WebReader reader;
    // A starting value that no answer contains, to show that a failed read leaves the caller's
    // string alone.
    QString text = "antes";
    EXPECT_LT(reader.read(server.url("/falta"), text), 0);
    EXPECT_EQ(reader.lastResult().errorCode, 404);
    EXPECT_EQ(reader.lastResult().errorText,
              "El servidor respondió 404 a " + server.url("/falta") + ".");
    EXPECT_EQ(text, "antes");
}

TEST(WebReader, SilentServerTimesOutWithoutFreezingTheLoop) {
    LocalServer server;
    rt::WebReader reader;
    reader.setTimeouts(0, 300, 300, 300);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    bool posted = false;
    rt::PostQueue::enqueue(nullptr, [&] { posted = true; });
    QElapsedTimer clock;
    clock.start();
    QString text;
    EXPECT_LT(reader.read(server.url("/callado"), text), 0);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_GT(ticks, 3);  // the event loop went on while waiting
    EXPECT_FALSE(posted); // but the posted queue waited for the caller
    EXPECT_FALSE(reader.lastResult().errorText.isEmpty());
    // Draining by hand shows the call was held back, not lost. It must run before the test ends,
    // since the lambda refers to a local.
    rt::PostQueue::drain();
    EXPECT_TRUE(posted);
}

TEST(WebReader, UnreachableHostAndBadAddressesAnswerAtOnce) {
    quint16 closedPort;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        // The probe closes at the end of the block, leaving a port number on which nothing
        // listens.
        closedPort = probe.serverPort();
    }
    rt::WebReader reader;
    // Limits far above the 5000 ms checked below, so passing means the failures came from the
    // refusal and the bad addresses, not from a timeout.
    reader.setTimeouts(0, 120000, 120000, 60000);
    QElapsedTimer clock;
    clock.start();
    QString text;
    EXPECT_LT(reader.read(QString("http://127.0.0.1:%1/x").arg(closedPort), text), 0);
    EXPECT_NE(reader.lastResult().errorCode, 0);
    // The failure reads in Spanish and names the address, not the network library's English.
    EXPECT_EQ(reader.lastResult().errorText,
              QString("El servidor 127.0.0.1 rechazó la conexión (http://127.0.0.1:%1/x).")
                  .arg(closedPort));
    EXPECT_LT(reader.read("ftp://127.0.0.1/x", text), 0);
    EXPECT_LT(reader.read("no es una dirección", text), 0);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(WebReader, CompletionComesThroughTheEventLoop) {
    LocalServer server;
    rt::WebReader reader;
    bool done = false;
    reader.get(server.url("/hola"), [&](const rt::WebResult& r) {
        done = true;
        EXPECT_EQ(r.text, "¡Hola, Guatemala!");
    });
    EXPECT_FALSE(done);
    QElapsedTimer clock;
    clock.start();
    // The time bound turns a completion that never comes into a failed check instead of a hang.
    while (!done && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(done);
}

} // namespace
