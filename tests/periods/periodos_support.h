#pragma once

#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "connection/n_administrador_de_conexiones.h"
#include "runtime/core/value.h"
#include "runtime/test/temp_database.h"
#include "runtime/test/ui_test.h"

namespace periodos_test {

// A small company of its own in a database with the schema only: accounts A, B, C, E (codes
// 1.1, 1.2, 1.3 and 1.5 in the format #.#), one
// document type, and whatever years the test adds. Keys are readable: "M2024-01" is January
// 2024, "Y2024" its year, "A" the account A.
class Libros : public rt::test::UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    rt::Transaction& tr();
    rt::Value scalar(const QString& sql, const QList<rt::Value>& params = {});
    // Runs and commits; fails the test on an error.
    void sql(const QString& text, const QList<rt::Value>& params = {});

    // A fiscal year of `periodos` periods (12 or 13) with the first `cerrados` marked closed
    // (their balances are not stored: close them through the window).
    void agregarAno(int ano, int periodos = 13, int cerrados = 0);
    static QString mes(int ano, int correlativo);
    // One document in the month with one line per amount (debit when positive); a closed month
    // is opened for it and closed again, its stored balances left as they were.
    void agregarDocumento(const QString& periodo, const QList<QPair<QString, QString>>& lineas);

    // Stored rows that differ from the sum of their account's lines from the company's first
    // month to theirs, plus accounts moved by then that lack a row in a closed month.
    long long saldosIncorrectos();
    long long saldosEnMesesAbiertos();
    long long filasDeSaldo(const QString& periodo);
    QString estado(const QString& periodo);

    QTemporaryDir dir;
    std::unique_ptr<rt::test::TempDatabase> db;
    std::unique_ptr<n_administrador_de_conexiones> conexion;
    const QString empresa = QStringLiteral("E1");
    int documentos = 0;
};

} // namespace periodos_test
