#pragma once

#include <map>

#include <QString>
#include <QStringList>

#include "reports/framework/w_torvenalpc_reporte.h"
#include "tests/dialogs/dialogs_support.h"

namespace reportes_test {

// The demo books with every library's classes registered, the report globals of the demo
// company, and helpers to open report windows and hold modifier keys.
class Reportes : public dialogs_test::DemoBooks {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Opens a report window of the class (no frame) and runs what its open posted; the
    // parameter form is not answered (the retrieval it posts is dropped unless `recuperar`).
    w_torvenalpc_reporte* abrir(const QString& clase = QStringLiteral("w_torvenalpc_reporte"));
    // A report window whose dw_1 shows the external fixture `objeto` (tests/reports/dataobjects)
    // with `filas` rows of the given column values.
    w_torvenalpc_reporte* conFilas(const QString& objeto, long filas);
    // The next parameter form takes these values and is accepted.
    void aceptarForma(const std::map<QString, rt::Value>& valores);
    // Holds the modifiers (Qt flags) until soltar().
    void sostener(Qt::KeyboardModifiers teclas);
    void soltar();
    // The id of the demo company's monthly period (year 2024, month 1..13).
    static QString periodo(int mes);
    // Records this test's connection has read from the table so far (upper-case name).
    static long long registrosLeidos(const QString& tabla);

private:
    Qt::KeyboardModifiers sostenidas_ = Qt::NoModifier;
};

} // namespace reportes_test
