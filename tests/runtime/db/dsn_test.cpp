/*
 * Checks how a data source name becomes connection parameters: lookup in ini files, parsing of the
 * connect string, and the full way from an environment variable to an attached database. The
 * fixture writes small ini files into a temporary folder and hands their paths to resolveDsn in
 * order of priority. The last fixture test sends the same lookup through rt::Transaction, where a
 * failure has to surface as an SQL code and text.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "runtime/core/value.h"
#include "runtime/db/dsn.h"
#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"

namespace {

// GoogleTest builds a new fixture for each test, so each gets its own folder and file names can be
// reused.
class DsnFiles : public ::testing::Test {
protected:
    // The file is closed when f goes out of scope, so its content is on disk before the returned
    // path is used. EXPECT is used because ASSERT can't appear in a function that returns a value.
    QString write(const char* name, const QByteArray& content) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    QTemporaryDir dir;
};

// The sections before and after carry their own Dbname, so reading past a section boundary would
// show as a wrong path. The password contains an equals sign: a line is split at its first one,
// giving "s3creta=1".
TEST_F(DsnFiles, FoundWithKeysInAnyCase) {
    const QString user = write("user.ini", "[Otro]\nDbname=/x/otro.fdb\n\n"
                                           "[Contab]\n; comment\nDBNAME = /datos/contab.fdb\n"
                                           "user=ADMIN\nPassWord=s3creta=1\nROLE=contador\n"
                                           "charset=UTF8\n[Despues]\nDbname=/no\n");
    rt::DsnEntry e;
    QString error;
    ASSERT_TRUE(rt::resolveDsn(QStringLiteral("contab"), {user}, &e, &error)) << qPrintable(error);
    EXPECT_EQ(e.params.database, QStringLiteral("/datos/contab.fdb"));
    EXPECT_EQ(e.params.user, QStringLiteral("ADMIN"));
    EXPECT_EQ(e.params.password, QStringLiteral("s3creta=1"));
    EXPECT_EQ(e.params.role, QStringLiteral("contador"));
    EXPECT_EQ(e.params.charset, QStringLiteral("UTF8"));
}

// Files are searched in list order and the first one holding the section wins. The second lookup
// shows that a section absent from the user file is still found in the system file.
TEST_F(DsnFiles, UserFileWinsOverSystemFile) {
    const QString user = write("user.ini", "[contab]\nDbname=servidor/3051:/srv/contab.fdb\n");
    const QString sys =
        write("sys.ini", "[contab]\nDbname=/sistema.fdb\n[solo_sistema]\nDbname=/s.fdb\n");
    rt::DsnEntry e;
    ASSERT_TRUE(rt::resolveDsn(QStringLiteral("contab"), {user, sys}, &e, nullptr));
    EXPECT_EQ(e.params.database, QStringLiteral("servidor/3051:/srv/contab.fdb"));
    ASSERT_TRUE(rt::resolveDsn(QStringLiteral("solo_sistema"), {user, sys}, &e, nullptr));
    EXPECT_EQ(e.params.database, QStringLiteral("/s.fdb"));
}

// A listed file that does not exist is passed over, and the error names the data source that was
// searched for. The entry pointer may be null when the lookup fails.
TEST_F(DsnFiles, MissingNamesTheDataSource) {
    const QString user = write("user.ini", "[contab]\nDbname=/a.fdb\n");
    QString error;
    EXPECT_FALSE(rt::resolveDsn(QStringLiteral("inexistente"), {user, dir.filePath("nada.ini")},
                                nullptr, &error));
    EXPECT_TRUE(error.contains(QLatin1String("\"inexistente\""))) << qPrintable(error);
}

TEST_F(DsnFiles, ConnectStringOfTheConnectionManagerAttaches) {
    rt::test::TempDatabase db;
    ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
    const QString ini =
        write("odbc.ini", "[prueba]\nDbname=" + db.path().toUtf8() + "\nUser=SYSDBA\nPassword=x\n");
    // The variable must be set before connect, which finds the ini file through it. It is
    // process-wide, hence the removal at the end of the test.
    qputenv("ODBCINI", QFile::encodeName(ini));

    rt::Transaction t;
    t.setDbms(QStringLiteral("ODBC"));
    t.setDbParm(QStringLiteral("ConnectString='DSN=prueba'"));
    t.setLogId(QStringLiteral("SYSDBA"));
    t.setLogPass(QStringLiteral("masterkey"));
    ASSERT_TRUE(t.connect()) << qPrintable(t.sqlErrText());
    EXPECT_EQ(t.sqlCode(), 0);
    rt::Value one;
    // RDB$DATABASE is a Firebird system table with exactly one row, which makes it a fit source
    // for a single-row select.
    EXPECT_EQ(t.selectInto(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), {}, {&one}), 0);
    EXPECT_EQ(one.toInt(), 1);
    EXPECT_TRUE(t.disconnect());

    // The lookup fails before any database is reached, yet the caller sees it like a database
    // error: false, code -1 and a text naming the source.
    rt::Transaction missing;
    missing.setDbParm(QStringLiteral("ConnectString='DSN=no_esta'"));
    EXPECT_FALSE(missing.connect());
    EXPECT_EQ(missing.sqlCode(), -1);
    EXPECT_TRUE(missing.sqlErrText().contains(QLatin1String("\"no_esta\"")))
        << qPrintable(missing.sqlErrText());
    qunsetenv("ODBCINI");
}

// A connect string can name the database directly with Dbname, so no ini file takes part. UID and
// PWD fill the user and password.
TEST(DbParm, ParsedAsTheConnectionManagerWritesIt) {
    rt::ConnectParams p;
    QString error;
    ASSERT_TRUE(rt::parseDbParm(QStringLiteral("ConnectString='Dbname=/a/b.fdb;UID=ana;PWD=x'"), &p,
                                &error))
        << qPrintable(error);
    EXPECT_EQ(p.database, QStringLiteral("/a/b.fdb"));
    EXPECT_EQ(p.user, QStringLiteral("ana"));
    EXPECT_EQ(p.password, QStringLiteral("x"));
    // A string cut off after "DSN=" and an empty one are both refused, so neither passes as a
    // connection without a database.
    EXPECT_FALSE(rt::parseDbParm(QStringLiteral("ConnectString='DSN="), &p, &error));
    EXPECT_FALSE(rt::parseDbParm(QStringLiteral("ConnectString=''"), &p, &error));
}

} // namespace
