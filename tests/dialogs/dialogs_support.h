#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QString>

#include "runtime/core/value.h"
#include "runtime/test/temp_database.h"
#include "runtime/test/ui_test.h"

namespace dialogs_test {

// One temporary database with the schema and the demo books for the whole suite; the company
// globals point at the demo company and the companion reads through its transaction.
class DemoBooks : public rt::test::UiTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static rt::Transaction& tr();
    // The first column of the single row of a select (null when none).
    static rt::Value scalar(const QString& sql, const QList<rt::Value>& params = {});
    static QString empresa() { return empresa_; }

private:
    static std::unique_ptr<rt::test::TempDatabase> db_;
    static QString empresa_;
};

} // namespace dialogs_test
