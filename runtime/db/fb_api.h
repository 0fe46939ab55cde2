#pragma once
// Shared plumbing over fbclient's OO API; only runtime/db includes it.

#include <QByteArray>
#include <QString>

#include <firebird/Interface.h>

#include "runtime/db/db_status.h"

namespace rt::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();

// One reusable status per owner: every API call clears it first, so no allocation per call.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &wrapper_; }
    Firebird::CheckStatusWrapper* get() { return &wrapper_; }
    bool failed() const;
    // The error as the caller sees it: -1, SQLCODE, gds code and Firebird's formatted text.
    DbStatus toDbStatus();
    long long firstCode() const;
    bool has(long long gdsCode) const;

private:
    Firebird::IStatus* raw_;
    Firebird::CheckStatusWrapper wrapper_;
};

// A DbStatus for one Firebird error number, formatted by Firebird itself.
DbStatus errorFor(long long gdsCode, const QString& argument = {});
// A DbStatus for a failure found by the runtime itself (no database text exists).
DbStatus runtimeError(const QString& text);

} // namespace rt::fb
