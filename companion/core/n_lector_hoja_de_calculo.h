#pragma once

#include <QString>

#include "runtime/core/value.h"
#include "runtime/ui/object.h"

// A reader of a spreadsheet workbook's cells, sheets, rows and columns counted from 1. The
// tax authority's lists are read through it: the caller asks a cell's kind first and reads
// only what the kind allows.
class n_lector_hoja_de_calculo : public rt::Object {
public:
    // The kind of a text cell (inline or shared text); the only one callers test for.
    static inline const QString kTexto = QStringLiteral("CELLTYPE_STRING");
    static inline const QString kNumero = QStringLiteral("CELLTYPE_NUMBER");
    static inline const QString kFecha = QStringLiteral("CELLTYPE_DATE");
    static inline const QString kFechaHora = QStringLiteral("CELLTYPE_DATETIME");
    static inline const QString kHora = QStringLiteral("CELLTYPE_TIME");
    static inline const QString kVacia = QStringLiteral("CELLTYPE_BLANK");
    // Beyond the sheet's last row or column, on a sheet the workbook lacks, or nothing open.
    static inline const QString kNinguna = QStringLiteral("CELLTYPE_NONE");

    ~n_lector_hoja_de_calculo() override = default;

    // Opens the workbook: 0 when it cannot be read (of_causa says why), 1 when open.
    virtual int of_abrir(const QString& archivo) = 0;
    virtual QString of_tipo_de_celda(int hoja, long fila, int columna) = 0;
    // The cell as text (UTF-8 decoded; a number as plain digits, 3456789012 or 1234.56; a date
    // as yyyy-mm-dd); "" for an empty or missing cell.
    virtual QString of_texto_de_celda(int hoja, long fila, int columna) = 0;
    // The cell as a decimal exact to the cent (a text that reads as a number too); null when it
    // holds no number.
    virtual rt::Value of_numero_de_celda(int hoja, long fila, int columna) = 0;

    QString of_leer_texto(int hoja, long fila, int columna) {
        return of_texto_de_celda(hoja, fila, columna);
    }
    rt::Value of_leer_numero(int hoja, long fila, int columna) {
        return of_numero_de_celda(hoja, fila, columna);
    }
    // Why the last of_abrir answered 0, in Spanish ("" after a successful one).
    QString of_causa() const { return is_causa; }

protected:
    QString is_causa;
};
