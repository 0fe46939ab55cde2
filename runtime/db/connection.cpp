/*
 * Opens, creates, closes and drops one Firebird attachment. Both ways in, attach() and create(),
 * run through open(), which closes what was held, builds a parameter block from ConnectParams and
 * asks the provider until it succeeds or gives up. Errors gather in a local fb::Status and are
 * copied to status_, while a non-null att_ is the one sign of being attached. The retry limit is a
 * single value shared by all connections of the process.
 */
#include "runtime/db/connection.h"

#include <QElapsedTimer>
#include <QThread>

#include <ibase.h>

#include "runtime/db/fb_api.h"

namespace rt {

namespace {
int g_retryMs = 10000;

// "srv:/data/a.fdb" has its colon at 3 and counts as remote. "/data/a:b.fdb" starts with a slash
// and a plain "a.fdb" gives -1, so both are local and may be retried by open().
bool isRemote(const QString& db) {
    // host:path or host/port:path; "C:/..." style drive letters do not occur here.
    const int colon = db.indexOf(':');
    return colon > 0 && !db.startsWith('/');
}
} // namespace

Connection::Connection() = default;

Connection::~Connection() {
    detach();
}

void Connection::setAttachRetryMs(int ms) {
    g_retryMs = ms;
}

int Connection::attachRetryMs() {
    return g_retryMs;
}

bool Connection::attach(const ConnectParams& params) {
    return open(params, false, 0);
}

bool Connection::create(const ConnectParams& params, int pageSize) {
    return open(params, true, pageSize);
}

bool Connection::open(const ConnectParams& params, bool create, int pageSize) {
    // An error from closing the old attachment is wiped by the clear() below, so status() speaks
    // only of this open.
    detach();
    status_.clear();
    params_ = params;
    fb::Status st;
    Firebird::IXpbBuilder* dpb =
        fb::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
    const QByteArray user =
        (params.user.isEmpty() ? QStringLiteral("SYSDBA") : params.user).toUtf8();
    dpb->insertString(&st, isc_dpb_user_name, user.constData());
    if (!params.password.isEmpty())
        dpb->insertString(&st, isc_dpb_password, params.password.toUtf8().constData());
    if (!params.role.isEmpty())
        dpb->insertString(&st, isc_dpb_sql_role_name, params.role.toUtf8().constData());
    const QByteArray charset =
        (params.charset.isEmpty() ? QStringLiteral("UTF8") : params.charset).toUtf8();
    dpb->insertString(&st, isc_dpb_lc_ctype, charset.constData());
    // Tells the engine that the file name is UTF-8, which matches the toUtf8() of the path below.
    dpb->insertTag(&st, isc_dpb_utf8_filename);
    if (create) {
        dpb->insertString(&st, isc_dpb_set_db_charset, "UTF8");
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        if (pageSize > 0)
            dpb->insertInt(&st, isc_dpb_page_size, pageSize);
    }
    const QByteArray path = params.database.toUtf8();
    Firebird::IProvider* prov = fb::master()->getDispatcher();
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (create)
            att_ = prov->createDatabase(&st, path.constData(), dpb->getBufferLength(&st),
                                        dpb->getBuffer(&st));
        else
            att_ = prov->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st),
                                        dpb->getBuffer(&st));
        if (!st.failed())
            break;
        att_ = nullptr;
        // A killed copy's engine keeps the file for a few seconds; wait for it, not forever.
        if (!create && !isRemote(params.database) && st.has(isc_already_opened) &&
            clock.elapsed() < g_retryMs) {
            // With the default 10000 ms and pauses of 250 ms this makes about 40 tries at most,
            // fewer when the attach itself is slow.
            QThread::msleep(250);
            continue;
        }
        status_ = st.toDbStatus();
        break;
    }
    prov->release();
    dpb->dispose();
    return att_ != nullptr;
}

bool Connection::detach() {
    // Nothing to close counts as success, so open() and the destructor can call this without a
    // check.
    if (!att_)
        return true;
    fb::Status st;
    att_->detach(&st);
    if (st.failed()) {
        status_ = st.toDbStatus();
        // The handle is gone either way for a lost connection; free it and report.
        att_->release();
        att_ = nullptr;
        return false;
    }
    // A successful detach frees the interface itself, hence no release() here as on the failure
    // path.
    att_ = nullptr;
    status_.clear();
    return true;
}

bool Connection::dropDatabase() {
    if (!att_)
        return false;
    fb::Status st;
    att_->dropDatabase(&st);
    // On failure att_ is kept: the connection still counts as attached and the destructor will
    // detach it.
    if (st.failed()) {
        status_ = st.toDbStatus();
        return false;
    }
    att_ = nullptr;
    status_.clear();
    return true;
}

} // namespace rt
