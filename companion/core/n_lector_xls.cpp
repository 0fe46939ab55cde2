/*
 * Reads cells of an XLS workbook through FreeXL. of_abrir checks the path, the file's first bytes,
 * password protection and the sheet count, and then holds the FreeXL handle until cerrar. The
 * three cell queries go through leer, which turns sheet, row and column counted from 1 into
 * FreeXL's counting from 0, and then choose by the type of the cell. The active sheet and its
 * dimensions are kept between calls, so a run of reads on one sheet selects it once.
 */
#include "companion/core/n_lector_xls.h"

#include <cmath>

#include <QFile>
#include <QFileInfo>

#include <freexl.h>

#include "runtime/core/decimal.h"

namespace {

// What FreeXL's answer to an open means for the user.
QString causaDe(int codigo) {
    // of_abrir also passes codes here for failures it finds before FreeXL runs, so the user gets
    // the same words whichever of the two noticed the problem.
    switch (codigo) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("El archivo no existe o no se puede leer.");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("El archivo no es un libro XLS de Excel 97–2003 (un libro XLSX, un "
                              "CSV o una página web con nombre .xls no se pueden leer).");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("No hay memoria suficiente para leer el libro.");
    default:
        return QStringLiteral("El libro XLS está dañado o incompleto (código %1 de FreeXL).")
            .arg(codigo);
    }
}

} // namespace

n_lector_xls::n_lector_xls() {
    setClassName(QStringLiteral("n_lector_xls"));
}

n_lector_xls::~n_lector_xls() {
    cerrar();
}

// May run with nothing open, as in a first of_abrir. Clearing handle_ keeps a second call from
// closing the same workbook twice and makes leer refuse every cell; is_causa is left alone.
void n_lector_xls::cerrar() {
    if (handle_)
        freexl_close(handle_);
    handle_ = nullptr;
    hojas_ = activa_ = 0;
    filas_ = columnas_ = 0;
}

int n_lector_xls::of_abrir(const QString& archivo) {
    // The previous workbook goes first, so a failed open leaves no workbook rather than the old
    // one.
    cerrar();
    is_causa.clear();
    if (archivo.trimmed().isEmpty()) {
        is_causa = QStringLiteral("No se indicó ningún archivo.");
        return 0;
    }
    const QFileInfo info(archivo);
    if (!info.exists() || info.isDir()) {
        is_causa = QStringLiteral("El archivo no existe: %1").arg(archivo);
        return 0;
    }
    // Every Excel 97–2003 workbook is an OLE2 compound file; anything else named .xls (an XLSX,
    // a CSV, a web page) is told apart before FreeXL looks at it.
    {
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly)) {
            is_causa = causaDe(FREEXL_FILE_NOT_FOUND);
            return 0;
        }
        // A file shorter than eight bytes yields a shorter array, which differs too and is refused
        // here.
        if (f.read(8) != QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
            is_causa = causaDe(FREEXL_INVALID_CFBF_HEADER);
            return 0;
        }
    }
    const void* h = nullptr;
    const int codigo = freexl_open(QFile::encodeName(archivo).constData(), &h);
    if (codigo != FREEXL_OK) {
        // A handle returned along with an error is released here, because handle_ has not received
        // it and cerrar would miss it.
        if (h)
            freexl_close(h);
        is_causa = causaDe(codigo);
        return 0;
    }
    handle_ = h;
    unsigned int valor = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &valor) == FREEXL_OK &&
        valor == FREEXL_BIFF_OBFUSCATED) {
        cerrar();
        is_causa = QStringLiteral("El libro está protegido con contraseña: guárdelo sin ella.");
        return 0;
    }
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &valor) != FREEXL_OK || valor == 0) {
        cerrar();
        is_causa = QStringLiteral("El libro XLS no tiene hojas.");
        return 0;
    }
    hojas_ = int(valor);
    return 1;
}

// valor must point to a FreeXL_CellValue; as void* it keeps the FreeXL types out of the header.
// The upper bound on columna keeps the cast to unsigned short below from wrapping.
bool n_lector_xls::leer(int hoja, long fila, int columna, void* valor) {
    if (!handle_ || hoja < 1 || hoja > hojas_ || fila < 1 || columna < 1 || columna > 65535)
        return false;
    if (activa_ != hoja) {
        // Cleared before the switch: if selecting or measuring the sheet fails, the next read
        // tries again instead of relying on the dimensions of another sheet.
        activa_ = 0;
        if (freexl_select_active_worksheet(handle_, (unsigned short)(hoja - 1)) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle_, &filas_, &columnas_) != FREEXL_OK)
            return false;
        activa_ = hoja;
    }
    // Both limits are inclusive: with 10 rows, fila 10 passes and is read as row 9, while fila 11
    // is refused. fila is at least 1 by now, so the unsigned cast cannot turn a negative into a
    // huge row.
    if ((unsigned long)(fila) > filas_ || columna > columnas_)
        return false;
    return freexl_get_cell_value(handle_, (unsigned int)(fila - 1), (unsigned short)(columna - 1),
                                 static_cast<FreeXL_CellValue*>(valor)) == FREEXL_OK;
}

// kNinguna answers a cell that could not be read or lies outside the sheet; kVacia answers one
// that was read but has none of the types listed.
QString n_lector_xls::of_tipo_de_celda(int hoja, long fila, int columna) {
    FreeXL_CellValue v;
    if (!leer(hoja, fila, columna, &v))
        return kNinguna;
    switch (v.type) {
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return kTexto;
    case FREEXL_CELL_INT:
    case FREEXL_CELL_DOUBLE:
        return kNumero;
    case FREEXL_CELL_DATE:
        return kFecha;
    case FREEXL_CELL_DATETIME:
        return kFechaHora;
    case FREEXL_CELL_TIME:
        return kHora;
    default:
        return kVacia;
    }
}

QString n_lector_xls::of_texto_de_celda(int hoja, long fila, int columna) {
    FreeXL_CellValue v;
    if (!leer(hoja, fila, columna, &v))
        return QString();
    switch (v.type) {
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        // FreeXL delivers dates and times as text already, so they share this branch with real
        // text.
        return v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
    case FREEXL_CELL_INT:
        return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        // A whole amount reads as its digits, never in exponent form.
        if (std::isfinite(v.value.double_value) && rt::Decimal::canHold(v.value.double_value))
            return rt::Decimal::fromDouble(v.value.double_value).toString();
        // Reached by values that are not finite or that Decimal cannot hold; these keep up to 15
        // significant digits and may show an exponent.
        return QString::number(v.value.double_value, 'g', 15);
    default:
        return QString();
    }
}

rt::Value n_lector_xls::of_numero_de_celda(int hoja, long fila, int columna) {
    const rt::Value nulo = rt::Value::null(rt::Value::Type::Decimal);
    FreeXL_CellValue v;
    if (!leer(hoja, fila, columna, &v))
        return nulo;
    switch (v.type) {
    case FREEXL_CELL_INT:
        return rt::Value(rt::Decimal(v.value.int_value));
    case FREEXL_CELL_DOUBLE:
        // Unlike of_texto_de_celda there is no approximate fallback: a value Decimal cannot hold
        // becomes null.
        if (!std::isfinite(v.value.double_value) || !rt::Decimal::canHold(v.value.double_value))
            return nulo;
        return rt::Value(rt::Decimal::fromDouble(v.value.double_value));
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: {
        // A number typed as text counts when Decimal::parse accepts it; otherwise the answer is
        // null, as it is for dates.
        const auto d = rt::Decimal::parse(v.value.text_value ? QString::fromUtf8(v.value.text_value)
                                                             : QString());
        return d ? rt::Value(*d) : nulo;
    }
    default:
        return nulo;
    }
}
