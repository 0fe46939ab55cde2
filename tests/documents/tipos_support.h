#pragma once

#include <QString>

#include "tests/companion_ui/masters_support.h"

namespace rt {
class DataWindow;
}
class w_documentos;

namespace tipos {

// The demo books with the demo company selected, its account format in force and the document
// windows' classes registered.
class TiposTest : public masters_support::DemoBooksTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens the document-type master with its retrieval and posted filling done.
    w_documentos* abrir();
    // Types into a column of the current row as a user does; the accept's answer.
    static int escribir(rt::DataWindow* dw, const QString& columna, const QString& texto);
    static long fila(rt::DataWindow* dw, const QString& abreviatura);
    static QString texto(rt::DataWindow* dw, long fila, const QString& columna);
    // A second company with one type "OTR" (its own account, branch and group): its type's key.
    QString otra_empresa(QString* empresa = nullptr);
};

// The same with the document-type master open on the demo company's types.
class TiposAbiertosTest : public TiposTest {
protected:
    void SetUp() override;
    w_documentos* w = nullptr;
};

} // namespace tipos
