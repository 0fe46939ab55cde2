#pragma once

#include <functional>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace rt {

struct WebResult {
    int result = -1; // >= 0 the number of bytes read; negative a failure
    int httpStatus = 0;
    int errorCode = 0; // the HTTP status of a refused request, or the network error number
    QString errorText;
    QByteArray bytes;
    QString text; // the body decoded by its declared character set (UTF-8 by default)
};

// Reads an http/https address without ever blocking the event loop: the window repaints while
// it waits and an unreachable or silent server ends in an error, never a hang.
class WebReader : public QObject {
public:
    explicit WebReader(QObject* parent = nullptr);
    ~WebReader() override;

    // Milliseconds; 0 is no limit for that step. Resolve, connect and send bound the wait for
    // the answer to start, receive bounds each silence while it arrives.
    void setTimeouts(int resolveMs, int connectMs, int sendMs, int receiveMs);
    // Starts a read; done runs on the UI thread when the answer or the time-out comes.
    void get(const QString& url, std::function<void(const WebResult&)> done);
    // Reads and answers result (text filled on success); waits in a local event loop with the
    // posted queue held, so the caller sees it as one call.
    int read(const QString& url, QString& text);
    const WebResult& lastResult() const { return last_; }
    bool busy() const { return !reply_.isNull(); }
    // Ends a read under way; its done is not called.
    void abort();

private:
    void finish(QNetworkReply* reply, bool timedOut);

    QNetworkAccessManager* manager_ = nullptr;
    QPointer<QNetworkReply> reply_;
    QTimer* startTimer_ = nullptr;
    std::function<void(const WebResult&)> done_;
    WebResult last_;
    int resolveMs_ = 0;
    int connectMs_ = 60000;
    int sendMs_ = 30000;
    int receiveMs_ = 30000;
};

} // namespace rt
