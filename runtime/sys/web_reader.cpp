/*
 * Fetches an http or https address through Qt's network classes and turns the outcome into a
 * WebResult: a size and decoded text, or an error worded in Spanish. get() checks the address,
 * starts the request and keeps its reply in reply_; finish() closes the read, called by the
 * reply's finished signal or by the start timer. reply_ marks the read under way, so a reader
 * handles one at a time and a new get() drops the previous one. read() wraps get() in a local
 * event loop for callers that want a plain return value.
 */
#include "runtime/sys/web_reader.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include "runtime/ui/object.h"

namespace rt {

namespace {

// A byte order mark in the body wins over the declared character set, and UTF-8 is the last
// resort. From text/html; charset="ISO-8859-1"; x=1 the part after charset= is cut at the
// semicolon and loses its quotes, leaving ISO-8859-1.
QString decode(const QByteArray& bytes, const QByteArray& contentType) {
    QByteArray charset;
    const int at = int(contentType.toLower().indexOf("charset="));
    if (at >= 0) {
        charset = contentType.mid(at + 8).trimmed();
        const int end = int(charset.indexOf(';'));
        if (end >= 0)
            charset = charset.left(end);
        charset = charset.trimmed();
        if (charset.startsWith('"'))
            charset = charset.mid(1, charset.size() - 2);
    }
    if (auto bom = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*bom)(bytes);
    if (!charset.isEmpty()) {
        // A name the converter does not know gives an invalid decoder, and the body falls through
        // to UTF-8.
        QStringDecoder d(charset.constData());
        if (d.isValid())
            return d(bytes);
    }
    return QString::fromUtf8(bytes);
}

} // namespace

WebReader::WebReader(QObject* parent) : QObject(parent) {
    manager_ = new QNetworkAccessManager(this);
    startTimer_ = new QTimer(this);
    startTimer_->setSingleShot(true);
    // Passing true tells finish() that the reply is still running and has to be aborted there.
    QObject::connect(startTimer_, &QTimer::timeout, this, [this] {
        if (reply_)
            finish(reply_.data(), true);
    });
}

WebReader::~WebReader() {
    abort();
}

// Negative values count as 0. New limits apply from the next get(); a read under way keeps those
// it started with.
void WebReader::setTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs) {
    resolveMs_ = std::max(0, resolveMs);
    connectMs_ = std::max(0, connectMs);
    sendMs_ = std::max(0, sendMs);
    receiveMs_ = std::max(0, receiveMs);
}

// QNetworkReply::abort() emits finished, so done_ and reply_ are cleared and the reply
// disconnected first; otherwise finish() would report a read that was called off.
void WebReader::abort() {
    startTimer_->stop();
    done_ = nullptr;
    if (reply_) {
        QNetworkReply* r = reply_.data();
        reply_ = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
}

void WebReader::get(const QString& address, std::function<void(const WebResult&)> done) {
    abort();
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        last_ = WebResult();
        last_.errorCode = int(QNetworkReply::ProtocolUnknownError);
        last_.errorText = QStringLiteral("Dirección no válida: %1").arg(address);
        // Answered from the event loop like every other answer.
        QPointer<WebReader> self(this);
        QTimer::singleShot(0, this, [self, done] {
            if (self && done)
                done(self->last_);
        });
        return;
    }
    QNetworkRequest request(url);
    // Redirects are followed, except from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // This limit counts silence, not total time, so a slow answer that keeps arriving is not cut.
    if (receiveMs_ > 0)
        request.setTransferTimeout(receiveMs_);
    done_ = std::move(done);
    reply_ = manager_->get(request);
    QNetworkReply* r = reply_.data();
    QObject::connect(r, &QNetworkReply::metaDataChanged, this, [this] { startTimer_->stop(); });
    QObject::connect(r, &QNetworkReply::finished, this, [this, r] { finish(r, false); });
    // The three steps share one budget: with the defaults, 0 + 60000 + 30000 gives the headers 90
    // seconds to arrive. A step set to 0 adds nothing, and with three zeros the timer is not
    // started.
    const int startLimit = resolveMs_ + connectMs_ + sendMs_;
    if (startLimit > 0 && (connectMs_ > 0 || sendMs_ > 0 || resolveMs_ > 0))
        startTimer_->start(startLimit);
}

namespace {
// The network library speaks English; the user reads what failed, in Spanish, with the address.
QString spanishError(QNetworkReply::NetworkError error, const QUrl& url) {
    const QString host = url.host();
    const QString address = url.toDisplayString();
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("No se encontró el servidor %1 (%2). Revise la conexión a "
                              "Internet.")
            .arg(host, address);
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("El servidor %1 rechazó la conexión (%2).").arg(host, address);
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("El servidor %1 cerró la conexión (%2).").arg(host, address);
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("No se pudo establecer una conexión segura con %1 (%2).")
            .arg(host, address);
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("La red no está disponible (%1).").arg(address);
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("El proxy no permitió llegar a %1 (%2).").arg(host, address);
    default:
        return QStringLiteral("No se pudo leer %1 (error de red %2).")
            .arg(address)
            .arg(int(error));
    }
}
} // namespace

// Ends the current read and ignores a call for another reply. The outcome is stored in last_
// before done runs, so lastResult() already agrees with what done receives.
void WebReader::finish(QNetworkReply* r, bool timedOut) {
    if (r != reply_.data())
        return;
    startTimer_->stop();
    reply_ = nullptr;
    r->disconnect(this);
    WebResult res;
    res.httpStatus = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // abort() disconnects before it cancels, so a cancelled reply seen here comes from the
    // transfer limit and is reported as a time-out.
    const bool silent = timedOut || r->error() == QNetworkReply::OperationCanceledError ||
                        r->error() == QNetworkReply::TimeoutError;
    if (timedOut)
        r->abort();
    if (silent) {
        res.errorCode = int(QNetworkReply::TimeoutError);
        res.errorText = QStringLiteral("Se agotó el tiempo de espera de la respuesta de %1")
                            .arg(r->url().toDisplayString());
    } else if (r->error() != QNetworkReply::NoError && res.httpStatus == 0) {
        res.errorCode = int(r->error());
        res.errorText = spanishError(r->error(), r->url());
    } else {
        // A status means the server did answer, even where Qt also flags an error. A 404 comes
        // this way: its body is read and decoded, result stays -1 and errorCode becomes 404.
        res.bytes = r->readAll();
        res.text = decode(res.bytes, r->header(QNetworkRequest::ContentTypeHeader).toByteArray());
        if (res.httpStatus >= 200 && res.httpStatus < 300) {
            // An empty body gives 0, which read() still takes as success.
            res.result = int(res.bytes.size());
        } else {
            res.errorCode = res.httpStatus;
            res.errorText = QStringLiteral("El servidor respondió %1 a %2.")
                                .arg(res.httpStatus)
                                .arg(r->url().toDisplayString());
        }
    }
    r->deleteLater();
    last_ = res;
    // done_ is emptied before the call because done may start another get(), which stores its own
    // callback there.
    auto done = std::move(done_);
    done_ = nullptr;
    if (done)
        done(last_);
}

int WebReader::read(const QString& url, QString& text) {
    QEventLoop loop;
    bool finished = false;
    PostQueue::Hold hold;
    get(url, [&](const WebResult&) {
        finished = true;
        loop.quit();
    });
    // quit() has no effect on a loop that is not running yet, so an answer delivered before this
    // point must skip exec() or the wait would not end.
    if (!finished)
        loop.exec();
    // On failure the caller's text is left as it was; the reason is in lastResult().
    if (last_.result >= 0)
        text = last_.text;
    return last_.result;
}

} // namespace rt
