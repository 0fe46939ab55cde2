/*
 * Runs the real Firebird engine inside the test process and checks that its database files can be
 * shared with other programs, and that failed attaches are reported in the database's own words.
 * Most tests start from a temporary database that this process holds open, then launch gbak or
 * isql against the same file. Others point a transaction at a bad path, a locked file or a
 * separate server. The attach retry time and the FIREBIRD variables are process-wide, so tests
 * that change such state must put it back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "runtime/core/value.h"
#include "runtime/db/connection.h"
#include "runtime/db/embedded_root.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"
#include "tests/runtime/db/test_server.h"

namespace {

using rt::Value;

// A held database with one committed table of 5 rows.
class HeldDatabase : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body. The table is committed before the
    // insert is prepared, because Firebird does not let a transaction use a table it has just
    // created.
    void SetUp() override {
        ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
        rt::Transaction& t = db.transaction();
        ASSERT_EQ(t.execute(QStringLiteral("CREATE TABLE libro (id INTEGER, monto NUMERIC(18,2))")),
                  0);
        ASSERT_TRUE(t.commit());
        rt::Statement ins(t, QStringLiteral("INSERT INTO libro VALUES (?, ?)"));
        // The mantissa carries two decimals: i = 3 gives 303, that is 3.03. The five amounts add
        // up to 1515 hundredths, the 15.15 that the backup test looks for.
        for (int i = 1; i <= 5; ++i)
            ASSERT_EQ(ins.execute({Value(i), Value(rt::Decimal::fromMantissa(i * 101, 2))}), 0);
        // Other processes see only committed rows, so the tool tests depend on this commit.
        ASSERT_TRUE(t.commit());
    }

    // Tools run with the program's root (inherited FIREBIRD) and credentials from the
    // environment, never on their command line.
    static QProcessEnvironment toolEnv() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
        env.insert(QStringLiteral("ISC_PASSWORD"), QStringLiteral("masterkey"));
        return env;
    }

    // Created anew for each test, so a deleted row or an extra one can't reach the next test.
    rt::test::TempDatabase db;
};

// In SuperClassic mode Firebird coordinates processes through a shared lock table and does not
// take the file for itself, which is what the tests with outside tools rely on. The FIREBIRD
// variable has to name the same root, since child processes inherit it.
TEST_F(HeldDatabase, RootSelectsSuperClassic) {
    const QString root = rt::embeddedRootPath();
    ASSERT_FALSE(root.isEmpty());
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD"), root);
    QFile conf(root + "/firebird.conf");
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    const QByteArray texto = conf.readAll();
    EXPECT_TRUE(texto.contains("ServerMode = SuperClassic"));
    EXPECT_TRUE(texto.contains("DefaultDbCachePages = 2048"));
    EXPECT_TRUE(QFileInfo(root + "/plugins").isSymLink());
}

// Fault pinned: the engine kept its lock table in the machine-wide default folder, so a program
// killed during an attach could wedge every other one on the machine.
TEST_F(HeldDatabase, LockTableLivesInTheRoot) {
    const QString lock = rt::embeddedRootPath() + QStringLiteral("/lock");
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), lock);
    // The engine holding the database keeps its files there.
    EXPECT_FALSE(QDir(lock).entryList(QDir::Files).isEmpty());
}

// Backs up the held file, restores the copy under another name and counts there. Finding 5 rows
// shows both that the backup is usable and that the pending delete did not leak into it.
TEST_F(HeldDatabase, GbakBacksUpWhileTheProgramHoldsTheFile) {
    // Uncommitted work of the program stays out of the backup.
    ASSERT_EQ(db.transaction().execute(QStringLiteral("DELETE FROM libro")), 0);

    const QString fbk = db.folder() + "/copia.fbk";
    QProcess gbak;
    gbak.setProcessEnvironment(toolEnv());
    // Error output is merged with normal output, so the failure message below carries whatever
    // gbak reported.
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    gbak.start(QStringLiteral("/usr/bin/gbak"), {QStringLiteral("-b"), db.path(), fbk});
    ASSERT_TRUE(gbak.waitForFinished(60000));
    ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAll().constData();
    EXPECT_GT(QFileInfo(fbk).size(), 0);

    const QString restored = db.folder() + "/restaurada.fdb";
    // The same process object can be started again because the first run has finished. The -c
    // switch creates a new database, so the target must not exist yet.
    gbak.start(QStringLiteral("/usr/bin/gbak"), {QStringLiteral("-c"), fbk, restored});
    ASSERT_TRUE(gbak.waitForFinished(60000));
    ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAll().constData();
    rt::Transaction r;
    // Copies the connection settings of the held database and changes only the path.
    rt::ConnectParams p = db.params();
    p.database = restored;
    ASSERT_TRUE(r.connect(p)) << qPrintable(r.sqlErrText());
    Value n, total;
    ASSERT_EQ(
        r.selectInto(QStringLiteral("SELECT COUNT(*), SUM(monto) FROM libro"), {}, {&n, &total}),
        0);
    EXPECT_EQ(n.toLongLong(), 5);
    EXPECT_EQ(total.toDecimal().toString(), QStringLiteral("15.15"));
    r.disconnect();
}

// Feeds isql through its standard input: it reads the committed rows, adds a sixth and commits,
// all while this process keeps its own attachment.
TEST_F(HeldDatabase, SecondProgramOpensTheHeldFile) {
    QProcess isql;
    isql.setProcessEnvironment(toolEnv());
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("/usr/bin/isql-fb"), {QStringLiteral("-q"), db.path()});
    ASSERT_TRUE(isql.waitForStarted(5000));
    // The label in front of the count gives a text that can be searched for; a bare 5 could turn
    // up anywhere in the output.
    isql.write("SELECT 'filas=' || COUNT(*) FROM libro;\nINSERT INTO libro VALUES (6, 1);\n"
               "COMMIT;\nQUIT;\n");
    // Ends the input, so isql can't sit waiting for more commands.
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished(30000));
    const QByteArray out = isql.readAll();
    EXPECT_TRUE(out.contains("filas=5")) << out.constData();
    // Its committed row is seen here.
    Value n;
    ASSERT_EQ(db.transaction().selectInto(QStringLiteral("SELECT COUNT(*) FROM libro"), {}, {&n}),
              0);
    EXPECT_EQ(n.toLongLong(), 6);
}

struct BadPathCase {
    const char* name;
    QByteArray content;   // written to the file; null: no file at all
    const char* expected; // part of the database's own text
};

class BadDatabasePath : public ::testing::TestWithParam<BadPathCase> {};

// Each bad file must leave the transaction unconnected with code -1, and a later statement must
// fail the same way and not crash.
TEST_P(BadDatabasePath, GivesMinusOneAndTheDatabaseText) {
    const BadPathCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("libros.fdb"));
    // The test is for null, not empty: QByteArray("") is empty but not null, so that case does
    // create a file of zero bytes.
    if (!c.content.isNull()) {
        QFile f(path);
        // The block also closes the file, so its content is written out before the attach reads
        // it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
    }
    rt::Transaction t;
    rt::ConnectParams p;
    p.database = path;
    EXPECT_FALSE(t.connect(p));
    EXPECT_EQ(t.sqlCode(), -1);
    EXPECT_TRUE(t.sqlErrText().contains(QLatin1String(c.expected))) << qPrintable(t.sqlErrText());
    EXPECT_FALSE(t.isConnected());
    EXPECT_EQ(t.execute(QStringLiteral("SELECT 1 FROM RDB$DATABASE")), -1);
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
// For the empty file just the file name is expected in the message.
INSTANTIATE_TEST_SUITE_P(EntradaMala, BadDatabasePath,
                         ::testing::Values(BadPathCase{"Missing", QByteArray(), "I/O error"},
                                           BadPathCase{"NotADatabase", QByteArray(64 * 1024, 'x'),
                                                       "not a valid database"},
                                           BadPathCase{"EmptyFile", QByteArray(""), "libros.fdb"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A copy of the engine in the default Super mode holds the file exclusively, as a killed
// copy does for a few seconds: the attach waits, then reports; once freed it attaches.
TEST_F(HeldDatabase, LockedFileIsRetriedThenReported) {
    // This process must let go first, or the second engine could not take the file exclusively.
    ASSERT_TRUE(db.transaction().disconnect());
    QProcessEnvironment env = toolEnv();
    env.remove(QStringLiteral("FIREBIRD")); // the system's root: ServerMode Super
    QProcess holder;
    holder.setProcessEnvironment(env);
    holder.setProcessChannelMode(QProcess::MergedChannels);
    holder.start(QStringLiteral("/usr/bin/isql-fb"), {QStringLiteral("-q"), db.path()});
    ASSERT_TRUE(holder.waitForStarted(5000));
    // No QUIT is sent yet, so isql stays attached and keeps the file locked.
    holder.write("SELECT 'abierta' FROM RDB$DATABASE;\n");
    // isql may answer in several chunks on a loaded machine: read until the row arrives.
    QByteArray answer;
    QElapsedTimer waited;
    waited.start();
    // Seeing the row proves that the other engine has the file open. Without that proof the
    // connect below might get there first and succeed. The 20 second limit keeps a broken tool
    // from hanging the test.
    while (!answer.contains("abierta") && waited.elapsed() < 20000) {
        holder.waitForReadyRead(1000);
        answer += holder.readAll();
    }
    ASSERT_TRUE(answer.contains("abierta")) << answer.constData();

    // The retry time is a static setting shared by all connections, so the old value is kept and
    // restored below.
    const int saved = rt::Connection::attachRetryMs();
    rt::Connection::setAttachRetryMs(1000);
    rt::Transaction t;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(t.connect(db.params()));
    // Proves that the attach kept trying and did not give up at once; the 100 ms below the retry
    // time allow for timer tolerance.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(t.sqlCode(), -1);
    EXPECT_TRUE(t.sqlErrText().contains(QLatin1String("already opened")))
        << qPrintable(t.sqlErrText());

    // Freed while we wait: the attach goes through.
    rt::Connection::setAttachRetryMs(10000);
    holder.write("QUIT;\n");
    holder.waitForBytesWritten(5000); // QProcess writes only when asked to while we block
    holder.closeWriteChannel();
    EXPECT_TRUE(t.connect(db.params())) << qPrintable(t.sqlErrText());
    rt::Connection::setAttachRetryMs(saved);
    // Destroying a QProcess that is still running would kill it, so its exit is awaited first.
    holder.waitForFinished(10000);
}

// Uses a separate server because the login is what is being tested. A machine where it can't start
// skips the test and does not fail it.
TEST(ServerConnection, WrongPasswordIsRefusedWithTheServerText) {
    TestServer server;
    QString why;
    if (!server.start(&why))
        GTEST_SKIP() << "Firebird server unavailable here: " << qPrintable(why);
    const QString path = server.folder() + "/servidor.fdb";

    rt::ConnectParams p;
    p.database = server.address(path);
    p.user = QStringLiteral("SYSDBA");
    p.password = QLatin1String(TestServer::kPassword);
    {
        // The inner scope destroys the creating connection before the transaction attaches to the
        // new database.
        rt::Connection c;
        ASSERT_TRUE(c.create(p)) << qPrintable(c.status().sqlErrText);
    }
    rt::Transaction good;
    ASSERT_TRUE(good.connect(p)) << qPrintable(good.sqlErrText());
    ASSERT_EQ(good.execute(QStringLiteral("CREATE TABLE s (v NUMERIC(18,2))")), 0);
    ASSERT_TRUE(good.commit());
    // In hundredths this is 9007199254740993, or 2^53 + 1, which a double can't hold. Passing
    // through one would bring back a value ending in .92.
    ASSERT_EQ(good.execute(QStringLiteral("INSERT INTO s VALUES (?)"),
                           {Value(*rt::Decimal::parse(QStringLiteral("90071992547409.93")))}),
              0);
    Value v;
    ASSERT_EQ(good.selectInto(QStringLiteral("SELECT v FROM s"), {}, {&v}), 0);
    EXPECT_EQ(v.toDecimal().toString(), QStringLiteral("90071992547409.93"));
    EXPECT_TRUE(good.disconnect());

    // Only the password differs from the login that just worked, so the refusal can have no other
    // cause.
    rt::ConnectParams bad = p;
    bad.password = QStringLiteral("equivocada");
    rt::Transaction t;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(t.connect(bad));
    EXPECT_EQ(t.sqlCode(), -1);
    EXPECT_TRUE(t.sqlErrText().contains(QLatin1String("user name and password are not defined")))
        << qPrintable(t.sqlErrText());
    EXPECT_LT(clock.elapsed(), 5000); // no waiting for a server's refusal

    // Aims at a port where no server is expected. The transaction that was just refused is used
    // again, so a failed connect must leave it fit for another try.
    rt::ConnectParams noServer = p;
    noServer.database = QStringLiteral("127.0.0.1/1:") + path;
    EXPECT_FALSE(t.connect(noServer));
    EXPECT_EQ(t.sqlCode(), -1);
    EXPECT_FALSE(t.sqlErrText().isEmpty());
}

} // namespace
