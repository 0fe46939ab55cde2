/*
 * Reads a CSV file of journal lines, checks it against one company's periods, document types and
 * accounts, saves it as documents, and can remove such an import again. Reading and saving are
 * separate steps: the reader gathers errors with their row numbers, and the writer accepts only a
 * result with no errors and at least one document. A save is one transaction that ties its
 * documents to a new origin row, and deletion later finds them through that origin's key. Saving
 * and deleting both write the monthly totals and counts themselves while the row triggers stand
 * aside, so rows and totals must change in the same transaction.
 */
#include "companion/core/importacion_csv.h"

#include <map>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include "companion/core/cuentas_por_codigo.h"
#include "companion/core/f_nueva_llave.h"
#include "companion/core/periodos.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"

namespace {

// Serves both to guess the separator and to check each row. The reader takes cells by position,
// c[0] to c[10], so a new column means changing those indexes too.
constexpr int kColumnas = 11;
const QString kMascara = QStringLiteral("###,###,##0.00");

QString fila(int n, const QString& texto) {
    return QStringLiteral("Fila %1: %2").arg(n).arg(texto);
}

// An amount of a CSV cell: blank is zero; "." is the point and "," only groups thousands.
std::optional<rt::Decimal> importe(const QString& celda) {
    const QString t = celda.trimmed();
    if (t.isEmpty())
        return rt::Decimal();
    const auto d = rt::Decimal::parse(t, rt::Thousands::Grouped);
    if (!d)
        return std::nullopt;
    // More than two decimals is refused, not rounded: 10.005 differs from its rounded value and
    // yields nullopt. Silent rounding could make a document balance, or fail to, with amounts the
    // file does not contain.
    if (d->round(2) != *d)
        return std::nullopt;
    return d->round(2);
}

struct Periodo {
    QString id;
    QDate inicio, fin;
    bool abierto = true;
    QString nombre;
};

struct Cuenta {
    QString id;
    // True only for accounts whose use is "D"; the reader refuses lines on any other account.
    bool detalle = false;
};

// The company's months 1 to 12, its types by abbreviation and its accounts by code and by code
// as the format shows it.
struct Libros {
    std::vector<Periodo> periodos;
    QHash<QString, QString> tipos;
    QHash<QString, Cuenta> cuentas;
    QString error;

    // Loads the lists once, so the file's rows are checked in memory without a query for each. It
    // appends to what is there and so expects a fresh object. On false, error holds the reason and
    // the lists may be half filled, so they must not be used.
    bool leer(rt::Transaction& t, const QString& empresa) {
        const rt::Value e(empresa);
        rt::Value formato;
        if (t.selectInto(QStringLiteral("select formato_cuenta from empresas where id_empresa = ?"),
                         {e}, {&formato}) < 0)
            return fallo(t);
        std::vector<rt::Value> f;
        {
            rt::Statement st(t);
            // Periods numbered above 12 are left out, so a date is matched only against the twelve
            // months. Any mark other than "N", a null included, counts as open.
            if (!st.prepare(QStringLiteral(
                    "select p.id_periodo_mensual, p.inicio, p.fin, p.periodo_abierto, "
                    "       n.nombre from sp_periodos_de_empresa(?) p "
                    "  cross join sp_nombre_de_periodo(p.id_periodo_mensual) n "
                    " where p.correlativo <= 12")) ||
                st.open({e}) != 0)
                return fallo(t);
            int rc;
            // fetch answers 0 for each row and something else when it stops. Only a negative code
            // is a failure; the plain end of the rows must not be reported as one. The two loops
            // below follow the same rule.
            while ((rc = st.fetch(f)) == 0)
                periodos.push_back({f[0].toString(), f[1].toDate(), f[2].toDate(),
                                    f[3].toString() != QLatin1String("N"), f[4].toString()});
            if (rc < 0)
                return fallo(t);
        }
        {
            rt::Statement st(t);
            if (!st.prepare(QStringLiteral(
                    "select abreviatura, id_documento from documentos where idf_empresa = ?")) ||
                st.open({e}) != 0)
                return fallo(t);
            int rc;
            // Keys are stored trimmed and in upper case, and the reader prepares the file's type
            // in the same way before looking it up, so "fac" finds "FAC".
            while ((rc = st.fetch(f)) == 0)
                tipos.insert(f[0].toString().trimmed().toUpper(), f[1].toString());
            if (rc < 0)
                return fallo(t);
        }
        {
            rt::Statement st(t);
            if (!st.prepare(QStringLiteral("select cuenta, id_cuenta_contable, uso_de_la_cuenta "
                                           "  from cuentas_contables where idf_empresa = ?")) ||
                st.open({e}) != 0)
                return fallo(t);
            int rc;
            while ((rc = st.fetch(f)) == 0) {
                const Cuenta c{f[1].toString(), f[2].toString() == QLatin1String("D")};
                const QString codigo = f[0].toString().trimmed();
                cuentas.insert(codigo, c);
                // The account is entered a second time under its formatted code, so the file may
                // use either spelling, for instance 11001 or 1-10-01 under a format that groups
                // the digits so. Without a format only the plain code is known.
                if (!formato.toString().isEmpty())
                    cuentas.insert(f_formatear_cuenta(codigo, formato.toString()), c);
            }
            if (rc < 0)
                return fallo(t);
        }
        return true;
    }
    bool fallo(rt::Transaction& t) {
        // The message is copied now because the caller commits before it looks at the error.
        // Returning false lets each failed read end with "return fallo(t)".
        error = f_texto_del_error(t.sqlErrText());
        return false;
    }
    // Both end dates belong to the period, and null means that no month holds the date. The
    // pointer leads into the vector, so it stays valid only while periodos is left unchanged.
    const Periodo* periodo(const QDate& d) const {
        for (const Periodo& p : periodos)
            if (p.inicio <= d && d <= p.fin)
                return &p;
        return nullptr;
    }
};

QString texto_del_archivo(const QByteArray& bytes) {
    QByteArray b = bytes;
    // The byte order mark is dropped so that the first cell starts with its own text, which is
    // compared with "tipo" and with the type abbreviations.
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts only when its result becomes a QString, so the type must stay written out:
    // with auto, hasError() would be asked before any byte had been read.
    QString t = utf8.decode(b);
    if (!utf8.hasError())
        return t;
    // Bytes that are not valid UTF-8 mean another encoding, so the whole file is read again as
    // Latin-1, where each byte is one character. "Año" with its ñ stored as the single byte F1
    // takes this path.
    return QString::fromLatin1(b);
}

// ";" when the first row splits into the columns with it, else ",".
QChar separador_de(const QString& texto) {
    int comas = 0, puntos = 0;
    bool comillas = false;
    // Only the first row is counted, and only outside quotes. A doubled quote inside a quoted cell
    // flips the flag twice and so leaves it as it was.
    for (const QChar c : texto) {
        if (c == QLatin1Char('"'))
            comillas = !comillas;
        else if (!comillas && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!comillas && c == QLatin1Char(','))
            ++comas;
        else if (!comillas && c == QLatin1Char(';'))
            ++puntos;
    }
    // Eleven columns need ten separators, so exactly ten semicolons settle it. Otherwise
    // semicolons win only if they outnumber the commas and the commas are not ten: 7 against 2
    // gives ";", while 12 against 10 gives ",". A tie gives ",".
    if (puntos == kColumnas - 1 || (puntos > comas && comas != kColumnas - 1))
        return QLatin1Char(';');
    return QLatin1Char(',');
}

} // namespace

// Splits the text in one pass and returns the rows together with the number of the row where an
// unclosed quote opened, or 0 when every quote is closed. Cells are returned untrimmed, and a row
// may have any number of them; checking that is left to the caller.
std::pair<std::vector<QStringList>, int> f_filas_csv(const QString& texto, QChar separador) {
    std::vector<QStringList> filas;
    QStringList actual;
    QString campo;
    bool comillas = false;
    // Tells whether the current row has begun. It is what keeps a line end at the close of the
    // file from adding an empty last row, while a last row without a line end is still kept.
    bool hay = false;
    int abierta = 0;
    // Characters outside quotes go into the field as one run, up to the next quote, separator
    // or line end, instead of one by one.
    qsizetype tramo = 0;
    // Copies the pending run, from tramo up to but not including hasta. It does not move tramo;
    // each caller does that once it knows where the next run starts.
    const auto tomar = [&](qsizetype hasta) {
        if (hasta > tramo)
            campo += QStringView(texto).sliced(tramo, hasta - tramo);
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (comillas) {
            if (c == QLatin1Char('"')) {
                // Two quotes together inside a quoted cell stand for one, and the second is
                // skipped so that it does not close the cell: "5"" tubo" in quotes gives 5" tubo.
                if (i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('"')) {
                    campo += c;
                    ++i;
                } else {
                    comillas = false;
                    // Plain copying resumes after the closing quote and into the same field, so
                    // "ab"c yields abc.
                    tramo = i + 1;
                }
            } else {
                // Within quotes, separators and line ends are ordinary text, so one cell can span
                // several lines of the file.
                campo += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            tomar(i);
            comillas = true;
            hay = true;
            // filas holds finished rows only, so the current one is its size plus one. The number
            // counts CSV rows, which is less than the line number in an editor when earlier cells
            // contain line breaks.
            abierta = int(filas.size()) + 1;
        } else if (c == separador) {
            tomar(i);
            actual << campo;
            campo.clear();
            hay = true;
            tramo = i + 1;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            tomar(i);
            // CR followed by LF is one row end; either of them alone is one too. Without this skip
            // each Windows line end would add a blank row and shift the row numbers given in the
            // messages.
            if (c == QLatin1Char('\r') && i + 1 < texto.size() &&
                texto.at(i + 1) == QLatin1Char('\n'))
                ++i;
            actual << campo;
            filas.push_back(actual);
            actual.clear();
            campo.clear();
            hay = false;
            tramo = i + 1;
        } else {
            hay = true;
        }
    }
    // While a quote is open, tramo still points before it and the quoted text is already in campo,
    // so copying the tail here would add that text twice.
    if (!comillas)
        tomar(texto.size());
    if (hay || !campo.isEmpty()) {
        actual << campo;
        filas.push_back(actual);
    }
    return {filas, comillas ? abierta : 0};
}

// Problems with the file, the connection or the company's data end the reading at once with a
// single error. Problems in rows are gathered so that the user sees them together. Nothing is
// written to the database, and an empty errores means that the result can be saved.
ImportacionCsv f_leer_importacion_csv(const QString& ruta, const QString& id_empresa,
                                      rt::Transaction* t) {
    ImportacionCsv r;
    r.archivo = QFileInfo(ruta).fileName();
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        r.errores << QStringLiteral("No pude leer el archivo %1: %2").arg(ruta, f.errorString());
        return r;
    }
    const QString texto = texto_del_archivo(f.readAll());
    if (texto.trimmed().isEmpty()) {
        r.errores << QStringLiteral("El archivo %1 está vacío.").arg(r.archivo);
        return r;
    }
    if (!t) {
        r.errores << QStringLiteral("No hay conexión con la base de datos.");
        return r;
    }
    Libros libros;
    const bool leidos = libros.leer(*t, id_empresa);
    // Ends the read transaction before the rows are checked, whether or not the load succeeded;
    // the lists needed from here on are in memory.
    t->commit();
    if (!leidos) {
        r.errores << QStringLiteral("No pude leer los datos de la empresa: ") + libros.error;
        return r;
    }
    const auto [filas, abierta] = f_filas_csv(texto, separador_de(texto));
    // An open quote swallows every row after it, so checking the rows would only produce
    // misleading messages.
    if (abierta) {
        r.errores << fila(abierta, QStringLiteral("unas comillas no se cierran; el resto del "
                                                  "archivo no se puede leer."));
        return r;
    }
    // Points at the last element of r.documentos. A push_back may move the elements, so doc is set
    // again right after each one and no older pointer is used.
    DocumentoCsv* doc = nullptr;
    QString llave_anterior;
    bool doc_malo = false;
    // Checks that the document just finished balances; it runs when the key changes and once more
    // after the loop. A document with a faulty row is not compared, because its refused lines are
    // not in the list and the difference would be false.
    const auto cerrar = [&] {
        if (!doc)
            return;
        rt::Decimal debe, haber;
        for (const LineaCsv& l : doc->lineas) {
            debe = *debe.add(l.debe);
            haber = *haber.add(l.haber);
        }
        if (!doc_malo && debe != haber)
            r.errores << fila(doc->fila, QStringLiteral("el documento %1 %2 %3 no cuadra: debe "
                                                        "%4, haber %5.")
                                             .arg(doc->tipo, doc->serie, doc->numero,
                                                  debe.format(kMascara), haber.format(kMascara))
                                             .simplified());
    };
    QHash<QString, QDate> fechas;
    // Parsed from text so that the limit is exact, which a floating-point literal of this size
    // need not be.
    const rt::Decimal tope = rt::Decimal::parse(QStringLiteral("999999999999.99")).value();
    for (size_t i = 0; i < filas.size(); ++i) {
        const int n = int(i) + 1;
        QStringList c = filas[i];
        // A blank line arrives as a row with one empty cell. It is skipped but still counted,
        // because n comes from the index, so messages keep pointing at the right row.
        if (c.size() == 1 && c[0].trimmed().isEmpty())
            continue;
        // Only the first row can be a heading, and only its first cell decides, in upper or lower
        // case. A first row that starts with anything else is checked as data.
        if (i == 0 && c.value(0).trimmed().compare(QLatin1String("tipo"), Qt::CaseInsensitive) == 0)
            continue;
        // The cells are read by fixed index below, so a row of another length has to leave the
        // loop here.
        if (c.size() != kColumnas) {
            r.errores << fila(n, QStringLiteral("tiene %1 columnas; se esperan %2 (tipo, fecha, "
                                                "serie, número, NIT, nombre, descripción, cuenta, "
                                                "debe, haber y texto).")
                                     .arg(c.size())
                                     .arg(kColumnas));
            continue;
        }
        for (QString& s : c)
            s = s.trimmed();
        // Gathers what is wrong with this row, so that its faults come out as one message joined
        // with semicolons.
        QStringList faltas;
        const QString tipo = c[0].toUpper();
        const QString id_tipo = libros.tipos.value(tipo);
        if (tipo.isEmpty())
            faltas << QStringLiteral("falta el tipo de documento");
        else if (id_tipo.isEmpty())
            faltas << QStringLiteral("el tipo de documento «%1» no existe en la empresa").arg(c[0]);
        // A file's rows share a few dates: each text is read as a date once.
        auto f = fechas.constFind(c[1]);
        // The pattern requires two digits for day and month: 05/01/2024 is the fifth of January,
        // while 5/1/2024 is not valid. Invalid texts are remembered as well and are not parsed
        // again.
        if (f == fechas.constEnd())
            f = fechas.insert(c[1], QDate::fromString(c[1], QStringLiteral("dd/MM/yyyy")));
        const QDate fecha = *f;
        const Periodo* periodo = nullptr;
        if (!fecha.isValid()) {
            faltas << QStringLiteral("la fecha «%1» no es válida (dd/mm/aaaa)").arg(c[1]);
        } else {
            periodo = libros.periodo(fecha);
            if (!periodo)
                faltas << QStringLiteral("la fecha %1 no está en ningún periodo de la empresa")
                              .arg(c[1]);
            else if (!periodo->abierto)
                faltas << QStringLiteral("la fecha %1 cae en el periodo %2, que está cerrado")
                              .arg(c[1], periodo->nombre);
        }
        // May be the end iterator, so it is dereferenced only after the tests below have shown
        // that the account exists.
        const auto cuenta = libros.cuentas.constFind(c[7]);
        if (c[7].isEmpty())
            faltas << QStringLiteral("falta la cuenta");
        else if (cuenta == libros.cuentas.constEnd())
            faltas << QStringLiteral("la cuenta «%1» no existe en el catálogo").arg(c[7]);
        else if (!cuenta->detalle)
            faltas << QStringLiteral("la cuenta «%1» es de totales; use una cuenta de detalle")
                          .arg(c[7]);
        const auto debe = importe(c[8]);
        const auto haber = importe(c[9]);
        if (!debe)
            faltas << QStringLiteral("el debe «%1» no es un importe válido (use punto decimal, "
                                     "dos decimales)")
                          .arg(c[8]);
        if (!haber)
            faltas << QStringLiteral("el haber «%1» no es un importe válido (use punto decimal, "
                                     "dos decimales)")
                          .arg(c[9]);
        // The tests form a chain, so a row gets at most one message about its amounts. What passes
        // has exactly one side above zero: 100 and blank is accepted, 100 and 100 is not, nor are
        // two blanks.
        if (debe && haber) {
            if (debe->sign() < 0 || haber->sign() < 0)
                faltas << QStringLiteral("los importes no pueden ser negativos");
            else if (!debe->isZero() && !haber->isZero())
                faltas << QStringLiteral("la línea tiene debe y haber; use solo uno");
            else if (debe->isZero() && haber->isZero())
                faltas << QStringLiteral("la línea no tiene debe ni haber");
            else if (*debe > tope || *haber > tope)
                faltas << QStringLiteral("el importe excede 999,999,999,999.99");
        }
        // A null character parts the pieces so that neighbouring cells cannot run together: series
        // "A1" with number "2" stays different from "A" with "12". The date goes in as it was
        // written.
        const QString llave = tipo + QChar(0) + c[2] + QChar(0) + c[3] + QChar(0) + c[1];
        // Only consecutive rows are joined. A key that comes back after another one starts a new
        // document, so the file must keep a document's rows together.
        if (!doc || llave != llave_anterior) {
            cerrar();
            // The document is opened even when this row has faults, so that the rows after it with
            // the same key are grouped under it and are not taken for another document.
            r.documentos.push_back(DocumentoCsv{});
            doc = &r.documentos.back();
            // The heading data comes from the document's first row; NIT, name and description in
            // later rows are not looked at.
            doc->fila = n;
            doc->id_tipo = id_tipo;
            doc->tipo = c[0];
            doc->fecha = fecha;
            doc->id_periodo = periodo ? periodo->id : QString();
            doc->serie = c[2];
            doc->numero = c[3];
            doc->nit = c[4];
            doc->nombre = c[5];
            doc->descripcion = c[6];
            doc_malo = false;
            llave_anterior = llave;
        }
        if (!faltas.isEmpty()) {
            r.errores << fila(n, faltas.join(QStringLiteral("; ")) + QLatin1Char('.'));
            doc_malo = true;
            continue;
        }
        // Reached only by a row without faults, which is what guarantees that the account was
        // found and that both amounts hold a value.
        doc->lineas.push_back({n, cuenta->id, *debe, *haber, c[10]});
        ++r.lineas;
    }
    // The loop closes a document only when it meets a different key, so the last one has to be
    // closed here.
    cerrar();
    // A file with nothing but a heading or blank lines is reported too. Without this, an empty
    // error list could come with no document at all.
    if (r.errores.isEmpty() && r.documentos.empty())
        r.errores << QStringLiteral("El archivo %1 no tiene líneas de documentos.").arg(r.archivo);
    return r;
}

namespace {

// Builds the message before rolling back, since the rollback is itself a database operation and
// may replace the error text. It always answers false, so a failing step can end with "return
// abortar(...)".
bool abortar(rt::Transaction* t, QString* error, const QString& que) {
    if (error)
        *error = que + f_texto_del_error(t->sqlErrText());
    t->rollback();
    return false;
}

// While on, the journal lines' movement trigger and the documents' count trigger leave their
// rows to the writer: the totals go in one row per month and account, the counts in one row
// per month. The lines' month guard still runs. Only for this
// transaction; a rollback or commit ends it.
bool escrituraEnBloque(rt::Transaction* t, bool encendido) {
    // In Firebird, setting a context variable to null removes it, so turning the mode off leaves
    // no mark behind.
    const rt::Value marca =
        encendido ? rt::Value(QStringLiteral("1")) : rt::Value::null(rt::Value::Type::String);
    rt::Value lineas, documentos;
    return t->selectInto(QStringLiteral("select rdb$set_context('USER_TRANSACTION', "
                                        " 'TVQ_LINEAS_EN_BLOQUE', ?), "
                                        " rdb$set_context('USER_TRANSACTION', "
                                        " 'TVQ_DOCUMENTOS_EN_BLOQUE', ?) from rdb$database"),
                         {marca, marca}, {&lineas, &documentos}) == 0;
}

// The import's documents per month leaving the kept counts.
bool conteosQueSalen(rt::Transaction* t, const rt::Value& origen) {
    // Adds rows with negative numbers and does not touch existing ones: 40 documents in a month
    // insert -40, which offsets the 40 inserted by the save. It must run while the documents still
    // exist.
    return t->execute(QStringLiteral("insert into conteos_de_documentos (idf_periodo_mensual, "
                                     " conteo) "
                                     "select dc.idf_periodo_mensual, -count(*) "
                                     "  from documentos_contables dc "
                                     " where dc.idf_origen_de_documento = ? "
                                     " group by 1"),
                      {origen}) == 0;
}

// The movement totals of an import's lines per month and account leaving, as deltas. The
// outer join keeps the documents first, read through their origin, whatever the index
// statistics say (the inner join walked every line of the file).
bool movimientosQueSalen(rt::Transaction* t, const rt::Value& origen) {
    // A document without lines yields one joined row with a null account, which the not-null
    // condition drops. Null amounts count as zero, so they cannot turn a sum into null.
    return t->execute(QStringLiteral(
                          "insert into movimientos_de_cuentas (idf_empresa, idf_periodo_mensual, "
                          " idf_cuenta_contable, debe, haber) "
                          "select dc.idf_empresa, dc.idf_periodo_mensual, dd.idf_cuenta_contable, "
                          "       -sum(coalesce(dd.debe, 0)), -sum(coalesce(dd.haber, 0)) "
                          "  from documentos_contables dc "
                          "  left join detalles_de_diario dd "
                          "    on dd.idf_documento_contable = dc.id_documento_contable "
                          " where dc.idf_origen_de_documento = ? "
                          "   and dd.idf_cuenta_contable is not null "
                          " group by 1, 2, 3"),
                      {origen}) == 0;
}

} // namespace

// Saves the whole import or none of it. Commit and rollback act on the caller's transaction, so t
// must not carry other pending work. On false, error holds the reason if a place for it was given.
bool f_guardar_importacion_csv(const ImportacionCsv& im, const QString& id_empresa,
                               const QString& usuario, rt::Transaction* t, QString* error,
                               QString* id_origen) {
    if (!t || !im.errores.isEmpty() || im.documentos.empty()) {
        if (error)
            *error = QStringLiteral("No hay documentos revisados que importar.");
        return false;
    }
    const rt::Value empresa(id_empresa);
    // Each month's numbers as one block, drawn with the month held until the commit.
    std::map<QString, int> por_mes;
    // Counts the documents of each month. The map is ordered by period id, so two imports running
    // at once lock their shared months in the same order and do not end up waiting for each other.
    for (const DocumentoCsv& d : im.documentos)
        ++por_mes[d.id_periodo];
    std::map<QString, long long> siguiente;
    for (const auto& [periodo, cuantos] : por_mes) {
        rt::Value estado;
        if (t->selectInto(QStringLiteral("select periodo_abierto from sp_bloquear_periodo(?)"),
                          {rt::Value(periodo)}, {&estado}) != 0)
            return abortar(t, error, QStringLiteral("No pude reservar el periodo: "));
        rt::Value ultimo;
        if (t->selectInto(QStringLiteral("update periodos_mensuales set sq_doctos_en_periodo = "
                                         "  coalesce(sq_doctos_en_periodo, 0) + ? "
                                         " where id_periodo_mensual = ? "
                                         " returning sq_doctos_en_periodo"),
                          {rt::Value(cuantos), rt::Value(periodo)}, {&ultimo}) != 0)
            return abortar(t, error, QStringLiteral("No pude numerar los documentos: "));
        // The update returns the counter after it was raised: from 40 with 3 documents it answers
        // 43, and 43 - 3 + 1 gives 41 as the first number of the block 41 to 43.
        siguiente[periodo] = ultimo.toLongLong() - cuantos + 1;
    }
    const QDateTime ahora = QDateTime::currentDateTime();
    rt::Value origen;
    // The short name is unique per company: the time to the second, and a count when two
    // imports share it.
    for (int intento = 0;; ++intento) {
        QString corto = QStringLiteral("CSV ") + ahora.toString(QStringLiteral("yyMMddhhmmss"));
        if (intento)
            corto += QLatin1Char('-') + QString::number(intento);
        rt::Value existe;
        if (t->selectInto(QStringLiteral("select count(*) from origenes_de_documentos "
                                         " where idf_empresa = ? and nombre_corto = ?"),
                          {empresa, rt::Value(corto)}, {&existe}) != 0)
            return abortar(t, error, QStringLiteral("No pude registrar la importación: "));
        // The name is taken, so the next turn tries it with "-1", then "-2". The loop ends only
        // with a free name or a failed statement.
        if (existe.toInt() > 0)
            continue;
        // The file name is cut at 120 characters, so with the 22 of the date part the stored name
        // has at most 142. Both texts go into one arg() call, so a "%2" inside the file name is
        // not taken for a place to fill.
        if (t->selectInto(QStringLiteral("insert into origenes_de_documentos (id_origen_de_documento, "
                                         " idf_empresa, nombre_corto, nombre, sistema) "
                                         "values (lpad(gen_id(gen_llaves, 1), 12, '0'), ?, ?, ?, "
                                         " 'CSV') returning id_origen_de_documento"),
                          {empresa, rt::Value(corto),
                           rt::Value(QStringLiteral("%1 (%2)").arg(
                               im.archivo.left(120),
                               ahora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))))},
                          {&origen}) != 0)
            return abortar(t, error, QStringLiteral("No pude registrar la importación: "));
        break;
    }
    rt::Statement cabecera(*t);
    rt::Statement linea(*t);
    // Both statements are prepared once and executed for each row. Values are bound by position,
    // so the thirteen markers of the first must keep the order of the list given to
    // cabecera.execute. Currency and exchange rate are fixed at GTQ and 1.
    if (!cabecera.prepare(QStringLiteral(
            "insert into documentos_contables (id_documento_contable, idf_documento, "
            " idf_periodo_mensual, fecha, fecha_de_operacion, usuario, estado_del_documento, "
            " serie, numero, secuencia, nit, nombre, descripcion, idf_moneda, tasa_de_cambio, "
            " valor, forma_que_afecta_iva, idf_origen_de_documento) "
            "values (?, ?, ?, ?, current_timestamp, ?, '1', "
            " ?, ?, ?, ?, ?, ?, 'GTQ', 1, ?, '0', ?)")) ||
        !linea.prepare(QStringLiteral(
            "insert into detalles_de_diario (id_detalle_de_diario, idf_documento_contable, "
            " idf_cuenta_contable, descripcion, debe, haber) "
            "values (?, ?, ?, ?, ?, ?)")))
        return abortar(t, error, QStringLiteral("No pude guardar los documentos: "));
    // Cells left blank in the file are stored as null, not as empty texts.
    const auto opcional = [](const QString& s) {
        return s.isEmpty() ? rt::Value::null(rt::Value::Type::String) : rt::Value(s);
    };
    // The keys of every document and line in one draw from the generator, as a save draws
    // them, instead of one draw per row.
    int filas = int(im.documentos.size());
    // One key for each document plus one for each line: two documents with 3 and 2 lines need 7.
    // The writing loop takes them in the same proportion, so this count must follow any change
    // made there.
    for (const DocumentoCsv& d : im.documentos)
        filas += int(d.lineas.size());
    const QStringList llaves = f_nuevas_llaves(t, filas);
    // A short list means that the draw failed; going on would index past its end.
    if (llaves.size() != filas)
        return abortar(t, error, QStringLiteral("No pude guardar los documentos: "));
    int llave = 0;
    // The lines' totals per month and account, added as the lines are written: each line
    // stores the debe and haber it is given (the file's amounts are checked positive, of two
    // decimals and within the cap), so the sums equal its lines without reading them back.
    std::map<std::pair<QString, QString>, std::pair<rt::Decimal, rt::Decimal>> movimientos;
    // Must be on before the first row is inserted; otherwise the triggers would add the same
    // amounts that are added as totals further down.
    if (!escrituraEnBloque(t, true))
        return abortar(t, error, QStringLiteral("No pude guardar los documentos: "));
    for (const DocumentoCsv& d : im.documentos) {
        // The document's value is the sum of its debe side, which equals the haber side because
        // the reader accepts only balanced documents.
        rt::Decimal valor;
        for (const LineaCsv& l : d.lineas)
            valor = *valor.add(l.debe);
        // Takes the next number of the month's block and moves on. Each period is in the map, as
        // both were filled from these same documents. The number also serves as the document's own
        // when the file gives none.
        const long long secuencia = siguiente[d.id_periodo]++;
        const rt::Value id(llaves[llave++]);
        if (cabecera.execute(
                {id, rt::Value(d.id_tipo), rt::Value(d.id_periodo), rt::Value(d.fecha),
                 rt::Value(usuario), opcional(d.serie),
                 d.numero.isEmpty() ? rt::Value(QString::number(secuencia)) : rt::Value(d.numero),
                 rt::Value(secuencia), opcional(d.nit), opcional(d.nombre), opcional(d.descripcion),
                 rt::Value(valor), origen}) != 0)
            return abortar(t, error,
                           QStringLiteral("Fila %1: no pude guardar el documento: ").arg(d.fila));
        for (const LineaCsv& l : d.lineas) {
            if (linea.execute({rt::Value(llaves[llave++]), id, rt::Value(l.id_cuenta),
                               opcional(l.texto), rt::Value(l.debe), rt::Value(l.haber)}) != 0)
                return abortar(t, error,
                               QStringLiteral("Fila %1: no pude guardar la línea: ").arg(l.fila));
            // The first line of an account in a month creates its entry with both sums at zero.
            // The names are references, so the assignments below update the map itself.
            auto& [debe, haber] = movimientos[{d.id_periodo, l.id_cuenta}];
            const auto masDebe = debe.add(l.debe);
            const auto masHaber = haber.add(l.haber);
            // No value means that the sum does not fit. The database reported no error in this
            // case, so the message is written here and abortar, which appends the database's text,
            // is not used.
            if (!masDebe || !masHaber) {
                t->rollback();
                if (error)
                    *error = QStringLiteral("Los importes de una cuenta en un mes exceden lo que "
                                            "se puede sumar.");
                return false;
            }
            debe = *masDebe;
            haber = *masHaber;
        }
    }
    // The flags are cleared once the last line is in. The earlier exits need no such step, because
    // their rollback ends them.
    if (!escrituraEnBloque(t, false))
        return abortar(t, error, QStringLiteral("No pude sumar los movimientos de las cuentas: "));
    {
        rt::Statement total(*t);
        rt::Statement conteo(*t);
        if (!total.prepare(QStringLiteral("insert into movimientos_de_cuentas (idf_empresa, "
                                          " idf_periodo_mensual, idf_cuenta_contable, debe, "
                                          " haber) values (?, ?, ?, ?, ?)")) ||
            !conteo.prepare(QStringLiteral("insert into conteos_de_documentos "
                                           " (idf_periodo_mensual, conteo) values (?, ?)")))
            return abortar(t, error,
                           QStringLiteral("No pude sumar los movimientos de las cuentas: "));
        // One row for each month and account: lines of 100.00 and 50.00 on the same account in the
        // same month go in as a single 150.00.
        for (const auto& [llaveMes, sumas] : movimientos)
            if (total.execute({empresa, rt::Value(llaveMes.first), rt::Value(llaveMes.second),
                               rt::Value(sumas.first), rt::Value(sumas.second)}) != 0)
                return abortar(t, error,
                               QStringLiteral("No pude sumar los movimientos de las cuentas: "));
        // Uses the counts made at the start, which match the documents written since both come
        // from im.documentos.
        for (const auto& [periodo, cuantos] : por_mes)
            if (conteo.execute({rt::Value(periodo), rt::Value(cuantos)}) != 0)
                return abortar(t, error,
                               QStringLiteral("No pude sumar los movimientos de las cuentas: "));
    }
    if (!t->commit())
        return abortar(t, error,
                       QStringLiteral("No pude asegurar los documentos en la base de datos: "));
    // Handed over only after the commit, so the caller never holds the key of an import that was
    // rolled back.
    if (id_origen)
        *id_origen = origen.toString();
    return true;
}

QString f_sql_mes_cerrado_de_importacion() {
    // The outer join keeps the import's documents first, read through their origin, whatever
    // the statistics say: joined from the months, the engine walked the documents of every
    // closed month in the file.
    return QStringLiteral("select first 1 n.nombre from documentos_contables dc "
                          "  left join periodos_mensuales pm "
                          "    on pm.id_periodo_mensual = dc.idf_periodo_mensual "
                          " cross join sp_nombre_de_periodo(pm.id_periodo_mensual) n "
                          " where dc.idf_origen_de_documento = ? and pm.periodo_abierto = 'N'");
}

// Verifies the origin, then the months, then the applications, and only then changes anything. The
// changing steps run from left to right and stop at the first failure, and the rollback in abortar
// undoes those already done. Without a transaction it answers false and leaves error untouched.
bool f_eliminar_importacion_csv(const QString& id_origen, const QString& id_empresa,
                                rt::Transaction* t, QString* error) {
    if (!t)
        return false;
    const rt::Value origen(id_origen), empresa(id_empresa);
    rt::Value sistema;
    if (t->selectInto(QStringLiteral("select sistema from origenes_de_documentos "
                                     " where id_origen_de_documento = ? and idf_empresa = ?"),
                      {origen, empresa}, {&sistema}) < 0)
        return abortar(t, error, QStringLiteral("No pude leer la importación: "));
    // An origin that does not exist, belongs to another company or came from elsewhere ends here,
    // because only a row of this company marked "CSV" passes. Documents from other sources can
    // therefore not be removed this way.
    if (sistema.toString().trimmed() != QLatin1String("CSV")) {
        t->rollback();
        if (error)
            *error = QStringLiteral("La importación ya no existe o no es de un archivo CSV.");
        return false;
    }
    rt::Value cerrado, aplicado;
    // Finding no row is the good outcome for both questions, so only a negative result is a
    // failure. The two values then stay null, and the tests below rely on that.
    if (t->selectInto(f_sql_mes_cerrado_de_importacion(), {origen}, {&cerrado}) < 0 ||
        t->selectInto(
            QStringLiteral("select first 1 dc.secuencia from documentos_contables dc "
                           " where dc.idf_origen_de_documento = ? and (exists (select 1 from "
                           "   aplicaciones a where a.idf_documento_aplicacion = "
                           "   dc.id_documento_contable or a.idf_documento_aplicado = "
                           "   dc.id_documento_contable))"),
            {origen}, {&aplicado}) < 0)
        return abortar(t, error, QStringLiteral("No pude leer los documentos de la importación: "));
    if (!cerrado.isNull()) {
        // This refusal, like the others here, rolls back although nothing has changed, so that the
        // transaction opened by the reads does not stay open.
        t->rollback();
        if (error)
            *error = QStringLiteral("La importación tiene documentos en el periodo %1, que está "
                                    "cerrado. Ábralo para eliminarla.")
                         .arg(cerrado.toString());
        return false;
    }
    if (!aplicado.isNull()) {
        t->rollback();
        if (error)
            *error = QStringLiteral("El documento %1 de la importación participa en una "
                                    "aplicación de cuentas por cobrar o por pagar; elimine "
                                    "primero la aplicación.")
                         .arg(aplicado.toString());
        return false;
    }
    // The lines' totals and the months' counts leave in grouped statements while the documents
    // are still there.
    if (!movimientosQueSalen(t, origen) || !conteosQueSalen(t, origen) ||
        !escrituraEnBloque(t, true) ||
        t->execute(QStringLiteral("delete from documentos_contables "
                                  " where idf_origen_de_documento = ?"),
                   {origen}) != 0 ||
        !escrituraEnBloque(t, false) ||
        t->execute(QStringLiteral("delete from origenes_de_documentos "
                                  " where id_origen_de_documento = ?"),
                   {origen}) != 0)
        return abortar(t, error, QStringLiteral("No pude eliminar la importación: "));
    // Until this commit succeeds, the deleted rows and their negative totals are both provisional;
    // if it fails they are undone together.
    if (!t->commit())
        return abortar(t, error, QStringLiteral("No pude asegurar la eliminación: "));
    return true;
}
