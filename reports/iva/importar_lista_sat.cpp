/*
 * Walks a spreadsheet list row by row and reconciles it with the rows of a report. A hash from
 * serie and number to row is built first, from the retrieved rows; each list row then updates the
 * row the hash finds or is appended. The row numbers in the hash stay valid because new rows go in
 * after the last one and nothing here sorts. The reader has to open before a cell is read, and
 * whatever was merged before an early exit stays in the rows.
 */
#include "reports/iva/importar_lista_sat.h"

#include <QHash>

#include "companion/core/f_mensaje.h"
#include "companion/core/funciones_de_reportes.h"
#include "companion/core/globals.h"
#include "companion/core/n_lector_hoja_de_calculo.h"
#include "runtime/core/datetime.h"
#include "runtime/dw/datastore.h"
#include "runtime/ui/dialog_service.h"

namespace {

// The list's columns (from 1).
enum ColumnaDeLista {
    kFecha = 1,
    kTipo = 3,
    kSerie = 4,
    kNumero = 5,
    kNitEmisor = 6,
    kNombreEmisor = 7,
    kNitReceptor = 10,
    kNombreReceptor = 11,
    kMonto = 15,
    kAnulado = 17,
};

// The list's document number as the report keeps it: the decimal text of a whole number, so
// leading zeros fall away. A text that is no whole number (or beyond 64 bits) has none.
std::optional<QString> numeroDeLista(const QString& texto) {
    bool ok = false;
    // "000123" gives 123 and so "123"; "A-12", "12.0" and an empty text fail the conversion.
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return QString::number(n);
}

// The separator character keeps serie "A1" with number "2" apart from serie "A" with number "12";
// joined directly, both would be "A12".
QString llave(const QString& serie, const QString& numero) {
    return serie + QChar(0x1f) + numero;
}

} // namespace

int f_importar_lista_sat(rt::DataStore& filas, const QStringList& columnas,
                         n_lector_hoja_de_calculo& lector, const QString& archivo,
                         const ImportacionDeListaSat& como) {
    if (lector.of_abrir(archivo) == 0) {
        // The number the open answered, and under it why.
        rt::messageBox(QStringLiteral("Error de apertura"),
                       QStringLiteral("0\n") + lector.of_causa());
        return -1;
    }
    int c[10];
    // A `columnas` that is too short is completed with the default name of the same position.
    for (int i = 0; i < 10; ++i)
        c[i] = filas.columnNumber(columnas.value(i, kColumnasDeListaSat[i]));
    const int cSerie = c[0], cNumero = c[1], cValorTv = c[2], cValorSat = c[3], cOrigen = c[4],
              cAnulado = c[5], cFecha = c[6], cTipo = c[7], cNit = c[8], cRazon = c[9];

    // Only the rows as retrieved are matched, the first of each serie and number.
    QHash<QString, long> retenidas;
    const long retrieved = filas.rowCount();
    retenidas.reserve(retrieved);
    for (long r = 1; r <= retrieved; ++r) {
        const rt::Value s = filas.getItem(r, cSerie), n = filas.getItem(r, cNumero);
        // Without a serie or a number there is no key, so such a row is never matched.
        if (s.isNull() || n.isNull())
            continue;
        const QString k = llave(s.toString(), n.toString());
        if (!retenidas.contains(k))
            retenidas.insert(k, r);
    }

    const QString nitEmpresa = f_nit_para_comparar(gs_nit_empresa);
    // Declared outside the loop: a `regla` that no branch below handles assigns neither. As
    // `regla` does not change during the call, both then stay empty throughout.
    QString nitContraparte, nombreContraparte;
    const rt::Value decimalNulo = rt::Value::null(rt::Value::Type::Decimal);
    // A whole-number row counter: lists run past 32,767 rows.
    for (long fila = 2;; ++fila) {
        // The test looks at the cell's type, not its content: a first-column cell of another type
        // ends the list as a success, whatever lies below it.
        if (lector.of_tipo_de_celda(1, fila, kFecha) != n_lector_hoja_de_calculo::kTexto)
            return 1;
        const QString textoFecha = lector.of_leer_texto(1, fila, kFecha);
        // Ten characters hold "31/12/2023" or "2023-12-31", so a time written after such a date is
        // cut off before the conversion.
        const QDate fecha = rt::dateFromText(textoFecha.left(10));
        // dateFromText has no failure flag and answers 1900-01-01 for unreadable text, so that
        // date serves as the error sign here.
        if (fecha == QDate(1900, 1, 1)) {
            f_mensaje(QStringLiteral("Error de datos"),
                      QStringLiteral("No logro convertir [") + textoFecha +
                          QStringLiteral("] de la primera columna a fecha"));
            return -1;
        }
        const QString tipo = lector.of_leer_texto(1, fila, kTipo);
        const QString serie = lector.of_leer_texto(1, fila, kSerie);
        const QString textoNumero = lector.of_leer_texto(1, fila, kNumero);
        const std::optional<QString> numero = numeroDeLista(textoNumero);
        const QString nitEmisor = lector.of_leer_texto(1, fila, kNitEmisor);
        const QString nombreEmisor = lector.of_leer_texto(1, fila, kNombreEmisor);
        const rt::Value monto = lector.of_leer_numero(1, fila, kMonto);
        const QString anulado = lector.of_leer_texto(1, fila, kAnulado);
        const QString nitReceptor = lector.of_leer_texto(1, fila, kNitReceptor);
        const QString nombreReceptor = lector.of_leer_texto(1, fila, kNombreReceptor);

        // A blank emitter or an unset company NIT counts as not emitted by the company; without
        // the two emptiness tests, blanks on both sides could compare as equal.
        if (como.regla == QLatin1String("0")) {
            // Both NITs in the one comparable form: the list may write a hyphen or leading
            // zeros the company's record lacks.
            const bool emitidoPorLaEmpresa = !nitEmisor.trimmed().isEmpty() &&
                                             !nitEmpresa.isEmpty() &&
                                             f_nit_para_comparar(nitEmisor) == nitEmpresa;
            nitContraparte = emitidoPorLaEmpresa ? nitReceptor : nitEmisor;
            nombreContraparte = emitidoPorLaEmpresa ? nombreReceptor : nombreEmisor;
        } else if (como.regla == QLatin1String("6") || como.regla == QLatin1String("7") ||
                   como.regla == QLatin1String("8")) {
            nitContraparte = nitEmisor;
            nombreContraparte = nombreEmisor;
        }

        // Report rows count from 1, which leaves 0 free to mean no match.
        const long encontrada =
            numero ? retenidas.value(llave(serie, *numero), 0) : 0; // "A-12" matches nothing
        if (encontrada > 0) {
            // With -500 in `valor_tv` and 480 in the list, `valor_sat` becomes -480, so the two
            // columns differ by 20 and not by 980.
            const rt::Value tv = filas.getItem(encontrada, cValorTv);
            // A zero or missing program amount keeps the list's sign, so the gap shows.
            const bool negativo = !tv.isNull() && tv.toDecimal().sign() < 0;
            filas.setItem(encontrada, cOrigen, rt::Value(como.origen));
            filas.setItem(encontrada, cValorSat,
                          monto.isNull()
                              ? decimalNulo
                              : rt::Value(negativo ? -monto.toDecimal() : monto.toDecimal()));
            // Any other text leaves `anulado` as it was retrieved.
            if (anulado.toUpper() == QLatin1String("SI"))
                filas.setItem(encontrada, cAnulado, rt::Value(QStringLiteral("SI")));
            // The key stays in the hash, so a later list row with the same serie and number writes
            // to this row again and its amount replaces this one.
            continue;
        }
        // A refused insert ends the import with -1 and, unlike the other failures, shows no
        // message.
        const long nueva = filas.insertRow(0);
        if (nueva < 1)
            return -1;
        filas.setItem(nueva, cOrigen, rt::Value(QStringLiteral("SAT")));
        filas.setItem(nueva, cFecha, rt::Value(fecha));
        filas.setItem(nueva, cTipo, rt::Value(tipo));
        filas.setItem(nueva, cSerie, rt::Value(serie));
        // A number that is not whole, such as "A-12", is kept as its trimmed text.
        filas.setItem(nueva, cNumero, rt::Value(numero ? *numero : textoNumero.trimmed()));
        filas.setItem(nueva, cValorSat, monto.isNull() ? decimalNulo : monto);
        filas.setItem(nueva, cNit, rt::Value(nitContraparte));
        filas.setItem(nueva, cRazon, rt::Value(nombreContraparte));
        if (como.avisar_documento)
            f_documento_serie_numero(gs_id_empresa, serie, numero ? *numero : textoNumero);
    }
}
