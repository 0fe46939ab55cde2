#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include "runtime/core/value.h"
#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"

namespace {

using rt::test::PreparedDatabase;
using rt::test::TempDatabase;

void write(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

long long scalar(rt::Transaction& t, const QString& sql) {
    rt::Value v((long long)-1);
    if (t.selectInto(sql, {}, {&v}) != 0)
        return -1;
    t.commit();
    return v.toLongLong();
}

// A recipe over a migrations folder of the test's own, the prepared files kept in a folder of
// the test's own; `fills` counts how often the database was made.
class PreparedDatabases : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scripts.isValid() && kept.isValid());
        qputenv("TV_PREPARED_DATABASES", QFile::encodeName(kept.path()));
        write(scripts.filePath("0001_libro.sql"),
              "CREATE TABLE libro (id INTEGER NOT NULL PRIMARY KEY, monto NUMERIC(18,2));\n");
        recipe.name = QStringLiteral("prueba");
        recipe.migrationsFolder = scripts.path();
        recipe.fill = [this](rt::Transaction& t, QString* error) {
            ++fills;
            if (t.execute(QStringLiteral("INSERT INTO libro (id, monto) VALUES (1, 10.50)")) != 0) {
                *error = t.sqlErrText();
                return false;
            }
            return true;
        };
    }
    void TearDown() override { qunsetenv("TV_PREPARED_DATABASES"); }

    QString keptFile() const {
        return rt::test::preparedDatabaseFolder() + "/" + rt::test::preparedDatabaseFile(recipe);
    }

    QTemporaryDir scripts;
    QTemporaryDir kept;
    PreparedDatabase recipe;
    int fills = 0;
};

TEST_F(PreparedDatabases, MadeOnceAndEachTestWritesItsOwnCopy) {
    TempDatabase a(recipe);
    ASSERT_TRUE(a.isValid()) << qPrintable(a.error());
    TempDatabase b(recipe);
    ASSERT_TRUE(b.isValid()) << qPrintable(b.error());
    EXPECT_EQ(fills, 1);
    EXPECT_TRUE(QFileInfo::exists(keptFile()));
    EXPECT_NE(a.path(), b.path());

    EXPECT_EQ(scalar(a.transaction(), "SELECT COUNT(*) FROM libro WHERE monto = 10.50"), 1);
    ASSERT_EQ(a.transaction().execute(QStringLiteral("INSERT INTO libro (id, monto) VALUES (2, 1)")), 0);
    ASSERT_TRUE(a.transaction().commit());
    EXPECT_EQ(scalar(a.transaction(), "SELECT COUNT(*) FROM libro"), 2);
    // Neither the other copy nor the kept file saw it.
    EXPECT_EQ(scalar(b.transaction(), "SELECT COUNT(*) FROM libro"), 1);
    TempDatabase c(recipe);
    ASSERT_TRUE(c.isValid()) << qPrintable(c.error());
    EXPECT_EQ(scalar(c.transaction(), "SELECT COUNT(*) FROM libro"), 1);
}

// Fault pinned: a kept file made from older scripts must never be served.
TEST_F(PreparedDatabases, ChangedOrAddedScriptMakesItAgain) {
    {
        TempDatabase a(recipe);
        ASSERT_TRUE(a.isValid()) << qPrintable(a.error());
    }
    const QString before = keptFile();
    write(scripts.filePath("0002_nombre.sql"), "ALTER TABLE libro ADD nombre VARCHAR(40);\n");
    {
        TempDatabase b(recipe);
        ASSERT_TRUE(b.isValid()) << qPrintable(b.error());
        EXPECT_EQ(scalar(b.transaction(), "SELECT COUNT(nombre) FROM libro"), 0);
    }
    write(scripts.filePath("0002_nombre.sql"), "ALTER TABLE libro ADD detalle VARCHAR(40);\n");
    TempDatabase c(recipe);
    ASSERT_TRUE(c.isValid()) << qPrintable(c.error());
    EXPECT_EQ(scalar(c.transaction(), "SELECT COUNT(detalle) FROM libro"), 0);
    EXPECT_EQ(fills, 3);
    // Only the current version is kept.
    EXPECT_FALSE(QFileInfo::exists(before));
    EXPECT_EQ(QDir(kept.path()).entryList({"prueba-*.fdb"}).size(), 1);
}

TEST_F(PreparedDatabases, SameScriptsElsewhereShareTheFile) {
    QTemporaryDir otra;
    ASSERT_TRUE(QFile::copy(scripts.filePath("0001_libro.sql"), otra.filePath("0001_libro.sql")));
    PreparedDatabase moved = recipe;
    moved.migrationsFolder = otra.path();
    EXPECT_EQ(rt::test::preparedDatabaseFile(moved), rt::test::preparedDatabaseFile(recipe));
}

// Fault pinned: a test killed while it made the file must not keep the others waiting.
TEST_F(PreparedDatabases, LockOfAKilledMakerIsTakenOver) {
    const QString lockPath = kept.filePath("prueba.lock");
    QByteArray info;
    {
        QLockFile mine(lockPath);
        ASSERT_TRUE(mine.lock());
        QFile f(lockPath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        info = f.readAll();
    }
    // The lock as a maker leaves it when killed: its process is gone.
    QProcess maker;
    maker.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(maker.waitForStarted(10000));
    const qint64 pid = maker.processId();
    maker.kill();
    ASSERT_TRUE(maker.waitForFinished(10000));
    info = QByteArray::number(pid) + info.mid(info.indexOf('\n'));
    write(lockPath, info);

    TempDatabase db(recipe);
    ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
    // Made through the lock, not by the test on its own after giving up on it.
    EXPECT_TRUE(QFileInfo::exists(keptFile()));
}

TEST_F(PreparedDatabases, FailingScriptIsReportedAndNothingKept) {
    write(scripts.filePath("0002_mala.sql"), "ALTER TABLE no_existe ADD x INTEGER;\n");
    TempDatabase db(recipe);
    EXPECT_FALSE(db.isValid());
    EXPECT_TRUE(db.error().contains("0002_mala.sql")) << qPrintable(db.error());
    EXPECT_EQ(QDir(kept.path()).entryList({"prueba-*"}).size(), 0);
}

} // namespace
