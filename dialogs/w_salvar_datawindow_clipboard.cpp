/*
 * Turns the rows of another data window into tab-separated text and puts it on the clipboard. The
 * open event takes the source from the message object, and llenarColumnas lists its detail columns
 * in dw_1, where they are marked, while dw_2 holds the options. Copiar runs wf_exportar, which
 * gets the text from wf_texto; that in turn calls campo for each marked column of each source row.
 * The source is held in a QPointer, which turns null if the data window is destroyed, so it is
 * tested before use.
 */
#include "dialogs/w_salvar_datawindow_clipboard.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "runtime/core/convert.h"
#include "runtime/core/datetime.h"
#include "runtime/dw/export_text.h"
#include "runtime/sys/clipboard.h"

namespace {

// Decimals of a decimal column: the positive section of its display format, or the scale in
// its column type when the format has no "#".
int decimales(const QString& formato, const QString& coltype) {
    // For "#,##0.00;(#,##0.00)" the part before ";" is kept and the two zeros after its point give
    // 2. Counting stops at the first character other than "0", so "#,##0.0#" gives 1.
    if (formato.contains(QLatin1Char('#'))) {
        QString f = formato;
        const int sc = f.indexOf(QLatin1Char(';'));
        if (sc >= 0)
            f = f.left(sc);
        const int punto = f.indexOf(QLatin1Char('.'));
        if (punto < 0)
            return 0;
        const QString tras = f.mid(punto + 1, 15);
        int n = 0;
        while (n < tras.size() && tras[n] == QLatin1Char('0'))
            ++n;
        return n;
    }
    const int cierra = coltype.indexOf(QLatin1Char(')'));
    // The scale starts at position 8, just past "decimal(". In "decimal(2)" the ")" is at 9, so
    // one character is taken and the result is 2. Text that is not a number gives 0.
    const QString escala = cierra > 8 ? coltype.mid(8, cierra - 8) : QString();
    bool ok = false;
    const int n = escala.toInt(&ok);
    return ok ? n : 0;
}

// Plain decimal notation without trailing zeros in the fraction.
QString numeroPlano(const rt::Value& v) {
    QString t = v.type() == rt::Value::Type::Double ? rt::numberToString(v.toDouble())
                                                    : v.toDecimal().toString();
    // Zeros are dropped only when there is a point, so "100" stays whole, "12.500" becomes "12.5",
    // and "3.000" loses its zeros and then the bare point to become "3".
    if (t.contains(QLatin1Char('.'))) {
        const int punto = t.indexOf(QLatin1Char('.'));
        while (t.size() > punto + 1 && t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

} // namespace

w_salvar_datawindow_clipboard::w_salvar_datawindow_clipboard()
    : rt::Window(rt::WindowType::Response) {
    setClassName(QStringLiteral("w_salvar_datawindow_clipboard"));
    setTitle(QStringLiteral("Copiar datos al portapapeles"));
    QWidget* surface = widget();
    auto* layout = new QVBoxLayout(surface);
    dw_2 = new rt::DataWindow(surface);
    dw_2->setDataObject(QStringLiteral("d_w_salvar_datawindow_clipboard_opciones"));
    // The options live in a single row, which must exist before wf_texto reads its values from row
    // 1.
    dw_2->insertRow(0);
    dw_2->setRow(1);
    layout->addWidget(dw_2->widget());
    cb_salvar = new QPushButton(QStringLiteral("&Copiar"), surface);
    cb_salir = new QPushButton(QStringLiteral("&Salir"), surface);
    dw_1 = new rt::DataWindow(surface);
    dw_1->setDataObject(QStringLiteral("d_w_salvar_datawindow_clipboard_columnas"));
    layout->addWidget(dw_1->widget(), 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cb_salvar);
    botones->addWidget(cb_salir);
    layout->addLayout(botones);
    surface->resize(720, 560);

    QObject::connect(cb_salvar, &QPushButton::clicked, this, [this] {
        rt::runScript([this] {
            // The export comes before the close because wf_texto reads the choices from this
            // window's own data windows.
            wf_exportar();
            rt::close(this);
        });
    });
    QObject::connect(cb_salir, &QPushButton::clicked, this,
                     [this] { rt::runScript([this] { rt::close(this); }); });

    on(QStringLiteral("open"), [this](const rt::Args&) {
        // The source has to be stored first: llenarColumnas works on it and lists nothing when it
        // is null.
        idw_origen = rt::message().powerObjectParm.as<rt::DataWindow>();
        llenarColumnas();
        setVisible(true);
        return rt::Value();
    });
}

void w_salvar_datawindow_clipboard::llenarColumnas() {
    if (!idw_origen)
        return;
    // The names come as one tab-separated string. An object is listed only if it lies in the
    // detail band, has a column type other than "!" and does not carry the exclusion tag.
    const QStringList nombres =
        idw_origen->describe(QStringLiteral("datawindow.objects")).split(QLatin1Char('\t'));
    for (const QString& nombre : nombres) {
        if (nombre.isEmpty())
            continue;
        if (idw_origen->describe(nombre + QStringLiteral(".band")) != QLatin1String("detail"))
            continue;
        const QString tipo = idw_origen->describe(nombre + QStringLiteral(".Type"));
        const int x = idw_origen->describe(nombre + QStringLiteral(".x")).toInt();
        const QString coltype = idw_origen->describe(nombre + QStringLiteral(".colType"));
        const QString formato = idw_origen->describe(nombre + QStringLiteral(".Format"));
        const QString tag = idw_origen->describe(nombre + QStringLiteral(".tag"));
        if (coltype == QLatin1String("!"))
            continue;
        // A definition keeps a column out of every clipboard copy with this tag.
        if (tag.contains(QLatin1String("COPYPASTE=N")))
            continue;
        // A name already in the list is skipped, so an object named twice in the source still
        // gives one column.
        bool listado = false;
        for (long r = 1; r <= dw_1->rowCount() && !listado; ++r)
            listado = dw_1->getItem(r, QStringLiteral("objeto")).toString() == nombre;
        if (listado)
            continue;
        const long fila = dw_1->insertRow(0);
        dw_1->setItem(fila, QStringLiteral("objeto"), rt::Value(nombre));
        // Keeps the object's horizontal position in the source beside its name.
        dw_1->setItem(fila, QStringLiteral("orden"), rt::Value(x));
        dw_1->setItem(fila, QStringLiteral("tipo"), rt::Value(tipo));
        dw_1->setItem(fila, QStringLiteral("coltype"), rt::Value(coltype));
        dw_1->setItem(fila, QStringLiteral("formato"), rt::Value(formato));
        // A column the report does not show starts unmarked; the user may still mark it.
        if (idw_origen->describe(nombre + QStringLiteral(".visible")) == QLatin1String("0"))
            dw_1->setItem(fila, QStringLiteral("exportar"), rt::Value(QStringLiteral("N")));
    }
    dw_1->sort();
    if (dw_1->rowCount() > 0)
        dw_1->setRow(1);
}

// Formats one cell according to the first four letters of its column type in lower case:
// "decimal(2)" goes by "deci" and "datetime" by "date". A null number, date or decimal gives an
// empty field, and so does a type that matches no branch; a null text still gets its delimiters.
// The source must not be null here, which wf_texto makes sure of before calling.
QString w_salvar_datawindow_clipboard::campo(long fila, const QString& objeto,
                                             const QString& coltype, const QString& marcas,
                                             const QString& marcasFecha, const QString& mascara) {
    const QString clase = coltype.left(4).toLower();
    const rt::Value v = idw_origen->store().getItem(fila, objeto);
    // The first character opens and the last one closes, so "()" puts a text in parentheses, while
    // a single quote mark serves on both sides.
    const QString izq = marcas.isEmpty() ? QString() : marcas.left(1);
    const QString der = marcas.isEmpty() ? QString() : marcas.right(1);
    if (clase == QLatin1String("numb") || clase == QLatin1String("long"))
        return v.isNull() ? QString() : numeroPlano(v);
    if (clase == QLatin1String("char")) {
        const QString texto = v.isNull() ? QString() : v.toString();
        // Unframed, a text the spreadsheet would take for a formula goes as a text.
        return izq + (izq.isEmpty() ? rt::neutralizedField(texto) : texto) + der;
    }
    if (clase == QLatin1String("date")) {
        // Without a mask a date column comes out blank rather than in some default format.
        if (v.isNull() || mascara.isNull())
            return QString();
        // Only the exact type "date" is read as a date; "datetime" is read as a date and time, and
        // the time of day is dropped.
        const QDate d =
            coltype.toLower() == QLatin1String("date") ? v.toDate() : v.toDateTime().date();
        const QString fi = marcasFecha.isEmpty() ? QString() : marcasFecha.left(1);
        const QString fd = marcasFecha.isEmpty() ? QString() : marcasFecha.right(1);
        return fi + rt::formatDate(d, mascara) + fd;
    }
    if (clase == QLatin1String("deci")) {
        if (v.isNull())
            return QString();
        // The display format supplies only the number of decimals. With 2 the mask is
        // "############0.00", so thousands separators, currency signs and a separate negative
        // section do not reach the copy.
        const int n = decimales(idw_origen->describe(objeto + QStringLiteral(".Format")), coltype);
        const QString m = n > 0 ? QStringLiteral("############0.") + QString(n, QLatin1Char('0'))
                                : QStringLiteral("############0");
        return rt::formatNumber(v.toDecimal(), m);
    }
    return QString();
}

QString w_salvar_datawindow_clipboard::wf_texto() {
    // Commits an edit still pending in the options, so that the reads below see what was last
    // typed.
    dw_2->acceptText();
    const auto opcion = [this](const char* columna) {
        const rt::Value v = dw_2->getItem(1, QString::fromLatin1(columna));
        return v.isNull() ? QString() : v.toString();
    };
    const QString marcas = opcion("delimitador_de_strings");
    const QString marcasFecha = opcion("delimitador_de_fechas");
    const rt::Value m = dw_2->getItem(1, QStringLiteral("formato_de_fechas"));
    // A null mask is passed on as a null QString, the case campo tests for to leave dates blank.
    const QString mascara = m.isNull() ? QString() : m.toString();
    const bool encabezados = opcion("encabezados") == QLatin1String("S");

    struct Columna {
        QString objeto;
        QString coltype;
    };
    QList<Columna> columnas;
    // Fields follow the current row order of the column list, and a row counts only when its mark
    // is exactly "S".
    const long filas = dw_1->rowCount();
    for (long r = 1; r <= filas; ++r)
        if (dw_1->getItem(r, QStringLiteral("exportar")).toString() == QLatin1String("S"))
            columnas.append({dw_1->getItem(r, QStringLiteral("objeto")).toString(),
                             dw_1->getItem(r, QStringLiteral("coltype")).toString()});

    QString texto;
    if (encabezados) {
        // The heading line names the columns, so a paste can be matched back to them.
        QStringList nombres;
        for (const Columna& c : columnas)
            nombres << c.objeto;
        texto += nombres.join(QLatin1Char('\t'));
    }
    // With the source gone the answer is the heading line alone, or an empty text when no headings
    // were asked for.
    if (!idw_origen)
        return texto;
    const long filasOrigen = idw_origen->rowCount();
    for (long r = 1; r <= filasOrigen; ++r) {
        // The break goes before a row, not after it, so none follows the last row. A heading and
        // two rows give heading, break, row 1, break, row 2; without a heading, row 1 starts the
        // text.
        if (!(r == 1 && texto.isEmpty()))
            texto += QLatin1Char('\n');
        QStringList campos;
        for (const Columna& c : columnas)
            campos << campo(r, c.objeto, c.coltype, marcas, marcasFecha, mascara);
        texto += campos.join(QLatin1Char('\t'));
    }
    return texto;
}

void w_salvar_datawindow_clipboard::wf_exportar() {
    rt::setClipboardText(wf_texto());
}
