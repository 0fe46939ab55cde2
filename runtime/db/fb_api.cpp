/*
 * Supplies the process-wide master and util interfaces and turns Firebird status vectors into
 * DbStatus values. A Status lends its wrapper to an API call and afterwards reads the outcome from
 * the raw status beneath it. Errors from real calls and those built by errorFor() share
 * formatted(), so both read alike, while runtimeError() needs no engine status.
 */
#include "runtime/db/fb_api.h"

#include <ibase.h>

namespace rt::fb {

Firebird::IMaster* master() {
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util() {
    static Firebird::IUtil* u = master()->getUtilInterface();
    return u;
}

// Relies on raw_ being declared before wrapper_, since members are initialised in declaration
// order.
Status::Status() : raw_(master()->getStatus()), wrapper_(raw_) {}

Status::~Status() {
    raw_->dispose();
}

// Only the error bit counts; a status that carries just warnings is not a failure.
bool Status::failed() const {
    return (raw_->getState() & Firebird::IStatus::STATE_ERRORS) != 0;
}

long long Status::firstCode() const {
    const intptr_t* v = raw_->getErrors();
    return (v && v[0] == isc_arg_gds) ? v[1] : 0;
}

bool Status::has(long long gdsCode) const {
    const intptr_t* v = raw_->getErrors();
    if (!v)
        return false;
    // Walk the clusters: every gds code is preceded by isc_arg_gds.
    for (int i = 0; v[i] != isc_arg_end;) {
        if (v[i] == isc_arg_gds && v[i + 1] == gdsCode)
            return true;
        // A cstring cluster takes three slots (tag, length, pointer), the others two. A wrong step
        // would read an argument as a tag.
        i += (v[i] == isc_arg_cstring) ? 3 : 2;
    }
    return false;
}

static QString formatted(Firebird::IStatus* st) {
    QByteArray buf(4096, '\0');
    util()->formatStatus(buf.data(), unsigned(buf.size()), st);
    return QString::fromUtf8(buf.constData()).trimmed();
}

// Does not check failed(): even a status without errors would come out as -1, so call it only
// after a failure.
DbStatus Status::toDbStatus() {
    DbStatus s;
    s.sqlCode = -1;
    s.gdsCode = firstCode();
    s.sqlDbCode = isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(raw_->getErrors()));
    s.sqlErrText = formatted(raw_);
    if (s.sqlErrText.isEmpty())
        s.sqlErrText = QStringLiteral("Error de la base de datos");
    return s;
}

DbStatus errorFor(long long gdsCode, const QString& argument) {
    Firebird::IStatus* st = master()->getStatus();
    // Kept in a named local because v stores a bare pointer into its bytes, which a temporary
    // would leave dangling.
    const QByteArray arg = argument.toUtf8();
    intptr_t v[6] = {isc_arg_gds, intptr_t(gdsCode), isc_arg_end, 0, 0, 0};
    if (!argument.isEmpty()) {
        v[2] = isc_arg_string;
        v[3] = reinterpret_cast<intptr_t>(arg.constData());
        v[4] = isc_arg_end;
    }
    st->setErrors(v);
    DbStatus s;
    s.sqlCode = -1;
    s.gdsCode = gdsCode;
    s.sqlDbCode = isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(st->getErrors()));
    s.sqlErrText = formatted(st);
    st->dispose();
    return s;
}

DbStatus runtimeError(const QString& text) {
    DbStatus s;
    s.sqlCode = -1;
    // gdsCode stays 0, as no engine error number belongs to this failure.
    s.sqlDbCode = -1;
    s.sqlErrText = text;
    return s;
}

} // namespace rt::fb
