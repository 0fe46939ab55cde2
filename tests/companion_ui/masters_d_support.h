#pragma once

#include <memory>

#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include "connection/n_administrador_de_conexiones.h"
#include "runtime/core/value.h"
#include "runtime/test/temp_database.h"
#include "runtime/test/ui_test.h"

namespace masters_d {

// The demo books in a database of their own, "admin" working on the demo company.
class DatosDeEmpresaTest : public rt::test::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    rt::Transaction& tr();
    rt::Value scalar(const QString& sql, const QList<rt::Value>& params = {});
    // Rows of the company per table: count and a checksum of their values in key order.
    QMap<QString, QString> huella(const QString& id_empresa);
    int filas(const QString& id_empresa);

    QTemporaryDir dir;
    std::unique_ptr<rt::test::TempDatabase> db;
    std::unique_ptr<n_administrador_de_conexiones> conexion;
    QString demo;
};

} // namespace masters_d
