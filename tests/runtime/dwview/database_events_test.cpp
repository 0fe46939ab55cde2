/*
 * Runs a data window against a temporary Firebird database and checks which events and messages a
 * retrieve or an update raises. The fixture commits a table with two people and binds the window
 * to that transaction. A refused write reaches the user as a dialog, whose answer has to be
 * scripted before update() is called, unless a dberror handler returns 1.
 */
#include <gtest/gtest.h>

#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"
#include "tests/runtime/dwview/dwview_support.h"

namespace rt {
namespace {

// protect starts at 0 and its expression is evaluated per row: 0, open, while the row is new and
// 1, protected, once it is saved. The raw string leaves \t for the YAML parser to read as a tab.
const char* kDefinition = R"yaml(
style: grid
sql: "select id, nombre from vista_personas order by id"
columns:
  - {name: id, type: long}
  - {name: nombre, type: char(30), protect: "0\tif(isrownew(),0,1)"}
update: {table: vista_personas, key: [id], columns: [id, nombre]}
)yaml";

// A database with vista_personas holding two people.
class DatabaseEvents : public test::ShownDataWindow {
protected:
    void SetUp() override {
        // The base SetUp creates dw, so it has to run before dw is used below.
        ShownDataWindow::SetUp();
        ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
        Transaction& t = db.transaction();
        ASSERT_EQ(t.execute("CREATE TABLE vista_personas (id INTEGER NOT NULL PRIMARY KEY, "
                            "nombre VARCHAR(30))"),
                  0)
            << qPrintable(t.sqlErrText());
        ASSERT_TRUE(t.commit());
        ASSERT_EQ(t.execute("INSERT INTO vista_personas VALUES (1, 'Ana')"), 0);
        ASSERT_EQ(t.execute("INSERT INTO vista_personas VALUES (2, 'Luis')"), 0);
        ASSERT_TRUE(t.commit());
        QString err;
        ASSERT_EQ(dw->create(QString::fromUtf8(kDefinition), &err), 1) << err.toStdString();
        dw->setTransObject(&t);
    }
    // TearDown deletes dw before the members are destroyed, so the transaction given to dw
    // outlives it.
    test::TempDatabase db;
};

TEST_F(DatabaseEvents, RetrieveMakesRowOneCurrentAndResetDoesNot) {
    record({"retrievestart", "retrieveend", "rowfocuschanged"});
    ASSERT_EQ(dw->retrieve(), 2);
    EXPECT_EQ(log, (QStringList{"retrievestart()", "retrieveend(2)", "rowfocuschanged(1)"}));
    log.clear();
    dw->reset();
    dw->insertRow(0);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(DatabaseEvents, DbErrorShowsTheDatabaseTextUnlessHandled) {
    ASSERT_EQ(dw->retrieve(), 2);
    // A duplicate key: the insert fails in the database.
    const long r = dw->insertRow(0);
    // Id 1 is already Ana's, so the primary key refuses the row.
    dw->setItem(r, "id", Value(1));
    dw->setItem(r, "nombre", Value("Otra"));
    dialogs.answer("Error de base de datos");
    EXPECT_EQ(dw->update(), -1);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_FALSE(dialogs.shown()[0].text.isEmpty());
    QString seen;
    // a[1] carries the database's text; returning 1 marks the error as handled.
    dw->on("dberror", [&](const Args& a) {
        seen = a[1].toString();
        return Value(1);
    });
    EXPECT_EQ(dw->update(), -1);
    EXPECT_EQ(dialogs.shown().size(), 1) << "a handled dberror shows nothing";
    EXPECT_FALSE(seen.isEmpty());
}

// A rule of the schema refuses the write in words: the user reads them, not the engine's
// framing; a handler still gets the whole text.
TEST_F(DatabaseEvents, DbErrorOfASchemaRuleShowsItsWordsOnly) {
    Transaction& t = db.transaction();
    ASSERT_EQ(t.execute("CREATE EXCEPTION ex_regla 'Regla de prueba'"), 0);
    ASSERT_EQ(t.execute("CREATE TRIGGER vista_personas_regla FOR vista_personas BEFORE INSERT "
                        "AS BEGIN EXCEPTION ex_regla 'No se admite ' || NEW.nombre || '.'; END"),
              0)
        << qPrintable(t.sqlErrText());
    ASSERT_TRUE(t.commit());
    ASSERT_EQ(dw->retrieve(), 2);
    const long r = dw->insertRow(0);
    // Id 5 is free, so the trigger alone can refuse this row; it puts NEW.nombre into the text,
    // giving "No se admite Otra."
    dw->setItem(r, "id", Value(5));
    dw->setItem(r, "nombre", Value("Otra"));
    dialogs.answer("Error de base de datos");
    EXPECT_EQ(dw->update(), -1);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, "No se admite Otra.");
    QString seen;
    dw->on("dberror", [&](const Args& a) {
        seen = a[1].toString();
        return Value(1);
    });
    EXPECT_EQ(dw->update(), -1);
    EXPECT_TRUE(seen.contains("EX_REGLA")) << qPrintable(seen);
}

TEST_F(DatabaseEvents, UpdateAcceptsTheTypedTextAndSavedRowsBecomeProtected) {
    ASSERT_EQ(dw->retrieve(), 2);
    const long r = dw->insertRow(0);
    ASSERT_EQ(dw->setRow(r), 1);
    dw->setItem(r, "id", Value(3));
    ASSERT_EQ(dw->setColumn("nombre"), 1);
    ASSERT_NE(dw->editWidget(), nullptr);
    // The text is in the edit control, not yet in the row; update() accepts it first, then writes.
    // Afterwards isrownew() is false, nombre turns protected and its edit control goes.
    dw->setText("Marta");
    ASSERT_EQ(dw->update(), 1);
    Value v;
    db.transaction().selectInto("select nombre from vista_personas where id = 3", {}, {&v});
    EXPECT_EQ(v.toString(), "Marta");
    EXPECT_EQ(dw->editWidget(), nullptr) << "the saved row is no longer new";
}

} // namespace
} // namespace rt
