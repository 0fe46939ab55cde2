#pragma once

#include <memory>

#include <QTemporaryDir>

#include "companion/core/globals.h"
#include "runtime/test/temp_database.h"
#include "runtime/test/ui_test.h"
#include "shell/a_torvenalpc.h"

class w_torvenalpc_frame;

// The shell against its own database: a registry store and a profile file of the test's own,
// the demo books (or the bare schema), and stand-ins for the login and the company chooser,
// which the test answers through its response handlers.
class ShellTest : public rt::test::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the database (demo books or just the schema) and the profile for it.
    void makeDatabase(bool demo = true);
    // Opens the application; the start-up runs with the posted calls.
    void start();
    w_torvenalpc_frame* frame() const;
    // The demo company's id.
    QString demoCompany();
    void loginAs(const QString& user);
    void chooseCompany(const QString& answer);

    QTemporaryDir dir;
    std::unique_ptr<rt::test::TempDatabase> db;
    std::unique_ptr<a_torvenalpc> app;
};
