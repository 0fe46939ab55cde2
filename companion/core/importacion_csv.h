#pragma once

#include <vector>

#include <QDate>
#include <QString>
#include <QStringList>

#include "runtime/core/decimal.h"

namespace rt {
class Transaction;
}

// Documents read from a CSV file of ours: a row per journal line with the columns
//   tipo, fecha (dd/mm/yyyy), serie, numero, nit, nombre, descripcion, cuenta, debe, haber,
//   texto de la línea
// separated by "," or ";", in UTF-8 or Latin-1, an optional first row of column names.
// Consecutive rows with the same type, series, number and date are one document. Amounts use
// "." as the decimal point ("1,234.56" and "1234.56" alike); a decimal comma is refused rather
// than read as a hundred times the amount.
struct LineaCsv {
    int fila = 0;
    QString id_cuenta;
    rt::Decimal debe;
    rt::Decimal haber;
    QString texto;
};

struct DocumentoCsv {
    int fila = 0; // the document's first row
    QString id_tipo;
    QString tipo;
    QDate fecha;
    QString id_periodo;
    QString serie, numero, nit, nombre, descripcion;
    std::vector<LineaCsv> lineas;
};

struct ImportacionCsv {
    QString archivo;
    std::vector<DocumentoCsv> documentos;
    // One text per fault, "Fila 12: …" where a row is at fault; nothing is written unless empty.
    QStringList errores;
    int lineas = 0;
};

// Splits CSV text into rows of fields: quotes around a field allow the separator and line
// breaks inside it ("" is a quote). The second value is the row number at which a quoted field
// was left open, 0 when none was.
std::pair<std::vector<QStringList>, int> f_filas_csv(const QString& texto, QChar separador);

// Reads and checks the whole file against the company's types, chart and calendar (read on t,
// nothing written).
ImportacionCsv f_leer_importacion_csv(const QString& ruta, const QString& id_empresa,
                                      rt::Transaction* t);

// Writes the checked documents and their origin row (sistema "CSV", the file and the time) in
// one transaction, numbered in their months as a save numbers; committed, or rolled back with
// the database's text in *error.
bool f_guardar_importacion_csv(const ImportacionCsv& importacion, const QString& id_empresa,
                               const QString& usuario, rt::Transaction* t, QString* error,
                               QString* id_origen = nullptr);

// The statement that names the first closed month among an import's documents (its origin the
// one argument); read from the import's documents, so it never walks a closed month's.
QString f_sql_mes_cerrado_de_importacion();

// Deletes one CSV import's documents and its origin row in one transaction. Refused, with the
// reason in *error, when a document is in a closed month or takes part in an application.
bool f_eliminar_importacion_csv(const QString& id_origen, const QString& id_empresa,
                                rt::Transaction* t, QString* error);
