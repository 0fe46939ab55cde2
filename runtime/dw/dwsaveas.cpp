// SaveAs: a data store's primary rows written as text, CSV, XLSX or HTML.

#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include "runtime/core/convert.h"
#include "runtime/core/datetime.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datastore_p.h"

namespace rt {

namespace {

// A cell as plain text: "." decimals, dates dd/mm/yyyy, times hh:mm:ss.
QString plainText(const Value& v) {
    if (v.isNull())
        return QString();
    switch (v.type()) {
    case Value::Type::Double:
        return numberToString(v.toDouble());
    case Value::Type::Date:
        return formatDate(v.toDate());
    case Value::Type::DateTime:
        return formatDateTime(v.toDateTime());
    case Value::Type::Time:
        return formatTime(v.toTime());
    default:
        return v.toString();
    }
}

QString csvField(const QString& s) {
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) &&
        !s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r')))
        return s;
    QString q = s;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString textField(QString s) {
    // A tab or line end inside a value would shift every later column.
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

// What a spreadsheet cell holds: numbers as doubles shown to 15 significant digits, texts of up
// to 32,767 characters.
constexpr int kSheetDigits = 15;
constexpr qsizetype kSheetTextLimit = 32767;

int significantDigits(const Decimal& d) {
    using u128 = unsigned __int128;
    const __int128 m = d.mantissa();
    u128 mag = m < 0 ? u128(0) - u128(m) : u128(m);
    while (mag != 0 && mag % 10 == 0)
        mag /= 10;
    int n = 0;
    for (; mag != 0; mag /= 10)
        ++n;
    return n;
}

// The text cut to the sheet's limit with "…" as its last character; as it is when it fits.
QString cutToSheetLimit(const QString& s) {
    if (s.size() <= kSheetTextLimit)
        return s;
    qsizetype n = kSheetTextLimit - 1;
    if (s[n - 1].isHighSurrogate())
        --n; // never half a character
    return s.left(n) + QChar(0x2026);
}

} // namespace

class DwSaver {
public:
    explicit DwSaver(DataStore& ds) : ds_(ds) {}

    int delimited(const QString& path, bool headings, bool csv) {
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            ds_.lastError_ = f.errorString();
            return -1;
        }
        const int n = ds_.columnCount();
        const QLatin1String sep = csv ? QLatin1String(",") : QLatin1String("\t");
        const QLatin1String eol = csv ? QLatin1String("\r\n") : QLatin1String("\r\n");
        QString line;
        auto flush = [&]() {
            line += eol;
            f.write(line.toUtf8());
            line.clear();
        };
        if (headings) {
            for (int c = 1; c <= n; ++c) {
                if (c > 1)
                    line += sep;
                line += csv ? csvField(ds_.columnName(c)) : textField(ds_.columnName(c));
            }
            flush();
        }
        for (long r = 1; r <= ds_.rowCount(); ++r) {
            for (int c = 1; c <= n; ++c) {
                if (c > 1)
                    line += sep;
                const QString s = plainText(ds_.getItem(r, c));
                line += csv ? csvField(s) : textField(s);
            }
            flush();
        }
        if (!f.commit()) {
            ds_.lastError_ = f.errorString();
            return -1;
        }
        return 1;
    }

    int html(const QString& path, bool headings) {
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            ds_.lastError_ = f.errorString();
            return -1;
        }
        QString out =
            QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") +
            ds_.dataObject().toHtmlEscaped() +
            QStringLiteral("</title></head><body>\n<table border=\"1\">\n");
        const int n = ds_.columnCount();
        if (headings) {
            out += QStringLiteral("<tr>");
            for (int c = 1; c <= n; ++c)
                out += QStringLiteral("<th>") + ds_.columnName(c).toHtmlEscaped() +
                       QStringLiteral("</th>");
            out += QStringLiteral("</tr>\n");
        }
        for (long r = 1; r <= ds_.rowCount(); ++r) {
            out += QStringLiteral("<tr>");
            for (int c = 1; c <= n; ++c)
                out += QStringLiteral("<td>") + ds_.itemText(r, c).toHtmlEscaped() +
                       QStringLiteral("</td>");
            out += QStringLiteral("</tr>\n");
            if (out.size() > 1 << 16) {
                f.write(out.toUtf8());
                out.clear();
            }
        }
        out += QStringLiteral("</table>\n</body></html>\n");
        f.write(out.toUtf8());
        if (!f.commit()) {
            ds_.lastError_ = f.errorString();
            return -1;
        }
        return 1;
    }

    int xlsx(const QString& path, bool headings) {
        // Constant memory: each row goes to disk as it is written, whatever the row count.
        QTemporaryDir tmp;
        const QByteArray tmpdir = tmp.path().toUtf8();
        lxw_workbook_options opts{};
        opts.constant_memory = LXW_TRUE;
        opts.tmpdir = const_cast<char*>(tmpdir.constData());
        const QByteArray file = path.toUtf8();
        lxw_workbook* wb = workbook_new_opt(file.constData(), &opts);
        if (!wb) {
            ds_.lastError_ = QStringLiteral("No se pudo crear el archivo %1").arg(path);
            return -1;
        }
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        lxw_format* bold = workbook_add_format(wb);
        format_set_bold(bold);
        lxw_format* dateFmt = workbook_add_format(wb);
        format_set_num_format(dateFmt, "dd/mm/yyyy");
        lxw_format* dtFmt = workbook_add_format(wb);
        format_set_num_format(dtFmt, "dd/mm/yyyy hh:mm:ss");
        lxw_format* timeFmt = workbook_add_format(wb);
        format_set_num_format(timeFmt, "hh:mm:ss");
        const int n = ds_.columnCount();
        std::vector<lxw_format*> decFmt(size_t(n) + 1, nullptr);
        for (int c = 1; c <= n; ++c) {
            const ColumnType t = ds_.columnType(c);
            if (t.kind == ColumnKind::Decimal && t.size > 0) {
                decFmt[size_t(c)] = workbook_add_format(wb);
                const QByteArray mask =
                    (QStringLiteral("0.") + QString(t.size, QLatin1Char('0'))).toLatin1();
                format_set_num_format(decFmt[size_t(c)], mask.constData());
            }
        }
        lxw_row_t row = 0;
        if (headings) {
            for (int c = 1; c <= n; ++c)
                worksheet_write_string(ws, row, lxw_col_t(c - 1),
                                       ds_.columnName(c).toUtf8().constData(), bold);
            ++row;
        }
        auto dt = [](const QDate& d, const QTime& t) {
            lxw_datetime x{};
            x.year = d.year();
            x.month = d.month();
            x.day = d.day();
            x.hour = t.hour();
            x.min = t.minute();
            x.sec = t.second() + t.msec() / 1000.0;
            return x;
        };
        QStringList& notes = ds_.saveAsNotes_;
        auto note = [&](long r, int c, const QString& what) {
            notes
                << QStringLiteral("Fila %1, columna «%2»: %3").arg(r).arg(ds_.columnName(c), what);
        };
        for (long r = 1; r <= ds_.rowCount(); ++r, ++row) {
            if (row >= LXW_ROW_MAX) {
                ds_.lastError_ = QStringLiteral("Demasiadas filas para una hoja XLSX");
                workbook_close(wb);
                return -1;
            }
            for (int c = 1; c <= n; ++c) {
                const Value v = ds_.getItem(r, c);
                const lxw_col_t col = lxw_col_t(c - 1);
                if (v.isNull())
                    continue;
                lxw_error written = LXW_NO_ERROR;
                switch (v.type()) {
                case Value::Type::Decimal:
                case Value::Type::Int16:
                case Value::Type::Int32:
                case Value::Type::Int64:
                case Value::Type::UInt32: {
                    // A double keeps 15 significant digits: more go as their exact text.
                    const Decimal d = v.toDecimal();
                    if (significantDigits(d) <= kSheetDigits) {
                        written =
                            worksheet_write_number(ws, row, col, d.toDouble(), decFmt[size_t(c)]);
                        break;
                    }
                    written = worksheet_write_string(ws, row, col,
                                                     d.toString().toUtf8().constData(), nullptr);
                    note(r, c,
                         QStringLiteral("%1 tiene más de %2 cifras significativas; se escribió "
                                        "como texto exacto.")
                             .arg(d.toString())
                             .arg(kSheetDigits));
                    break;
                }
                case Value::Type::Double:
                    written = worksheet_write_number(ws, row, col, v.toDouble(), nullptr);
                    break;
                case Value::Type::Date: {
                    lxw_datetime x = dt(v.toDate(), QTime(0, 0));
                    worksheet_write_datetime(ws, row, col, &x, dateFmt);
                    break;
                }
                case Value::Type::DateTime: {
                    lxw_datetime x = dt(v.toDateTime().date(), v.toDateTime().time());
                    worksheet_write_datetime(ws, row, col, &x, dtFmt);
                    break;
                }
                case Value::Type::Time: {
                    lxw_datetime x = dt(QDate(1899, 12, 31), v.toTime());
                    x.year = 0;
                    x.month = 0;
                    x.day = 0;
                    worksheet_write_datetime(ws, row, col, &x, timeFmt);
                    break;
                }
                default: {
                    const QString text = v.toString();
                    const QString cut = cutToSheetLimit(text);
                    if (cut.size() != text.size())
                        note(r, c,
                             QStringLiteral("el texto de %1 caracteres pasa el límite de %2 de "
                                            "una celda; se cortó y termina en «…».")
                                 .arg(text.size())
                                 .arg(kSheetTextLimit));
                    written =
                        worksheet_write_string(ws, row, col, cut.toUtf8().constData(), nullptr);
                    break;
                }
                }
                if (written != LXW_NO_ERROR) {
                    ds_.lastError_ =
                        QStringLiteral("Fila %1, columna «%2»: %3")
                            .arg(r)
                            .arg(ds_.columnName(c), QString::fromUtf8(lxw_strerror(written)));
                    workbook_close(wb);
                    return -1;
                }
            }
        }
        if (!notes.isEmpty()) {
            // The file itself says what was changed to fit it.
            lxw_worksheet* ns = workbook_add_worksheet(wb, "Notas");
            worksheet_write_string(ns, 0, 0, "Notas", bold);
            for (qsizetype i = 0; i < notes.size(); ++i)
                worksheet_write_string(ns, lxw_row_t(i + 1), 0, notes[i].toUtf8().constData(),
                                       nullptr);
        }
        const lxw_error err = workbook_close(wb);
        if (err != LXW_NO_ERROR) {
            ds_.lastError_ = QString::fromUtf8(lxw_strerror(err));
            return -1;
        }
        return 1;
    }

private:
    DataStore& ds_;
};

int DataStore::saveAs(const QString& path, SaveAsType type, bool headings) {
    saveAsNotes_.clear();
    if (!def_ || path.isEmpty())
        return -1;
    DwSaver s(*this);
    switch (type) {
    case SaveAsType::Text:
        return s.delimited(path, headings, false);
    case SaveAsType::CSV:
        return s.delimited(path, headings, true);
    case SaveAsType::HTMLTable:
        return s.html(path, headings);
    case SaveAsType::XLSX:
        return s.xlsx(path, headings);
    default:
        lastError_ = QStringLiteral("Formato de archivo no disponible");
        return -1;
    }
}

QString DataStore::extensionForFileType(int type) {
    switch (type) {
    case 0:
        return QStringLiteral(".xls");
    case 1:
        return QStringLiteral(".txt");
    case 2:
        return QStringLiteral(".csv");
    case 3:
        return QStringLiteral(".sylk");
    case 4:
        return QStringLiteral(".wks");
    case 5:
        return QStringLiteral(".wk1");
    case 6:
        return QStringLiteral(".dif");
    case 7:
        return QStringLiteral(".dbase2");
    case 8:
        return QStringLiteral(".dbase3");
    case 9:
        return QStringLiteral(".sql");
    case 11:
        return QStringLiteral(".psr");
    case 12:
        return QStringLiteral(".wmf");
    case 13:
        return QStringLiteral(".html");
    case 14:
        return QStringLiteral(".xls");
    case 15:
        return QStringLiteral(".xml");
    case 16:
        return QStringLiteral(".xslfo");
    case 17:
        return QStringLiteral(".pdf");
    case 18:
        return QStringLiteral(".xls");
    case 19:
        return QStringLiteral(".emf");
    case 24:
        return QStringLiteral(".xlsx");
    case 25:
        return QStringLiteral(".xlsb");
    default:
        return QStringLiteral(".unknown_type");
    }
}

} // namespace rt
