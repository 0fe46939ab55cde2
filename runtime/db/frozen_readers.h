#pragma once

#include <memory>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>

namespace rt {

class Connection;
class Transaction;

// Readers of one statement in parts, side by side: attachments of their own to the database of
// a connection, kept while it lives, each reading a read-only snapshot. Firebird cannot hand one
// snapshot to several attachments, so the snapshots are started while every table the statement
// reads is reserved against writers: then no transaction holds uncommitted changes to them and
// none can make any, and every part sees the same committed books.
class FrozenReaders {
public:
    explicit FrozenReaders(Connection& main);
    ~FrozenReaders();
    FrozenReaders(const FrozenReaders&) = delete;
    FrozenReaders& operator=(const FrozenReaders&) = delete;

    // `n` readers, each in a snapshot of the same state of the tables `sql` reads; none when that
    // state could not be held (a writer was at work on one of them, or an attachment failed):
    // the caller then reads in one part as usual. Each reader is lent to the caller, used by one
    // thread at a time, its transaction ended by whoever used it, and given back with release().
    std::vector<Transaction*> start(int n, const QString& sql);
    void release(Transaction* reader);

    // The tables `sql` reads: those it names and those its views, procedures and functions read,
    // through every level (found once per text).
    QStringList tablesRead(const QString& sql);

private:
    // `n` readers no one has borrowed, attached if need be; empty when an attachment failed.
    std::vector<size_t> freeReaders(int n);
    bool loadCatalog();

    struct Reader {
        std::unique_ptr<Transaction> t;
        bool lent = false;
    };
    Connection& main_;
    std::vector<Reader> readers_;
    QHash<QString, QStringList> tables_;
    // User tables; views, procedures and functions with what each reads directly.
    QHash<QString, bool> isTable_;
    QHash<QString, QStringList> reads_;
    bool catalogLoaded_ = false;
};

} // namespace rt
