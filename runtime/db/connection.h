#pragma once

#include <QString>

#include "runtime/db/db_status.h"
#include "runtime/db/dsn.h"

namespace Firebird {
class IAttachment;
}

namespace rt {

// One attachment to a Firebird database: an embedded file path or host[/port]:path on a
// server, with user, password, role and the connection character set (UTF8 by default).
// Calls never throw; they answer true/false and keep the database's text in status().
class Connection {
public:
    Connection();
    ~Connection(); // detaches
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool attach(const ConnectParams& params);
    // Creates the database (dialect 3, default character set UTF8) and stays attached to it.
    bool create(const ConnectParams& params, int pageSize = 8192);
    bool detach();
    // Detaches and drops the database file (for temporary databases).
    bool dropDatabase();
    bool isAttached() const { return att_ != nullptr; }

    const DbStatus& status() const { return status_; }
    const ConnectParams& params() const { return params_; }
    Firebird::IAttachment* attachment() const { return att_; }

    // An embedded attach refused because another engine instance holds the file (a killed
    // copy, for a few seconds) is retried this long before it fails. 10 s unless changed.
    static void setAttachRetryMs(int ms);
    static int attachRetryMs();

private:
    bool open(const ConnectParams& params, bool create, int pageSize);

    Firebird::IAttachment* att_ = nullptr;
    ConnectParams params_;
    DbStatus status_;
};

} // namespace rt
