#pragma once

namespace rt {

// A cursor of a transaction that something is still reading in steps (a data window whose rows
// arrive in slices). A COMMIT or ROLLBACK closes every cursor of the transaction, and a write on
// it could show up in rows not read yet, so the transaction has each pending fetch read its rest
// first.
class PendingFetch {
public:
    virtual ~PendingFetch() = default;
    // Reads every remaining row now (before a commit, a rollback or a write).
    virtual void readRest() = 0;
    // The transaction is going away: the cursor is gone with it, nothing more is read.
    virtual void transactionGone() = 0;
};

} // namespace rt
