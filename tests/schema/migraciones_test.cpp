/*
 * Runs the schema's migration scripts on temporary databases and checks three situations: a whole
 * run on an empty one, a second run over the same one, and an upgrade from the first script alone.
 * TempDatabase applies the directory it is given while it is built, and the tests then call
 * rt::applyMigrations again on its transaction. Expected script counts come from listing the
 * directory, so they follow it when a script is added.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "runtime/db/migrations.h"
#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"
#include "schema_test_support.h"

using namespace schema_test;

namespace {

// EXPECT is used because ASSERT can't return from a function that has a result; after a failed
// listing the caller still gets the size of whatever was listed.
int scriptCount() {
    QList<rt::MigrationScript> scripts;
    QString error;
    EXPECT_TRUE(rt::listMigrations(schemaDir(), &scripts, &error)) << qPrintable(error);
    return int(scripts.size());
}

} // namespace

TEST(EsquemaMigraciones, SeAplicaEnteroAUnaBaseVaciaYReaplicarNoHaceNada) {
    rt::test::TempDatabase db(schemaDir());
    ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
    EXPECT_EQ(db.migrations().applied, scriptCount());
    EXPECT_EQ(rt::appliedMigrations(db.transaction()).size(), scriptCount());

    // Same database and directory as the first run, so a script that ran twice would show up in
    // the count or in the rows below.
    const rt::MigrationResult again = rt::applyMigrations(db.transaction(), schemaDir());
    EXPECT_TRUE(again.ok) << qPrintable(again.error);
    EXPECT_EQ(again.applied, 0);
    // The installation rows are there once, not twice.
    EXPECT_EQ(scalar(db.transaction(), "SELECT COUNT(*) FROM usuarios").toInt(), 1);
    EXPECT_EQ(scalar(db.transaction(), "SELECT COUNT(*) FROM tipos_de_cuenta").toInt(), 18);
}

TEST(EsquemaMigraciones, UnaBaseConSoloLaPrimeraMigracionSeActualiza) {
    QTemporaryDir first;
    ASSERT_TRUE(first.isValid());
    QList<rt::MigrationScript> scripts;
    QString error;
    ASSERT_TRUE(rt::listMigrations(schemaDir(), &scripts, &error));
    // A directory holding just the first script makes TempDatabase stop at that version.
    ASSERT_TRUE(QFile::copy(scripts.first().path, first.filePath(scripts.first().name)));

    rt::test::TempDatabase db(first.path());
    ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
    ASSERT_EQ(db.migrations().applied, 1);

    const rt::MigrationResult r = rt::applyMigrations(db.transaction(), schemaDir());
    ASSERT_TRUE(r.ok) << qPrintable(r.failedScript + ": " + r.error);
    EXPECT_EQ(r.applied, scriptCount() - 1);
    EXPECT_EQ(scalar(db.transaction(), "SELECT version_esquema FROM parametros_sistema").toInt(),
              1);
}

TEST(EsquemaMigraciones, LosScriptsSeNumeranDeUnoEnUnoSinHuecos) {
    QList<rt::MigrationScript> scripts;
    QString error;
    ASSERT_TRUE(rt::listMigrations(schemaDir(), &scripts, &error)) << qPrintable(error);
    // The list must also come in order: versions 1, 2, 4 fail at i = 2, where 4 is found instead
    // of 3.
    for (int i = 0; i < scripts.size(); ++i)
        EXPECT_EQ(scripts[i].version, i + 1) << qPrintable(scripts[i].name);
}
