/*
 * Exports a company's rows to a file, deletes them, and imports them back. f_tablas_de_empresa
 * reads the Firebird catalogue and works out which tables belong to a company, the condition that
 * picks its rows and an order that satisfies the references; the other operations rest on that
 * list. Export writes a CSV per table and packs them, with an index entry, into a zip or a plain
 * container. Import reads and checks the whole file in memory, then deletes, inserts and verifies
 * within one transaction, committed near the end.
 */
#include "companion/core/datos_de_empresa.h"

#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "companion/core/empresa.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/f_preparar_directorio.h"
#include "companion/core/globals.h"
#include "companion/core/mantenimiento_de_libros.h"
#include "runtime/core/decimal.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/ui/dialog_service.h"

namespace {

// Opens both the index entry and the .tvq container. The readers compare it whole, so changing it
// makes existing files unreadable.
const QByteArray kCabecera = "TVQ-EMPRESA 1";
const QString kTablaDeAccesos = QStringLiteral("derechos_usuarios");

// Table and column names are joined into SQL without quotes, so a name with a blank, a quote or
// any other sign is turned down.
bool nombreSeguro(const QString& nombre) {
    if (nombre.isEmpty())
        return false;
    for (const QChar c : nombre) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')))
            return false;
    }
    return true;
}

// These tables belong to the installation and not to a company, so they stay out of the list even
// when they have an idf_empresa column or a required reference to a company's table.
const QStringList& tablasDeInstalacion() {
    static const QStringList t{"usuarios",        "parametros_sistema", "noticias",
                               "monedas",         "tipos_de_cuenta",    "cuentas_puc",
                               "tablas_retencion_isr", "nits",          "grupos_de_empresas",
                               "cuentas_cuadraticas"};
    return t;
}

// A single-column foreign key: tabla.columna refers to columnaDestino of destino. Whether the
// column takes nulls decides if the reference fixes the order of the tables or can be filled in
// afterwards.
struct Foranea {
    QString tabla, columna, destino, columnaDestino;
    bool nula = true;
};

// Rows of a catalogue query as trimmed lower-case texts; false on a database error.
bool consultar(rt::Transaction& t, const QString& sql, QList<QStringList>& filas,
               QString* error) {
    rt::Cursor c(t, sql);
    if (c.open() != 0) {
        *error = t.sqlErrText();
        return false;
    }
    std::vector<rt::Value> fila;
    int code;
    // fetch answers 0 for a row and 100 after the last one; another code is an error, so leaving
    // the loop is not yet success.
    while ((code = c.fetch(fila)) == 0) {
        // Firebird pads catalogue names with blanks and keeps unquoted ones in upper case; in this
        // form they compare equal to the lower-case names used throughout.
        QStringList f;
        for (const rt::Value& v : fila)
            f << v.toString().trimmed().toLower();
        filas << f;
    }
    c.close();
    if (code != 100) {
        *error = t.sqlErrText();
        return false;
    }
    return true;
}

// Gives the text that valorDeTexto reads back. The two form a pair: a format changed in one must
// change in the other, and files already written keep the former one. Nulls are told apart by the
// caller, not by this text.
QString textoDeValor(const rt::Value& v, const rt::ColumnInfo& col) {
    switch (v.type()) {
    case rt::Value::Type::Date:
        return v.toDate().toString(Qt::ISODate);
    case rt::Value::Type::DateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case rt::Value::Type::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case rt::Value::Type::Double:
        // Seventeen significant digits are enough for a double to come back as exactly the same
        // number.
        return QString::number(v.toDouble(), 'g', 17);
    case rt::Value::Type::Blob:
        // Subtype 1 is Firebird's text blob and is written readable; other blobs hold arbitrary
        // bytes and go as base64.
        return col.subType == 1 ? QString::fromUtf8(v.toBlob())
                                : QString::fromLatin1(v.toBlob().toBase64());
    default:
        return v.toString();
    }
}

// The reverse of textoDeValor, led by the type of the target column and not by the look of the
// text. False means the text does not parse as that type; a null skips the parsing and takes the
// column's type.
bool valorDeTexto(const QString& s, bool nulo, const rt::ColumnInfo& col, rt::Value& v) {
    using T = rt::Value::Type;
    if (nulo) {
        v = rt::Value::null(col.type);
        return true;
    }
    bool ok = true;
    switch (col.type) {
    case T::Int16:
    case T::Int32:
    case T::Int64:
    case T::UInt32:
        // The integer types all go through a 64-bit parse, which refuses an empty text or one like
        // "12.5".
        v = rt::Value(s.toLongLong(&ok));
        break;
    case T::Decimal: {
        const auto d = rt::Decimal::parse(s);
        ok = d.has_value();
        if (ok)
            v = rt::Value(*d);
        break;
    }
    case T::Double:
        v = rt::Value(s.toDouble(&ok));
        break;
    case T::Boolean:
        // The two exact words are accepted; "1" or "TRUE" is an error and is not quietly read as
        // false.
        ok = s == QLatin1String("true") || s == QLatin1String("false");
        v = rt::Value(s == QLatin1String("true"));
        break;
    case T::Date: {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        ok = d.isValid();
        v = rt::Value(d);
        break;
    }
    case T::DateTime: {
        const QDateTime d = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        ok = d.isValid();
        v = rt::Value(d);
        break;
    }
    case T::Time: {
        const QTime d = QTime::fromString(s, QStringLiteral("HH:mm:ss.zzz"));
        ok = d.isValid();
        v = rt::Value(d);
        break;
    }
    case T::Blob:
        v = rt::Value::fromBlob(col.subType == 1 ? s.toUtf8()
                                                 : QByteArray::fromBase64(s.toLatin1()));
        break;
    default:
        v = rt::Value(s);
    }
    return ok;
}

// Keeps null and empty text apart: null is nothing between the commas, empty text is a pair of
// quotes. The values null, empty and a"b make the line ,"","a""b" and leerCsv relies on that
// difference.
QString campoCsv(const QString& s, bool nulo) {
    if (nulo)
        return QString();
    if (s.isEmpty() || s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) ||
        s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'))) {
        QString q = s;
        q.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + q + QLatin1Char('"');
    }
    return s;
}

// One field as read. It counts as null when it had neither quotes nor text, which is how campoCsv
// writes a null.
struct Celda {
    QString texto;
    bool nulo = true;
};

// RFC 4180 lines; false on a quote left open.
bool leerCsv(const QString& texto, QList<QList<Celda>>& filas) {
    QList<Celda> fila;
    Celda celda;
    // comillas says the reader is inside quotes now; citado, that the current field had quotes, so
    // it is text even if empty; hayAlgo, that the line has held something, so blank lines make no
    // row.
    bool comillas = false, citado = false, hayAlgo = false;
    const int n = int(texto.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = texto[i];
        if (comillas) {
            if (c == QLatin1Char('"')) {
                // Two quotes in a row inside a quoted field stand for one; the second is skipped
                // so that it does not close the field.
                if (i + 1 < n && texto[i + 1] == QLatin1Char('"')) {
                    celda.texto += c;
                    ++i;
                } else
                    comillas = false;
            } else
                celda.texto += c;
            continue;
        }
        if (c == QLatin1Char('"')) {
            comillas = citado = hayAlgo = true;
        } else if (c == QLatin1Char(',')) {
            celda.nulo = !citado && celda.texto.isEmpty();
            fila << celda;
            celda = Celda();
            citado = false;
            // A comma promises another field, so "a," ends as two fields, the second one null.
            hayAlgo = true;
        } else if (c == QLatin1Char('\r')) {
        } else if (c == QLatin1Char('\n')) {
            // The branch above drops carriage returns outside quotes, so CRLF and a bare line feed
            // both end the line here. Inside quotes both characters are kept as data.
            if (hayAlgo || !celda.texto.isEmpty()) {
                celda.nulo = !citado && celda.texto.isEmpty();
                fila << celda;
                filas << fila;
            }
            fila.clear();
            celda = Celda();
            citado = hayAlgo = false;
        } else {
            celda.texto += c;
            hayAlgo = true;
        }
    }
    if (comillas)
        return false;
    // The last line counts even without a line feed after it.
    if (hayAlgo || !celda.texto.isEmpty()) {
        celda.nulo = !citado && celda.texto.isEmpty();
        fila << celda;
        filas << fila;
    }
    return true;
}

} // namespace

// Builds the list from four catalogue queries: tables, columns, primary keys and foreign keys. It
// first decides which tables are the company's, then sorts them for inserting, and last gathers
// each one's columns, key and references. Callers take an empty list as failure. The error pointer
// may be null here, since a local text replaces it.
QList<TablaDeEmpresa> f_tablas_de_empresa(rt::Transaction& t, QString* error) {
    QString e;
    if (!error)
        error = &e;
    QList<QStringList> tablas, columnas, llaves, foraneas;
    if (!consultar(t,
                   QStringLiteral("select r.rdb$relation_name from rdb$relations r "
                                  "where r.rdb$view_blr is null and "
                                  "coalesce(r.rdb$system_flag, 0) = 0 order by 1"),
                   tablas, error) ||
        !consultar(t,
                   QStringLiteral("select rf.rdb$relation_name, rf.rdb$field_name, "
                                  "coalesce(rf.rdb$null_flag, f.rdb$null_flag, 0) "
                                  "from rdb$relation_fields rf "
                                  "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                                  "where f.rdb$computed_blr is null "
                                  "order by 1, rf.rdb$field_position"),
                   columnas, error) ||
        !consultar(t,
                   QStringLiteral("select rc.rdb$relation_name, s.rdb$field_name "
                                  "from rdb$relation_constraints rc "
                                  "join rdb$index_segments s on s.rdb$index_name = "
                                  "rc.rdb$index_name "
                                  "where rc.rdb$constraint_type = 'PRIMARY KEY' "
                                  "order by 1, s.rdb$field_position"),
                   llaves, error) ||
        !consultar(t,
                   QStringLiteral("select rc.rdb$relation_name, s.rdb$field_name, "
                                  "pk.rdb$relation_name, ps.rdb$field_name, "
                                  "(select count(*) from rdb$index_segments x "
                                  "where x.rdb$index_name = rc.rdb$index_name) "
                                  "from rdb$relation_constraints rc "
                                  "join rdb$ref_constraints r on r.rdb$constraint_name = "
                                  "rc.rdb$constraint_name "
                                  "join rdb$relation_constraints pk on pk.rdb$constraint_name = "
                                  "r.rdb$const_name_uq "
                                  "join rdb$index_segments s on s.rdb$index_name = "
                                  "rc.rdb$index_name "
                                  "join rdb$index_segments ps on ps.rdb$index_name = "
                                  "pk.rdb$index_name and ps.rdb$field_position = "
                                  "s.rdb$field_position "
                                  "where rc.rdb$constraint_type = 'FOREIGN KEY' order by 1, 2"),
                   foraneas, error))
        return {};

    // The columns arrive in their table's own order. Computed ones were left out by the query,
    // because no value can be inserted into them.
    QMap<QString, QStringList> cols;
    QMap<QString, QSet<QString>> noNulas;
    for (const QStringList& c : columnas) {
        cols[c[0]] << c[1];
        // The query takes the NOT NULL flag from the column or, failing that, from its domain, so
        // either one makes a reference required.
        if (c[2] != QLatin1String("0"))
            noNulas[c[0]].insert(c[1]);
    }
    QMap<QString, QStringList> pks;
    for (const QStringList& k : llaves)
        pks[k[0]] << k[1];
    QList<Foranea> fks;
    for (const QStringList& f : foraneas) {
        if (f[4] != QLatin1String("1"))
            continue; // the company's keys are single columns
        fks << Foranea{f[0], f[1], f[2], f[3], !noNulas.value(f[0]).contains(f[1])};
    }

    // Membership and the condition that picks the company's rows of each table.
    QMap<QString, QString> condicion;
    for (const QStringList& r : tablas) {
        const QString& n = r[0];
        // The movement totals are the lines' own sums, written by the database as the lines
        // go in: carried in a file they would count twice.
        if (!nombreSeguro(n) || tablasDeInstalacion().contains(n) ||
            n.startsWith(QLatin1String("tv_")) || n == QLatin1String("movimientos_de_cuentas"))
            continue;
        // The company's own table is picked by its key; other tables carrying idf_empresa are
        // picked by that column and need no join.
        if (n == QLatin1String("empresas"))
            condicion[n] = QStringLiteral("id_empresa = ?");
        else if (cols.value(n).contains(QLatin1String("idf_empresa")))
            condicion[n] = QStringLiteral("idf_empresa = ?");
    }
    // Tables without idf_empresa join through a required reference to a table that is already in,
    // pass after pass until one adds nothing. If b.idf_a refers to a.id and a has idf_empresa, b
    // gets "idf_a in (select id from a where idf_empresa = ?)". Nesting keeps exactly one question
    // mark, so the id is bound once however deep the chain. Nullable references do not count,
    // since rows without a value would be left out.
    for (bool mas = true; mas;) {
        mas = false;
        for (const Foranea& f : fks) {
            if (f.nula || condicion.contains(f.tabla) || !condicion.contains(f.destino) ||
                tablasDeInstalacion().contains(f.tabla) || !nombreSeguro(f.tabla) ||
                !nombreSeguro(f.columna) || !nombreSeguro(f.columnaDestino))
                continue;
            condicion[f.tabla] = f.columna + QStringLiteral(" in (select ") + f.columnaDestino +
                                 QStringLiteral(" from ") + f.destino + QStringLiteral(" where ") +
                                 condicion[f.destino] + QLatin1Char(')');
            mas = true;
        }
    }

    // Insert order: NOT NULL references first (Kahn), then the nullable ones that do not point
    // backwards are deferred.
    QStringList pendientes = condicion.keys(), orden;
    // Each round takes the tables whose required references point to none still pending. A
    // reference to the table itself does not hold it back, or the table would wait forever.
    while (!pendientes.isEmpty()) {
        QStringList listas;
        for (const QString& n : pendientes) {
            bool espera = false;
            for (const Foranea& f : fks) {
                if (f.tabla == n && !f.nula && f.destino != n && pendientes.contains(f.destino))
                    espera = true;
            }
            if (!espera)
                listas << n;
        }
        // When no table is ready, the remaining ones wait on each other through required
        // references, and no order could insert them.
        if (listas.isEmpty()) {
            *error = QStringLiteral("Las tablas de la empresa tienen referencias circulares: ") +
                     pendientes.join(QStringLiteral(", "));
            return {};
        }
        // empresas leads its round so a file starts with the company.
        std::stable_sort(listas.begin(), listas.end(), [](const QString& a, const QString& b) {
            // True goes before false, so empresas moves to the front while the stable sort leaves
            // the rest in the alphabetical order of the map's keys.
            return (a == QLatin1String("empresas")) > (b == QLatin1String("empresas"));
        });
        for (const QString& n : listas) {
            orden << n;
            pendientes.removeAll(n);
        }
    }
    QList<TablaDeEmpresa> resultado;
    for (const QString& n : orden) {
        TablaDeEmpresa tabla;
        tabla.nombre = n;
        tabla.condicion = condicion[n];
        for (const QString& c : cols.value(n)) {
            if (nombreSeguro(c))
                tabla.columnas << c;
        }
        tabla.llave = pks.value(n);
        for (const Foranea& f : fks) {
            // A nullable reference is deferred when its target comes later in the order or is the
            // table itself, which the equal index covers. Import inserts such a column as null and
            // fills it once all the rows exist.
            if (f.tabla == n && f.nula && orden.contains(f.destino) &&
                orden.indexOf(f.destino) >= orden.indexOf(n) && !tabla.diferidas.contains(f.columna))
                tabla.diferidas << f.columna;
            // Unlike diferidas, this takes required and nullable references alike; the import's
            // last check goes through them.
            if (f.tabla == n && orden.contains(f.destino) && nombreSeguro(f.columna) &&
                nombreSeguro(f.columnaDestino))
                tabla.foraneas << QStringList{f.columna, f.destino, f.columnaDestino};
        }
        resultado << tabla;
    }
    return resultado;
}

// Writes the company's rows of one table as CSV with CRLF line ends. The columns come in the
// list's order and the rows by primary key if there is one, so unchanged data give the same text
// again. filas is set on success alone, while csv may hold part of the rows after a failure.
bool f_csv_de_tabla(rt::Transaction& t, const TablaDeEmpresa& tabla, const QString& id_empresa,
                    bool encabezados, QByteArray& csv, int* filas, QString* error) {
    csv.clear();
    int n = 0;
    QString sql = QStringLiteral("select ") + tabla.columnas.join(QStringLiteral(", ")) +
                  QStringLiteral(" from ") + tabla.nombre + QStringLiteral(" where ") +
                  tabla.condicion;
    if (!tabla.llave.isEmpty())
        sql += QStringLiteral(" order by ") + tabla.llave.join(QStringLiteral(", "));
    rt::Cursor c(t, sql);
    if (c.open({rt::Value(id_empresa)}) != 0) {
        *error = t.sqlErrText();
        return false;
    }
    if (encabezados)
        csv += (tabla.columnas.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8();
    std::vector<rt::Value> fila;
    int code;
    while ((code = c.fetch(fila)) == 0) {
        QStringList campos;
        // Null travels beside the text, because the text alone could not tell it from an empty
        // value.
        for (size_t i = 0; i < fila.size(); ++i)
            campos << campoCsv(textoDeValor(fila[i], c.columns()[int(i)]), fila[i].isNull());
        csv += (campos.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8();
        ++n;
    }
    c.close();
    // Anything but 100 means the reading broke off, and a CSV cut short must not pass for the
    // whole table.
    if (code != 100) {
        *error = t.sqlErrText();
        return false;
    }
    if (filas)
        *filas = n;
    return true;
}

// Makes the entries of an export in memory. The map sorts by name, so orden carries the sequence
// to write: the index first, then the tables in insert order. After a failure the map can hold
// some of the tables.
bool f_contenido_de_empresa(rt::Transaction& t, const QString& id_empresa,
                            QMap<QString, QByteArray>& entradas, QStringList& orden,
                            QString* error) {
    const QList<TablaDeEmpresa> tablas = f_tablas_de_empresa(t, error);
    if (tablas.isEmpty())
        return false;
    // Import reads this index by position: the header, the company's id, then one table name per
    // line.
    QByteArray indice = kCabecera + "\r\n" + id_empresa.toUtf8() + "\r\n";
    orden = QStringList{QStringLiteral("empresa.txt")};
    for (const TablaDeEmpresa& tabla : tablas) {
        QByteArray csv;
        if (!f_csv_de_tabla(t, tabla, id_empresa, true, csv, nullptr, error))
            return false;
        indice += tabla.nombre.toUtf8() + "\r\n";
        entradas[tabla.nombre + QStringLiteral(".csv")] = csv;
        orden << tabla.nombre + QStringLiteral(".csv");
    }
    // Stored last, because its text grows with each table, although it leads orden.
    entradas[QStringLiteral("empresa.txt")] = indice;
    return true;
}

// nombres and datos run in parallel, one name for each block. The archive is built under a
// temporary name, so a failure while building it leaves an earlier file at ruta as it was.
bool f_escribir_zip(const QString& ruta, const QStringList& nombres,
                    const QList<QByteArray>& datos, QString* error) {
    const QString temporal = ruta + QStringLiteral(".parcial");
    QFile::remove(temporal);
    int codigo = 0;
    zip_t* z = zip_open(QFile::encodeName(temporal).constData(), ZIP_CREATE | ZIP_TRUNCATE,
                        &codigo);
    if (!z) {
        *error = QStringLiteral("No puedo escribir el archivo ") + ruta;
        return false;
    }
    for (int i = 0; i < nombres.size(); ++i) {
        // libzip reads the buffers at zip_close; `datos` outlives it.
        zip_source_t* s = zip_source_buffer(z, datos[i].constData(), zip_uint64_t(datos[i].size()), 0);
        if (!s || zip_file_add(z, nombres[i].toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) < 0) {
            // A source belongs to the caller until zip_file_add accepts it; freeing it after that
            // would free it twice.
            if (s)
                zip_source_free(s);
            zip_discard(z);
            QFile::remove(temporal);
            *error = QStringLiteral("No puedo escribir el archivo ") + ruta;
            return false;
        }
    }
    // libzip gives the file the rights the mask leaves: none for anybody else.
    const mode_t mascara = ::umask(077);
    // libzip creates the file in zip_close, so the narrow mask needs to surround this call alone.
    // The mask belongs to the whole process and is put back before the result is looked at.
    const int cerrado = zip_close(z);
    ::umask(mascara);
    if (cerrado != 0) {
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(z);
        QFile::remove(temporal);
        *error = QStringLiteral("No puedo escribir el archivo ") + ruta;
        return false;
    }
    // QFile::rename does not overwrite, so the earlier file has to go first.
    QFile::remove(ruta);
    if (!QFile::rename(temporal, ruta)) {
        QFile::remove(temporal);
        *error = QStringLiteral("No puedo escribir el archivo ") + ruta;
        return false;
    }
    return true;
}

namespace {

// Both figures come from the limit per table, the total being twice it: a limite of 104857600
// bytes reads as 100 MB and 200 MB.
QString textoDeLimite(const QString& ruta, qint64 limite) {
    return QStringLiteral("El archivo ") + QFileInfo(ruta).fileName() +
           QStringLiteral(" es demasiado grande: una empresa no se importa de un archivo que, "
                          "descomprimido, pase de %1 MB por tabla ni de %2 MB en total. No se "
                          "importó nada.")
               .arg(limite / (1024 * 1024))
               .arg(2 * limite / (1024 * 1024));
}

} // namespace

// Reads the entries into memory, up to limite bytes for one and twice that for all together. Once
// the archive is open, any failure empties entradas, and excede separates a file that is too big
// from a damaged one, so the caller can word its message.
bool f_leer_zip(const QString& ruta, QMap<QString, QByteArray>& entradas, QString* error,
                qint64 limite, bool* excede) {
    if (excede)
        *excede = false;
    int codigo = 0;
    zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &codigo);
    if (!z) {
        *error = QStringLiteral("El archivo ") + ruta + QStringLiteral(" no es un archivo ZIP");
        return false;
    }
    const QString danado = QStringLiteral("El archivo ") + ruta + QStringLiteral(" está dañado");
    auto fallar = [&](const QString& texto, bool grande) {
        zip_discard(z);
        entradas.clear();
        *error = texto;
        if (excede)
            *excede = grande;
        return false;
    };
    // The sizes in the directory are the file's word, not a fact: the entries are inflated in
    // pieces and counted as they come.
    const zip_int64_t n = zip_get_num_entries(z, 0);
    qint64 total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return fallar(danado, false);
        // A size declared beyond the limit is refused before anything is inflated.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(limite))
            return fallar(textoDeLimite(ruta, limite), true);
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f)
            return fallar(danado, false);
        QByteArray datos;
        char trozo[65536];
        zip_int64_t leidos;
        while ((leidos = zip_fread(f, trozo, sizeof trozo)) > 0) {
            // Tested before the piece is appended, so the limits are not passed even for a moment,
            // and by subtraction, so nothing can overflow. With a limite of 100 and 90 bytes held,
            // a piece of 20 exceeds the 10 that are left.
            if (leidos > limite - qint64(datos.size()) || leidos > 2 * limite - total) {
                zip_fclose(f);
                return fallar(textoDeLimite(ruta, limite), true);
            }
            datos.append(trozo, qsizetype(leidos));
            total += leidos;
        }
        zip_fclose(f);
        // A negative count is a read or checksum error. An entry that ends without one must still
        // have the size it declared.
        if (leidos < 0 || ((st.valid & ZIP_STAT_SIZE) && zip_uint64_t(datos.size()) != st.size))
            return fallar(danado, false);
        // When two entries share a name, the later one replaces the earlier.
        entradas[QString::fromUtf8(st.name)] = datos;
    }
    zip_discard(z);
    return true;
}

// Writes the header line and then, for each entry, a line such as "@@ empresas.csv 42", the 42
// bytes as they are and a line feed. The declared length lets the data hold line feeds of its own.
bool f_escribir_tvq(const QString& ruta, const QStringList& nombres,
                    const QList<QByteArray>& datos, QString* error) {
    QSaveFile f(ruta);
    // The rights are narrowed to the owner before the first byte is written.
    if (!f.open(QIODevice::WriteOnly) ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *error = QStringLiteral("No puedo escribir el archivo ") + ruta;
        return false;
    }
    f.write(kCabecera + "\n");
    for (int i = 0; i < nombres.size(); ++i) {
        f.write("@@ " + nombres[i].toUtf8() + ' ' + QByteArray::number(datos[i].size()) + '\n');
        f.write(datos[i]);
        f.write("\n");
    }
    // QSaveFile remembers a failed write and then refuses to commit, so this one test covers the
    // writes above. The target is replaced at this point and stays untouched on failure.
    if (!f.commit()) {
        *error = QStringLiteral("No puedo escribir el archivo ") + ruta;
        return false;
    }
    return true;
}

// Walks the container by the declared lengths and does not search the data for marks. A bad line
// or an oversized entry empties entradas, so a caller gets no half-read company.
bool f_leer_tvq(const QString& ruta, QMap<QString, QByteArray>& entradas, QString* error,
                qint64 limite, bool* excede) {
    if (excede)
        *excede = false;
    QFile f(ruta);
    const QString malo = QStringLiteral("El archivo ") + ruta +
                         QStringLiteral(" no es un archivo .tvq de datos de empresa");
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("No puedo leer el archivo ") + ruta;
        return false;
    }
    // The file is read in one piece further down, so its size is checked first. Nothing is
    // compressed here, and the file's size therefore bounds the total.
    if (f.size() > 2 * limite) {
        *error = textoDeLimite(ruta, limite);
        if (excede)
            *excede = true;
        return false;
    }
    const QByteArray todo = f.readAll();
    qsizetype p = todo.indexOf('\n');
    if (p < 0 || todo.left(p).trimmed() != kCabecera) {
        *error = malo;
        return false;
    }
    ++p;
    while (p < todo.size()) {
        const qsizetype fin = todo.indexOf('\n', p);
        const QList<QByteArray> partes = todo.mid(p, fin < 0 ? -1 : fin - p).split(' ');
        bool ok = false;
        // The line must split into exactly three parts, so an entry name with a blank in it is
        // refused.
        const qint64 largo = partes.size() == 3 ? partes[2].toLongLong(&ok) : -1;
        // What is left after the line, compared without adding to the declared length.
        if (fin < 0 || partes[0] != "@@" || !ok || largo < 0 || largo > todo.size() - (fin + 1)) {
            entradas.clear();
            *error = malo;
            return false;
        }
        if (largo > limite) {
            entradas.clear();
            *error = textoDeLimite(ruta, limite);
            if (excede)
                *excede = true;
            return false;
        }
        entradas[QString::fromUtf8(partes[1])] = todo.mid(fin + 1, qsizetype(largo));
        // Steps over the data and the line feed behind it: with fin at 30 and a length of 12, the
        // data fill 31 to 42 and the next line starts at 44.
        p = fin + 1 + qsizetype(largo) + 1;
    }
    return true;
}

// Both formats carry the same entries in the same order; 'z' chooses the zip and any other letter
// the plain container.
bool f_escribir_archivo_de_empresa(rt::Transaction& t, const QString& id_empresa,
                                   const QString& ruta, char tipo, QString* error) {
    QMap<QString, QByteArray> entradas;
    QStringList orden;
    if (!f_contenido_de_empresa(t, id_empresa, entradas, orden, error))
        return false;
    QList<QByteArray> datos;
    for (const QString& n : orden)
        datos << entradas[n];
    return tipo == 'z' ? f_escribir_zip(ruta, orden, datos, error)
                       : f_escribir_tvq(ruta, orden, datos, error);
}

// The whole company goes (or comes from its file) in this transaction, closed months with
// their stored balances: the database's guard of closed months lets it pass, for it only.
static bool empresaEntera(rt::Transaction& t, const QString& id_empresa, QString* error) {
    // A USER_TRANSACTION variable lives as long as the transaction. It must therefore be set
    // before the first row is touched, and it is gone after a commit or rollback.
    rt::Value puesto;
    if (t.selectInto(QStringLiteral("select rdb$set_context('USER_TRANSACTION', "
                                    "'TVQ_EMPRESA_ENTERA', ?) from rdb$database"),
                     {rt::Value(id_empresa)}, {&puesto}) != 0) {
        *error = t.sqlErrText();
        return false;
    }
    return true;
}

// Deletes without committing, so the caller decides whether the rows are really gone and has to
// roll back when this is false.
bool f_borrar_filas_de_empresa(rt::Transaction& t, const QString& id_empresa, QString* error) {
    const QList<TablaDeEmpresa> tablas = f_tablas_de_empresa(t, error);
    if (tablas.isEmpty())
        return false;
    if (!empresaEntera(t, id_empresa, error))
        return false;
    // References that go forward are cut first, so every delete finds its children gone.
    for (const TablaDeEmpresa& tabla : tablas) {
        for (const QString& c : tabla.diferidas) {
            // Deferred columns take nulls by definition, so this update cannot break a NOT NULL
            // rule.
            t.execute(QStringLiteral("update ") + tabla.nombre + QStringLiteral(" set ") + c +
                          QStringLiteral(" = null where ") + tabla.condicion,
                      {rt::Value(id_empresa)});
            // Only negative codes are errors; a table without rows for this company is no failure.
            if (t.sqlCode() < 0) {
                *error = t.sqlErrText();
                return false;
            }
        }
    }
    // Going through the insert order backwards removes children before their parents. The
    // conditions need it as well: a table without idf_empresa finds its rows through the parent's,
    // which must still be there.
    for (int i = int(tablas.size()) - 1; i >= 0; --i) {
        t.execute(QStringLiteral("delete from ") + tablas[i].nombre + QStringLiteral(" where ") +
                      tablas[i].condicion,
                  {rt::Value(id_empresa)});
        if (t.sqlCode() < 0) {
            *error = t.sqlErrText();
            return false;
        }
    }
    return true;
}

namespace {

// A table's part of the file, checked but not written yet. tabla points into the import's list of
// tables, which must stay unchanged meanwhile; columnas keeps the file's order, and the cells of
// each row follow it.
struct TablaLeida {
    const TablaDeEmpresa* tabla = nullptr;
    QStringList columnas;
    QList<QList<Celda>> filas;
};

// Rolls back before showing the message, so the transaction is not held while the user reads. The
// -1 is what the import returns.
int fallar(rt::Transaction& t, const QString& texto) {
    t.rollback();
    f_mensaje(QStringLiteral("Error"), texto);
    return -1;
}

} // namespace

// Answers 1 when the company was imported, 0 when the file was refused or the user declined, and
// -1 on a failure of the database or a value that does not parse. A message goes with each result.
int f_importar_archivo_de_empresa(const QString& ruta, char tipo) {
    const QString titulo = QStringLiteral("Importar los datos de una empresa");
    const QString malo = QStringLiteral("El archivo ") + QFileInfo(ruta).fileName() +
                         (tipo == 'z' ? QStringLiteral(" no es un archivo .tvz")
                                      : QStringLiteral(" no es un archivo .tvq")) +
                         QStringLiteral(" de datos de empresa");
    rt::Transaction* t = f_transaccion_principal();
    if (!t) {
        f_mensaje(QStringLiteral("Error"), QStringLiteral("No conectado"));
        return -1;
    }
    QMap<QString, QByteArray> entradas;
    QString error;
    bool excede = false;
    if (!(tipo == 'z' ? f_leer_zip(ruta, entradas, &error, kLimiteDeEntrada, &excede)
                      : f_leer_tvq(ruta, entradas, &error, kLimiteDeEntrada, &excede)) ||
        !entradas.contains(QStringLiteral("empresa.txt"))) {
        // A file over the limits gets its own message; other reading failures share the general
        // one.
        f_mensaje(titulo, excede ? error : malo);
        return 0;
    }
    const QStringList indice = QString::fromUtf8(entradas[QStringLiteral("empresa.txt")])
                                   .split(QRegularExpression(QStringLiteral("\r?\n")),
                                          Qt::SkipEmptyParts);
    // The smallest index has three lines: the header, the company and one table.
    if (indice.size() < 3 || indice[0].toUtf8() != kCabecera) {
        f_mensaje(titulo, malo);
        return 0;
    }
    const QString id = indice[1];
    const QList<TablaDeEmpresa> tablas = f_tablas_de_empresa(*t, &error);
    if (tablas.isEmpty())
        return fallar(*t, error);

    // Everything is read and checked against this database before a row is written.
    QList<TablaLeida> leidas;
    // Walks the database's list and not the file's index, so leidas comes out in insert order
    // however the index is arranged.
    for (const TablaDeEmpresa& tabla : tablas) {
        // Who may work with a company is this installation's decision, never a file's.
        if (!indice.mid(2).contains(tabla.nombre) || tabla.nombre == kTablaDeAccesos)
            continue;
        TablaLeida l;
        l.tabla = &tabla;
        QList<QList<Celda>> filas;
        // A table named in the index without its entry yields an empty text, hence no rows, and is
        // refused like a broken CSV.
        if (!leerCsv(QString::fromUtf8(entradas.value(tabla.nombre + QStringLiteral(".csv"))),
                     filas) ||
            filas.isEmpty()) {
            f_mensaje(titulo, malo);
            return 0;
        }
        // The first row holds the headings and is taken off, leaving the data. A table with
        // headings alone is valid and has no rows. Since the names end up in the insert, they must
        // be columns of this table.
        for (const Celda& c : filas.takeFirst()) {
            const QString nombre = c.texto.trimmed().toLower();
            if (!tabla.columnas.contains(nombre)) {
                f_mensaje(titulo, QStringLiteral("El archivo trae la columna \"") + c.texto +
                                      QStringLiteral("\" que la tabla ") + tabla.nombre +
                                      QStringLiteral(" no tiene en esta base de datos"));
                return 0;
            }
            l.columnas << nombre;
        }
        for (const auto& f : filas) {
            // The loops below index the cells by column position, so each row must have exactly as
            // many as there are headings.
            if (f.size() != l.columnas.size()) {
                f_mensaje(titulo, malo);
                return 0;
            }
        }
        l.filas = filas;
        leidas << l;
    }
    // The loop above passes over names this database does not have. Here they stop the import, or
    // their rows would be lost without a word.
    for (const QString& n : indice.mid(2)) {
        if (std::none_of(tablas.begin(), tablas.end(),
                         [&](const TablaDeEmpresa& x) { return x.nombre == n; })) {
            f_mensaje(titulo, QStringLiteral("La tabla ") + n +
                                  QStringLiteral(" del archivo no existe en esta base de datos"));
            return 0;
        }
    }
    // empresas leads the insert order, so it has to be the first table read, and with a single
    // row: a file carries one company.
    if (leidas.isEmpty() || leidas[0].tabla->nombre != QLatin1String("empresas") ||
        leidas[0].filas.size() != 1) {
        f_mensaje(titulo, malo);
        return 0;
    }

    rt::Value existe;
    if (t->selectInto(QStringLiteral("select count(*) from empresas where id_empresa = ?"), {id},
                      {&existe}) != 0)
        return fallar(*t, t->sqlErrText());
    QList<QPair<rt::Value, rt::Value>> accesos; // the users' access to a replaced company
    if (existe.toInt() > 0) {
        // Replacing begins with a deletion, so anyone but admin needs level 9 on this company.
        if (gs_usuario != QLatin1String("admin") &&
            f_nivel_de_derecho(id, gs_usuario) != QLatin1String("9")) {
            t->rollback();
            f_mensaje(titulo, QStringLiteral("No tiene derecho a reemplazar los datos de la "
                                             "empresa ") +
                                  id +
                                  QStringLiteral(": hace falta el derecho que pide eliminarla. "
                                                 "No se importó nada"));
            return 0;
        }
        // Anything but the first button leaves the company as it is.
        if (rt::messageBox(titulo,
                           QStringLiteral("La empresa ") + id +
                               QStringLiteral(" ya existe en la base de datos. ¿Desea "
                                              "reemplazar todos sus datos con los del archivo?"),
                           rt::Icon::Exclamation, rt::Buttons::YesNo, 2) != 1) {
            f_mensaje(titulo, QStringLiteral("No se importó nada"));
            return 0;
        }
        // The deletion below takes the access rows along with the company's others, so they are
        // read beforehand and put back at the end.
        rt::Cursor c(*t, QStringLiteral("select idf_usuario, nivel from derechos_usuarios "
                                        "where idf_empresa = ?"));
        if (c.open({rt::Value(id)}) != 0)
            return fallar(*t, t->sqlErrText());
        std::vector<rt::Value> fila;
        int code;
        while ((code = c.fetch(fila)) == 0)
            accesos << qMakePair(fila[0], fila[1]);
        c.close();
        if (code != 100)
            return fallar(*t, t->sqlErrText());
        if (!f_borrar_filas_de_empresa(*t, id, &error))
            return fallar(*t, error);
    }
    // A new company did not go through the deletion, which would have set this already; setting it
    // again for a replaced one changes nothing.
    if (!empresaEntera(*t, id, &error))
        return fallar(*t, error);

    // A row inserted with some references left null: the key that finds it again and the values
    // still to be set. tabla points into leidas, which must not change from here on.
    struct Pendiente {
        const TablaLeida* tabla;
        QList<rt::Value> llave;
        QList<QPair<QString, rt::Value>> valores;
    };
    QList<Pendiente> pendientes;
    for (const TablaLeida& l : leidas) {
        // The condition picks no row; the query is opened for its column types alone. It lists the
        // file's columns in the file's order, so info[i] describes the cell at i.
        rt::Cursor meta(*t, QStringLiteral("select ") + l.columnas.join(QStringLiteral(", ")) +
                                QStringLiteral(" from ") + l.tabla->nombre +
                                QStringLiteral(" where 1 = 0"));
        if (meta.open() != 0)
            return fallar(*t, t->sqlErrText());
        const QList<rt::ColumnInfo> info = meta.columns();
        meta.close();
        QStringList marcas;
        for (int i = 0; i < l.columnas.size(); ++i)
            marcas << QStringLiteral("?");
        const QString sql = QStringLiteral("insert into ") + l.tabla->nombre + QStringLiteral(" (") +
                            l.columnas.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
                            marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
        for (const auto& fila : l.filas) {
            QList<rt::Value> params;
            Pendiente p{&l, {}, {}};
            for (int i = 0; i < l.columnas.size(); ++i) {
                rt::Value v;
                if (!valorDeTexto(fila[i].texto, fila[i].nulo, info[i], v))
                    return fallar(*t, QStringLiteral("Valor inválido \"") + fila[i].texto +
                                          QStringLiteral("\" en la columna ") + l.columnas[i] +
                                          QStringLiteral(" de la tabla ") + l.tabla->nombre);
                // The target may not be inserted yet, for instance a row of the same table further
                // down. The value is set aside and a null of the column's type goes in for now.
                if (l.tabla->diferidas.contains(l.columnas[i]) && !v.isNull()) {
                    p.valores << qMakePair(l.columnas[i], v);
                    v = rt::Value::null(info[i].type);
                }
                params << v;
            }
            // Key values are kept in the order of llave, which the update below follows when it
            // builds its where clause.
            for (const QString& k : l.tabla->llave)
                p.llave << params[l.columnas.indexOf(k)];
            t->execute(sql, params);
            if (t->sqlCode() < 0)
                return fallar(*t, t->sqlErrText());
            if (!p.valores.isEmpty())
                pendientes << p;
        }
    }
    // With the rows of all tables in place, the deferred references have their targets. The new
    // values are bound before the key, as the question marks stand in the statement.
    for (const Pendiente& p : pendientes) {
        QStringList sets, donde;
        QList<rt::Value> params;
        for (const auto& v : p.valores) {
            sets << v.first + QStringLiteral(" = ?");
            params << v.second;
        }
        for (int i = 0; i < p.tabla->tabla->llave.size(); ++i) {
            donde << p.tabla->tabla->llave[i] + QStringLiteral(" = ?");
            params << p.llave[i];
        }
        t->execute(QStringLiteral("update ") + p.tabla->tabla->nombre + QStringLiteral(" set ") +
                       sets.join(QStringLiteral(", ")) + QStringLiteral(" where ") +
                       donde.join(QStringLiteral(" and ")),
                   params);
        if (t->sqlCode() < 0)
            return fallar(*t, t->sqlErrText());
    }
    // Every row written must be the company's, and point only at the company's rows.
    for (const TablaLeida& l : leidas) {
        const TablaDeEmpresa& tabla = *l.tabla;
        rt::Value n;
        if (t->selectInto(QStringLiteral("select count(*) from ") + tabla.nombre +
                              QStringLiteral(" where ") + tabla.condicion,
                          {id}, {&n}) != 0)
            return fallar(*t, t->sqlErrText());
        // The condition counts the company's rows alone, so one carrying another id makes the
        // number fall short: ten rows in the file and nine counted mean that one is foreign.
        bool ajena = n.toLongLong() != l.filas.size();
        for (const QStringList& f : tabla.foraneas) {
            // After the first mismatch the remaining references are skipped, and so are columns
            // the file does not bring.
            if (ajena || !l.columnas.contains(f[0]))
                continue;
            const TablaDeEmpresa* destino = nullptr;
            for (const TablaDeEmpresa& x : tablas)
                if (x.nombre == f[1])
                    destino = &x;
            if (!destino)
                continue;
            // Counts rows whose reference has a value but finds no match among the company's own
            // rows of the target table. A foreign key alone would accept another company's row.
            // The id is bound twice, once for each table's condition.
            if (t->selectInto(QStringLiteral("select count(*) from ") + tabla.nombre +
                                  QStringLiteral(" x where ") + tabla.condicion +
                                  QStringLiteral(" and x.") + f[0] +
                                  QStringLiteral(" is not null and not exists (select 1 from ") +
                                  destino->nombre + QStringLiteral(" y where y.") + f[2] +
                                  QStringLiteral(" = x.") + f[0] + QStringLiteral(" and ") +
                                  destino->condicion + QLatin1Char(')'),
                              {id, id}, {&n}) != 0)
                return fallar(*t, t->sqlErrText());
            ajena = n.toLongLong() != 0;
        }
        // The rows are already inserted here, so refusing the file means rolling back, which also
        // brings a replaced company back.
        if (ajena) {
            t->rollback();
            f_mensaje(titulo, QStringLiteral("El archivo trae filas de la tabla ") + tabla.nombre +
                                  QStringLiteral(" que no son de la empresa ") + id +
                                  QStringLiteral(" o que se refieren a datos de otra empresa. "
                                                 "No se importó nada"));
            return 0;
        }
    }
    // No access rows were saved when the company is new or nobody had access to it; the access of
    // a creator is given then. Otherwise the saved users get their former levels back.
    if (accesos.isEmpty()) {
        if (!f_dar_acceso_de_creador(*t, id, &error))
            return fallar(*t, error);
    }
    for (const auto& a : accesos) {
        t->execute(QStringLiteral("insert into derechos_usuarios (idf_empresa, idf_usuario, "
                                  "nivel) values (?, ?, ?)"),
                   {rt::Value(id), a.first, a.second});
        if (t->sqlCode() < 0)
            return fallar(*t, t->sqlErrText());
    }
    // Deletion, inserts and access rows become permanent together here; a failure before this
    // point leaves the books as they were.
    if (!t->commit()) {
        const QString texto = t->sqlErrText();
        return fallar(*t, texto);
    }
    // The imported books as a month close leaves them, and statistics that know their size; the
    // import stands committed whatever these say.
    f_plegar_movimientos(*t, id, QString());
    f_recalcular_estadisticas(*t);
    // Counts the rows of every table read, the company's own row among them.
    int filas = 0;
    for (const TablaLeida& l : leidas)
        filas += int(l.filas.size());
    f_mensaje(titulo, QStringLiteral("Se importaron %1 filas de la empresa ").arg(filas) + id);
    return 1;
}
