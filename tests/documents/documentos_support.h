#pragma once

#include <memory>

#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include "documents/w_documentos_contables.h"
#include "runtime/core/value.h"
#include "tests/companion_ui/masters_support.h"

namespace documentos_support {

// The demo books in a database of their own, the demo company selected and "admin" working;
// the document window opens through scripted choosers on a period and type of the demo.
class DocumentosTest : public masters_support::DemoBooksTest {
protected:
    void SetUp() override;

    // Key of the demo's 2024 period with that number (7 = July).
    QString periodo(int correlativo);
    // Key of the demo's document type with that abbreviation ("PD", "CH", "FV").
    QString tipo(const QString& abreviatura);
    QString cuenta(const QString& codigo);
    // Opens the window answering the two choosers; null when it did not stay open.
    w_documentos_contables* abrir(int correlativo = 7, const QString& abreviatura = "PD");
    // A new document with a description typed, and one journal line per (debe, haber).
    void nuevoDocumento(const QString& descripcion = "Prueba");
    long agregarLinea(const QString& codigo, const char* debe, const char* haber);
    // A stored document of the window's period and type: header, lines (balanced) and
    // application rows of list 1, written straight to the database.
    QString documentoGuardado(const QString& descripcion, int lineas = 2, int aplicaciones = 0);
    long contar(const QString& sql, const QList<rt::Value>& params = {});

    QPointer<w_documentos_contables> w;
};

} // namespace documentos_support
