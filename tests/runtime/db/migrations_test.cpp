/*
 * Applies folders of SQL scripts to temporary databases and checks how many scripts ran, which
 * numbers were recorded and what the tables hold afterwards, then checks the splitter that cuts a
 * script into statements. The database tests get a TempDatabase, either built from a script folder
 * or empty, and do their work through its Transaction, so the checks see what the scripts did
 * without a commit in between. The splitter tests need no database: they compare the pieces and
 * their line numbers with expected ones.
 */
#include <gtest/gtest.h>

#include "runtime/core/value.h"
#include "runtime/db/migrations.h"
#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"
#include "tests/support/rutas.h"

namespace {

using rt::Value;

// Builds the path only and does not check it, so a name with no folder behind it can be passed on
// purpose to test the refusal.
QString folder(const char* name) {
    return test_support::testDataDir() + QStringLiteral("/runtime/db/migrations/") + QLatin1String(name);
}

long long scalar(rt::Transaction& t, const QString& sql) {
    // Starts at -1 because a failed select leaves its outputs alone: a missing table then gives
    // -1, which cannot be taken for a count of 0.
    Value v((long long)-1);
    t.selectInto(sql, {}, {&v});
    return v.toLongLong();
}

// The name is compared as a quoted string, so it must be in capitals, the way Firebird stores
// unquoted names: a table created as x is found as "X".
long long tableCount(rt::Transaction& t, const char* table) {
    return scalar(
        t, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1'")
               .arg(QLatin1String(table)));
}

TEST(Migrations, FreshDatabaseGetsEveryScriptOnce) {
    // Construction with a folder already runs its scripts; migrations() holds the result of that
    // run.
    rt::test::TempDatabase db(folder("v2"));
    ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
    rt::Transaction& t = db.transaction();
    // applied counts the scripts of this run and version is the number reached. They agree only
    // because the database began empty: the second run below gives 0 and 4.
    EXPECT_EQ(db.migrations().applied, 4);
    EXPECT_EQ(db.migrations().version, 4);
    EXPECT_EQ(rt::appliedMigrations(t), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(scalar(t, QStringLiteral("SELECT COUNT(*) FROM cuenta")), 2);
    Value nombre, saldo;
    ASSERT_EQ(t.selectInto(QStringLiteral("SELECT nombre, saldo FROM cuenta WHERE codigo = '1'"),
                           {}, {&nombre, &saldo}),
              0)
        << qPrintable(t.sqlErrText());
    EXPECT_EQ(nombre.toString(), QStringLiteral("ACTIVO"));
    EXPECT_EQ(saldo.toDecimal().toString(), QStringLiteral("10.05"));
    // The trigger of the first script gave the keys.
    EXPECT_EQ(scalar(t, QStringLiteral("SELECT MAX(id_cuenta) FROM cuenta")), 2);

    // Applying again does nothing.
    const rt::MigrationResult again = rt::applyMigrations(t, folder("v2"));
    EXPECT_TRUE(again.ok) << qPrintable(again.error);
    EXPECT_EQ(again.applied, 0);
    EXPECT_EQ(again.version, 4);
    EXPECT_EQ(scalar(t, QStringLiteral("SELECT COUNT(*) FROM cuenta")), 2);
}

TEST(Migrations, OlderFileIsUpgradedKeepingItsData) {
    // The v1 folder records numbers 1 and 2, which stand for a database made by an older program.
    rt::test::TempDatabase db(folder("v1"));
    ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
    rt::Transaction& t = db.transaction();
    // The row goes in as 'Capital' and is looked up after the upgrade as 'CAPITAL', so the final
    // count of 1 covers both that the row survived and that its name is now in capitals.
    ASSERT_EQ(
        t.execute(QStringLiteral("INSERT INTO cuenta (codigo, nombre) VALUES ('3', 'Capital')")),
        0);
    ASSERT_TRUE(t.commit());
    ASSERT_TRUE(t.disconnect());

    // The program opens the older file again with a newer schema folder.
    ASSERT_TRUE(t.connect(db.params()));
    const rt::MigrationResult r = rt::applyMigrations(t, folder("v2"));
    ASSERT_TRUE(r.ok) << qPrintable(r.failedScript + ": " + r.error);
    // Of the four scripts in v2, numbers 1 and 2 are already recorded in the file, so just 3 and 4
    // run.
    EXPECT_EQ(r.applied, 2);
    EXPECT_EQ(rt::appliedMigrations(t), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(scalar(t, QStringLiteral("SELECT COUNT(*) FROM cuenta WHERE nombre = 'CAPITAL'")), 1);
}

TEST(Migrations, FailingScriptLeavesTheDatabaseUnchanged) {
    rt::test::TempDatabase db;
    ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
    rt::Transaction& t = db.transaction();
    const rt::MigrationResult r = rt::applyMigrations(t, folder("failing"));
    EXPECT_FALSE(r.ok);
    // The script before the failing one counts and stays applied; the failure undoes its own
    // script and not the whole run.
    EXPECT_EQ(r.applied, 1);
    EXPECT_EQ(r.failedScript, QStringLiteral("0002_roto.sql"));
    // The message gives the line inside the script as well as the database's own text, which names
    // the missing table.
    EXPECT_TRUE(r.error.contains(QStringLiteral("Línea 3"))) << qPrintable(r.error);
    EXPECT_TRUE(r.error.contains(QLatin1String("TABLA_QUE_NO_EXISTE"))) << qPrintable(r.error);
    // Nothing of the failed script stayed: no table, no row, no version.
    EXPECT_EQ(tableCount(t, "ROTO"), 0);
    // The table cuenta comes from the first script, so 0 also shows that this script stayed:
    // without the table, scalar() would give -1.
    EXPECT_EQ(scalar(t, QStringLiteral("SELECT COUNT(*) FROM cuenta")), 0);
    EXPECT_EQ(rt::appliedMigrations(t), (QList<int>{1}));
}

TEST(Migrations, TracksKeepTheirOwnNumbers) {
    rt::test::TempDatabase db(folder("v1"));
    ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
    // A second folder numbered from 1 as well (demo books) is applied on its own track.
    QTemporaryDir dir;
    // Number 1 is already taken by the v1 scripts. On a shared track this file would count as
    // applied and be passed over.
    QFile f(dir.filePath(QStringLiteral("0001_demo.sql")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("INSERT INTO cuenta (codigo, nombre) VALUES ('3', 'Demo');\n");
    // Closing writes out QFile's buffer; before that, the script read back from disk could still
    // be empty.
    f.close();
    const rt::MigrationResult r = rt::applyMigrations(db.transaction(), dir.path(), "demo");
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_EQ(r.applied, 1);
    EXPECT_EQ(rt::appliedMigrations(db.transaction(), "demo"), (QList<int>{1}));
    // With no track name the default track is read, and it still holds 1 and 2 after the demo run.
    EXPECT_EQ(rt::appliedMigrations(db.transaction()), (QList<int>{1, 2}));
    // Two rows from the v1 scripts and one from the demo script.
    EXPECT_EQ(scalar(db.transaction(), QStringLiteral("SELECT COUNT(*) FROM cuenta")), 3);
}

TEST(Migrations, MissingFolderAndTransactionStatementsAreRefused) {
    rt::test::TempDatabase db;
    ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
    rt::MigrationResult r = rt::applyMigrations(db.transaction(), folder("no_existe"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QLatin1String("no_existe"))) << qPrintable(r.error);

    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("0001_commit.sql")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The table is created ahead of the COMMIT, so a commit that got through would leave X behind
    // for the last check to find.
    f.write("CREATE TABLE x (a INTEGER);\nCOMMIT;\n");
    f.close();
    // Runs on the same database as the refused folder above, so it also needs that refusal to
    // leave the transaction usable.
    r = rt::applyMigrations(db.transaction(), dir.path());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QLatin1String("COMMIT"))) << qPrintable(r.error);
    EXPECT_EQ(tableCount(db.transaction(), "X"), 0);
}

struct SplitCase {
    // Becomes the last part of the test's name, so it must be unique within the list and use only
    // letters, digits and underscores.
    const char* name;
    const char* script;
    QStringList statements; // empty with error = true: the script is refused
    bool error = false;
};

class ScriptSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ScriptSplit, AsIsqlReadsIt) {
    const SplitCase& c = GetParam();
    QList<rt::ScriptStatement> out;
    QString error;
    const bool ok = rt::splitSqlScript(QString::fromUtf8(c.script), &out, &error);
    ASSERT_EQ(ok, !c.error) << qPrintable(error);
    QStringList texts;
    for (const auto& s : out)
        texts << s.text;
    EXPECT_EQ(texts, c.statements);
}

// In SetTermWrapsPsql, "SET TERM ^ ;" still ends with the old terminator and makes ^ the new one,
// so the semicolon in "x = 1;" stays inside the procedure until "END^". Neither SET TERM line
// comes out as a statement. A comment after a terminator belongs to the statement that follows, as
// "-- note; here" shows, but comments with no statement after them give nothing.
INSTANTIATE_TEST_SUITE_P(
    Migraciones, ScriptSplit,
    ::testing::Values(
        SplitCase{
            "Plain", "SELECT 1 FROM a;\nSELECT 2 FROM b ;", {"SELECT 1 FROM a", "SELECT 2 FROM b"}},
        SplitCase{
            "TerminatorInsideQuotesAndComments",
            "INSERT INTO a VALUES ('x;y', \"c;d\"); -- note; here\n/* a; b */ SELECT 1 FROM c;",
            {"INSERT INTO a VALUES ('x;y', \"c;d\")", "-- note; here\n/* a; b */ SELECT 1 FROM c"}},
        SplitCase{"DoubledQuote",
                  "INSERT INTO a VALUES ('it''s; fine');",
                  {"INSERT INTO a VALUES ('it''s; fine')"}},
        SplitCase{
            "SetTermWrapsPsql",
            "SET TERM ^ ;\nCREATE PROCEDURE p AS BEGIN x = 1; END^\nSET TERM ; ^\nSELECT 1 FROM d;",
            {"CREATE PROCEDURE p AS BEGIN x = 1; END", "SELECT 1 FROM d"}},
        SplitCase{"IsqlSettingsIgnored",
                  "SET AUTODDL OFF;\nSET SQL DIALECT 3;\nSELECT 1 FROM e;",
                  {"SELECT 1 FROM e"}},
        SplitCase{"OnlyComments", "-- nothing\n/* at all */\n", {}},
        SplitCase{"MissingTerminator", "SELECT 1 FROM a", {}, true},
        SplitCase{"UnclosedString", "INSERT INTO a VALUES ('abc);", {}, true},
        SplitCase{"UnclosedComment", "SELECT 1 FROM a; /* open", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Migrations, StatementLinesPointAtTheScript) {
    QList<rt::ScriptStatement> out;
    // The error argument may be null when the caller does not want the text.
    ASSERT_TRUE(rt::splitSqlScript(
        QStringLiteral("-- head\n\nSELECT 1\n FROM a;\n\n  SELECT 2 FROM b;"), &out, nullptr));
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0].line, 3);
    EXPECT_EQ(out[1].line, 6);
}

} // namespace
