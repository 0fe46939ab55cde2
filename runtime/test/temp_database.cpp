#include "runtime/test/temp_database.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include "runtime/db/connection.h"
#include "runtime/db/transaction.h"

namespace rt::test {

namespace {

// A lock older than this is taken over even when its maker seems alive (a lock file cut short,
// a maker that hung); a waiter gives up a little later and makes its own database.
constexpr int kStaleLockMs = 5 * 60 * 1000;
constexpr int kPrepareWaitMs = kStaleLockMs + 60 * 1000;

ConnectParams paramsFor(const QString& path) {
    ConnectParams p;
    p.database = path;
    p.user = QStringLiteral("SYSDBA");
    return p;
}

// Names and contents, relative to the folder: the same scripts give the same key in any checkout.
void hashFolder(QCryptographicHash& h, const QString& folder) {
    if (folder.isEmpty())
        return;
    const QDir base(folder);
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << base.relativeFilePath(it.next());
    files.sort();
    h.addData(QByteArray::number(files.size()));
    for (const QString& f : files) {
        QFile file(base.filePath(f));
        const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        h.addData(f.toUtf8());
        h.addData(QByteArray::number(content.size()) + ':');
        h.addData(content);
    }
}

// The libraries beside the executable as built: a changed migration runner or loader makes a
// new file.
void hashLibraries(QCryptographicHash& h) {
    const QDir dir(QCoreApplication::applicationDirPath());
    for (const QFileInfo& fi :
         dir.entryInfoList({QStringLiteral("lib*.so*")}, QDir::Files, QDir::Name)) {
        h.addData(fi.fileName().toUtf8());
        h.addData(QByteArray::number(fi.size()) + ':' +
                  QByteArray::number(fi.lastModified().toMSecsSinceEpoch()));
    }
}

// Creates the file, applies the folder and runs `fill`, leaving `t` connected to it.
bool makeDatabase(const QString& path, const QString& migrationsFolder,
                  const std::function<bool(Transaction&, QString*)>& fill, Transaction& t,
                  MigrationResult* migrations, QString* error) {
    {
        Connection c;
        if (!c.create(paramsFor(path))) {
            *error = c.status().sqlErrText;
            return false;
        }
    }
    if (!t.connect(paramsFor(path))) {
        *error = t.sqlErrText();
        return false;
    }
    if (!migrationsFolder.isEmpty()) {
        *migrations = applyMigrations(t, migrationsFolder);
        if (!migrations->ok) {
            *error = migrations->failedScript + ": " + migrations->error;
            return false;
        }
    }
    if (fill) {
        QString why;
        if (!fill(t, &why)) {
            *error = why.isEmpty() ? QStringLiteral("No se pudo llenar la base de datos") : why;
            return false;
        }
        if (t.inTransaction() && !t.commit()) {
            *error = t.sqlErrText();
            return false;
        }
    }
    return true;
}

enum class Prepared { Ready, Failed, NotNow };

// Makes the kept file of the recipe unless it is there already. The first process makes it
// under a name of its own and renames it when complete, so nobody copies half a file; the
// others wait on the lock. A maker that died leaves a lock that is taken over at once.
Prepared prepare(const PreparedDatabase& recipe, const QString& kept, QString* error) {
    const QString folder = QFileInfo(kept).absolutePath();
    if (!QDir().mkpath(folder))
        return Prepared::NotNow;
    QLockFile lock(folder + QLatin1Char('/') + recipe.name + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(kPrepareWaitMs))
        return Prepared::NotNow;
    if (QFileInfo::exists(kept))
        return Prepared::Ready;
    const QString building =
        kept + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile::remove(building);
    bool ok;
    {
        Transaction t;
        MigrationResult migrations;
        ok = makeDatabase(building, recipe.migrationsFolder, recipe.fill, t, &migrations, error);
        if (t.isConnected()) {
            if (!ok)
                t.rollback();
            ok = t.disconnect() && ok;
        }
    }
    if (ok && !QFile::rename(building, kept)) {
        *error = QStringLiteral("No se pudo guardar %1").arg(kept);
        ok = false;
    }
    if (!ok) {
        QFile::remove(building);
        return Prepared::Failed;
    }
    // Earlier versions of the recipe are of no use to this build any more.
    const QFileInfoList old =
        QDir(folder).entryInfoList({recipe.name + QStringLiteral("-*.fdb")}, QDir::Files);
    for (const QFileInfo& fi : old) {
        if (fi.fileName() != QFileInfo(kept).fileName())
            QFile::remove(fi.filePath());
    }
    return Prepared::Ready;
}

} // namespace

QString preparedDatabaseFolder() {
    const QString env = qEnvironmentVariable("TV_PREPARED_DATABASES");
    if (!env.isEmpty())
        return env;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/prepared-databases");
}

QString preparedDatabaseFile(const PreparedDatabase& recipe) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    hashFolder(h, recipe.migrationsFolder);
    for (const QString& f : recipe.folders) {
        h.addData(QByteArrayLiteral("|folder|"));
        hashFolder(h, f);
    }
    h.addData(QByteArrayLiteral("|libraries|"));
    hashLibraries(h);
    return recipe.name + QLatin1Char('-') + QString::fromLatin1(h.result().toHex().left(16)) +
           QStringLiteral(".fdb");
}

TempDatabase::TempDatabase(const QString& migrationsFolder)
    : dir_(QDir::tempPath() + "/tvdb-XXXXXX"), tr_(std::make_unique<Transaction>()) {
    if (!makeFolder())
        return;
    valid_ = makeDatabase(path_, migrationsFolder, {}, *tr_, &migrations_, &error_);
}

TempDatabase::TempDatabase(const PreparedDatabase& recipe)
    : dir_(QDir::tempPath() + "/tvdb-XXXXXX"), tr_(std::make_unique<Transaction>()) {
    if (!makeFolder())
        return;
    const QString kept = preparedDatabaseFolder() + QLatin1Char('/') + preparedDatabaseFile(recipe);
    // A second round when a newer build removed the file between the check and the copy.
    for (int round = 0; round < 2; ++round) {
        const Prepared p = prepare(recipe, kept, &error_);
        if (p == Prepared::Failed)
            return;
        if (p == Prepared::NotNow)
            break;
        if (QFile::copy(kept, path_)) {
            QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
            valid_ = connect();
            return;
        }
    }
    // No kept file to be had (no place for it, its maker hung): this test makes its own.
    QFile::remove(path_);
    migrations_ = MigrationResult();
    valid_ = makeDatabase(path_, recipe.migrationsFolder, recipe.fill, *tr_, &migrations_, &error_);
}

bool TempDatabase::makeFolder() {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("No se pudo crear la carpeta temporal");
        return false;
    }
    path_ = dir_.filePath(QStringLiteral("test.fdb"));
    return true;
}

bool TempDatabase::connect() {
    if (tr_->connect(params()))
        return true;
    error_ = tr_->sqlErrText();
    return false;
}

TempDatabase::~TempDatabase() {
    if (tr_->isConnected()) {
        tr_->rollback();
        tr_->disconnect();
    }
    tr_.reset();
    // Dropping needs the only attachment; when a test left another one open the folder's
    // removal below still takes the file away.
    Connection c;
    if (c.attach(params()))
        c.dropDatabase();
    QFile::remove(path_);
}

ConnectParams TempDatabase::params() const {
    return paramsFor(path_);
}

} // namespace rt::test
