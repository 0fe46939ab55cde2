#pragma once

#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "connection/n_administrador_de_conexiones.h"
#include "runtime/core/value.h"
#include "runtime/test/temp_database.h"
#include "runtime/test/ui_test.h"

namespace masters_support {

// The demo books in a database of their own, the demo company selected and "admin" working.
class DemoBooksTest : public rt::test::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    rt::Transaction& tr();
    rt::Value scalar(const QString& sql, const QList<rt::Value>& params = {});

    QTemporaryDir dir;
    std::unique_ptr<rt::test::TempDatabase> db;
    std::unique_ptr<n_administrador_de_conexiones> conexion;
    QString demo;
};

} // namespace masters_support
