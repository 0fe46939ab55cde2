#pragma once

#include <QMap>
#include <QString>

#include "tests/companion_ui/masters_support.h"

namespace masters_d {

// The demo books in a database of their own, "admin" working on the demo company.
class DatosDeEmpresaTest : public masters_support::DemoBooksTest {
protected:
    // Rows of the company per table: count and a checksum of their values in key order.
    QMap<QString, QString> huella(const QString& id_empresa);
    int filas(const QString& id_empresa);
};

} // namespace masters_d
