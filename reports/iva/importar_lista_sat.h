#pragma once

#include <QString>
#include <QStringList>

namespace rt {
class DataStore;
}
class n_lector_hoja_de_calculo;

// How one window merges the tax authority's list of its documents into its report.
struct ImportacionDeListaSat {
    QString origen; // `origen` of a row found in both ("Torvenal y SAT")
    // Which party of the list becomes the counterpart of an appended row: "0" the receiver
    // when the company emitted the document, else the emitter; "6", "7", "8" always the
    // emitter; anything else keeps the previous row's (empty at first).
    QString regla = QStringLiteral("0");
    bool avisar_documento = false; // f_documento_serie_numero for each appended row
};

// The report's columns the import reads and writes, in this order.
inline const QStringList kColumnasDeListaSat = {
    QStringLiteral("serie"),    QStringLiteral("numero"),
    QStringLiteral("valor_tv"), QStringLiteral("valor_sat"),
    QStringLiteral("origen"),   QStringLiteral("anulado"),
    QStringLiteral("fecha"),    QStringLiteral("tipo_de_documento"),
    QStringLiteral("nit"),      QStringLiteral("razon_social")};

// Reads the list (sheet 1, from row 2 down to the first row whose column-1 cell is not text)
// and merges it into the rows as retrieved: a list document whose serie and number (the
// number as a whole number: 000123 is 123) are those of a retrieved row marks that row (the
// first such) with `origen`, the list's amount under the sign of its `valor_tv` (a zero or
// missing one counts +1) and "SI" in `anulado` when the list says so; any other is appended as
// "SAT". Appended rows are never matched: a document the list holds twice is appended twice.
// `columnas` name the report's columns in the order of kColumnasDeListaSat.
// Answers 1 when the list was read to its end; -1 after "Error de apertura" (the file did not
// open: the rows stay as retrieved) or "Error de datos" (a date did not convert: the rows
// merged before it stay).
int f_importar_lista_sat(rt::DataStore& filas, const QStringList& columnas,
                         n_lector_hoja_de_calculo& lector, const QString& archivo,
                         const ImportacionDeListaSat& como);
