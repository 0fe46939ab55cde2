// The document header: its item validation (series, branch, number, date, NITs, ISR and the
// total with its tax amounts), its look-ups, its user events and the new document taken from an
// electronic-invoice record.
#include "documents/w_documentos_contables.h"

#include <cstdlib>

#include <QDate>
#include <QLabel>
#include <QPointer>

#include "companion/core/documentos.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "companion/core/nit.h"
#include "companion/ui/f_pregunta_con_opciones.h"
#include "dialogs/w_seleccion_registro_fel.h"
#include "runtime/core/convert.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/mdi_frame.h"
#include "runtime/ui/message.h"
#include "runtime/ui/window.h"
#include "shell/structdef_parametros_iva.h"
#include "shell/structdef_parametros_listado.h"

// Static, so the answer given in one document window is the one offered in the next. validarValor
// stores "1", "2" or "3" here and falls back to "1" when it holds anything else.
QString w_documentos_contables::ss_columna_del_total;
bool w_documentos_contables::sb_sugerencia_f5 = true;

namespace {

using Monto = w_documentos_contables::Monto;

// Passed to f_mensaje as its third argument, the icon.
constexpr int kIconoPare = 1;
constexpr int kIconoPregunta = 3;

// A null value comes back as a null QString, not as "". Callers that test isNull() can still tell
// the two apart, while isEmpty() treats them alike.
QString textoDe(const rt::Value& v) {
    return v.isNull() ? QString() : v.toString();
}

// The inverse of textoDe: a null string is stored as a typed null and "" stays an empty string.
rt::Value valorDe(const QString& s) {
    return s.isNull() ? rt::Value::null(rt::Value::Type::String) : rt::Value(s);
}

// An empty Monto means that the amount is not known. It is stored as a null decimal, which is
// different from zero.
rt::Value valorDe(const Monto& m) {
    return m ? rt::Value(*m) : rt::Value::null(rt::Value::Type::Decimal);
}

// A number of the header as the tax branch reads it: through a double, into a decimal.
Monto numeroDe(const rt::Value& v) {
    if (v.isNull())
        return std::nullopt;
    return rt::Decimal::fromDouble(v.toDouble());
}

// Blank text gives no amount rather than zero, so clearing a field stores a null.
Monto textoADecimal(const QString& s) {
    if (s.trimmed().isEmpty())
        return std::nullopt;
    return rt::Decimal::parse(s.trimmed());
}

// These four helpers pass a missing operand on: if either side is empty the result is empty, as
// null does in SQL. The decimal operation itself returns an optional, so one that yields nothing
// also leaves the result empty and the caller needs no test between steps.
Monto sumar(const Monto& a, const Monto& b) {
    return a && b ? a->add(*b) : std::nullopt;
}
Monto restar(const Monto& a, const Monto& b) {
    return a && b ? a->sub(*b) : std::nullopt;
}
Monto por(const Monto& a, const Monto& b) {
    return a && b ? a->mul(*b) : std::nullopt;
}
Monto entre(const Monto& a, const Monto& b) {
    return a && b ? a->div(*b) : std::nullopt;
}
Monto entero(long long n) {
    return rt::Decimal(n);
}

// The formats are tried in order and day comes before month in both slashed ones, so "03/04/2024"
// is 3 April. Text that fits none of them gives an invalid QDate, which callers must test.
QDate fechaDeTexto(const QString& s) {
    const QString t = s.trimmed();
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return QDate();
}

bool esUnoDe(const QString& s, std::initializer_list<const char*> codigos) {
    for (const char* c : codigos)
        if (s == QLatin1String(c))
            return true;
    return false;
}

// The form code occurs in the pattern ("1234", "123678"); a null or empty code never does.
bool formaEn(const QString& forma, const char* patron) {
    // QString::contains answers true for an empty string, so without the first test a null form
    // would count as one of the listed forms. The match is by substring, which works because the
    // codes are single digits.
    return !forma.isEmpty() && QString::fromLatin1(patron).contains(forma);
}

// The choosers report "nothing chosen" either with an empty text or with one of these two markers.
// A marker must not reach a column as if it were a value.
bool nadaElegido(const QString& r) {
    return r.isEmpty() || r == QLatin1String("(NULL!ID)") || r == QLatin1String("(NULL)");
}

const QString& mensajeCaracteresRaros() {
    static const QString m = QStringLiteral(
        "El NIT contiene caracteres 'raros' que posiblemente no son visibles. Si usó "
        "COPIAR/PEGAR asegúrese de no incluir cambios de línea char(0013) ó char(0010)");
    return m;
}

// The answer a chooser leaves in the message object; "" when it could not open.
QString elegir(const QString& clase) {
    // Cleared before opening, because the message object is shared by the dialogs: an answer left
    // by an earlier one would otherwise be read as the answer of this one.
    rt::message().stringParm = QString();
    rt::WindowPtr ventana;
    if (rt::open(ventana, clase) != 1)
        return QStringLiteral("");
    return rt::message().stringParm;
}

// Series, number, NIT and type of the header: what a repeated document is told by.
QString claveDeRepetido(rt::DataWindow* dw, long fila, const QString& numero,
                        const QString& tipo) {
    const rt::Value serie = dw->getItem(fila, QStringLiteral("serie"));
    const rt::Value nit = dw->getItem(fila, QStringLiteral("nit"));
    // The separator keeps the parts apart, so series "A1" with number "2" and series "A" with
    // number "12" give different keys. A null series gets its own mark and differs from an empty
    // one; a null NIT and an empty NIT give the same key.
    return (serie.isNull() ? QStringLiteral("\x01") : serie.toString()) + QLatin1Char('\x1f') +
           numero + QLatin1Char('\x1f') + (nit.isNull() ? QString() : nit.toString()) +
           QLatin1Char('\x1f') + tipo;
}

// Asks to register an unknown NIT and, on "Si", opens its registration; false on "No" or when
// the registration was closed without adding it.
bool ofrecerRegistrarNit(const QString& nit) {
    const int r = f_pregunta_con_opciones(QStringLiteral("NIT '") + nit +
                                              QStringLiteral("' no encontrado. ¿Desea agregarlo?"),
                                          QStringLiteral("Si"), QStringLiteral("No"), 2);
    if (r == 2)
        return false;
    rt::WindowPtr ventana;
    // The outcome is taken from f_existe_nit afterwards and not from what the window returns, so
    // what counts is whether the NIT is registered now.
    rt::openWithParm(ventana, rt::Value(nit), QStringLiteral("w_agregar_nit"));
    // Closed without adding it counts as "No": the question is not asked again.
    return f_existe_nit(nit);
}

} // namespace

// --- the item validation --------------------------------------------------------------------------

int w_documentos_contables::wf_validar_encabezado(long fila, const QString& columna,
                                                  const QString& escrito) {
    // A caller without a row may pass 0 or less; the current row is used then.
    if (fila < 1)
        fila = dw_1->getRow();
    // The mirror takes the value first, also when a branch then refuses it.
    recordarEntrada(columna, escrito);
    // Each branch answers with an item code: 0 lets the typed text stand, 1 refuses it, and 2
    // means that the method has already stored what the column must hold, so the typed text must
    // not replace it. ayudaEnLinea relies on this and stores the text itself only on 0.
    if (columna == QLatin1String("serie"))
        return validarSerie(fila, escrito);
    if (columna == QLatin1String("sucursal"))
        return validarSucursal(fila, escrito);
    if (columna == QLatin1String("numero"))
        return validarNumero(fila, escrito);
    if (columna == QLatin1String("fecha"))
        return validarFecha(escrito);
    if (columna == QLatin1String("nit_cxx") || columna == QLatin1String("nit2_cxx"))
        return validarNitCxx(fila, columna, escrito);
    if (columna == QLatin1String("nit"))
        return validarNit(fila, escrito);
    // No check here: blank text becomes null and the rest is stored as a decimal.
    if (columna == QLatin1String("retencion_isr")) {
        dw_1->setItem(fila, columna, valorDe(textoADecimal(escrito)));
        return 0;
    }
    if (columna == QLatin1String("valor"))
        return validarValor(fila, escrito);
    return 0;
}

// Refuses a series with blanks at its ends and then, for form "6", settles tipo_fiscal when the
// series is long enough. An existing value is replaced only if it is outside the four accepted
// types.
int w_documentos_contables::validarSerie(long fila, const QString& escrito) {
    if (!escrito.isNull() && escrito != escrito.trimmed()) {
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("No está permitido usar series que tienen espacios en blanco al "
                                 "principio o al final"),
                  kIconoPare, 0, 1);
        // The reason has just been shown in a message, so the flag goes down before the value is
        // refused. The other refusals that have already talked to the user follow the same
        // pattern.
        ib_mostrar_error_de_item = false;
        return 1;
    }
    // Seven characters or fewer leave tipo_fiscal alone, as does any form other than "6":
    // "A1B2C3D" returns here and "A1B2C3D4" goes on.
    if (escrito.isNull() || escrito.size() < 8 || is_forma_iva != QLatin1String("6"))
        return 0;
    const rt::Value actual = dw_1->getItem(fila, QStringLiteral("tipo_fiscal"));
    if (actual.isNull() ||
        esUnoDe(actual.toString(), {"DTE:FACT", "DTE:FCAM", "DTE:FPEQ", "DTE:FESP"}))
        return 0;
    QString nuevo;
    // A NIT registered as small taxpayer decides the type without asking. For the others the user
    // chooses, and an answer other than 1 counts as DTE:FCAM.
    if (f_nit_pequeno_contribuyente(textoDe(dw_1->getItem(fila, QStringLiteral("nit")))) ==
        QLatin1String("S"))
        nuevo = QStringLiteral("DTE:FPEQ");
    else
        nuevo = f_pregunta_con_opciones(QStringLiteral("Tipo de factura normal o cambiaria"),
                                        QStringLiteral("DTE:FACT"), QStringLiteral("DTE:FCAM"),
                                        1) == 1
                    ? QStringLiteral("DTE:FACT")
                    : QStringLiteral("DTE:FCAM");
    dw_1->setItem(fila, QStringLiteral("tipo_fiscal"), rt::Value(nuevo));
    return 0;
}

// The user types the branch code, but the header also keeps the branch id. The code stays in its
// own column as typed and the id found for the current company goes to idf_sucursal.
int w_documentos_contables::validarSucursal(long fila, const QString& escrito) {
    if (escrito.isEmpty())
        return 0;
    const QString id = f_id_sucursal(gs_id_empresa, escrito);
    // A null id means that the company has no such branch; the typed code is then refused and
    // idf_sucursal keeps its earlier value.
    if (id.isNull()) {
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("No encuentro la sucursal '") + escrito + QStringLiteral("'"));
        ib_mostrar_error_de_item = false;
        return 1;
    }
    dw_1->setItem(fila, QStringLiteral("idf_sucursal"), rt::Value(id));
    return 0;
}

int w_documentos_contables::validarNumero(long fila, const QString& escrito) {
    // A null text is looked up as "", so the query gets an empty string and not a null parameter,
    // which would match no row.
    if (wf_verificar_serie_numero(escrito.isNull() ? QStringLiteral("") : escrito)) {
        const int r = f_pregunta_con_opciones(QStringLiteral("El documento ya existe"),
                                              QStringLiteral("Ingresarlo"),
                                              QStringLiteral("Cancelar"), 2);
        // Remembers which document the user accepted as repeated, so that
        // verificarEncabezadoAlSalvar does not ask again. The key holds the series and NIT as they
        // are now; if either changes later the key no longer matches and the question returns on
        // saving.
        if (r == 1)
            is_repetido_aceptado = claveDeRepetido(dw_1, fila, escrito, is_tipo_documento);
        // Cancelling clears both the text in the editor and the stored number, since either one
        // left behind would bring the refused number back. The cursor then goes to the date and
        // is_numero_documento keeps its previous value.
        if (r == 2) {
            ib_mostrar_error_de_item = false;
            dw_1->setText(QStringLiteral(""));
            dw_1->setItem(fila, QStringLiteral("numero"), rt::Value::null(rt::Value::Type::String));
            dw_1->setColumn(QStringLiteral("fecha"));
            return 1;
        }
    }
    is_numero_documento = escrito;
    return 0;
}

// The last check of the header before it is stored; false tells the caller not to save. It repeats
// the duplicate check with the final values and fills in a missing name. With no header row there
// is nothing to check and the answer is true.
bool w_documentos_contables::verificarEncabezadoAlSalvar() {
    if (dw_1->rowCount() < 1)
        return true;
    const long fila = 1;
    const rt::Value numeroLeido = dw_1->getItem(fila, QStringLiteral("numero"));
    const QString numero = textoDe(numeroLeido);
    // Identifies the stored row of this same document, which has to be left out of the count
    // below. It is null while the document has none yet, and then nothing is excluded.
    const rt::Value id = dw_1->getItem(fila, QStringLiteral("id_documento_contable"));
    const int estado = estadoDeFila(dw_1, fila);
    const bool nuevo =
        estado == int(rt::ItemStatus::New) || estado == int(rt::ItemStatus::NewModified);
    const auto cambiada = [&](const char* columna) {
        // columnNumber gives no positive number for a column that the datawindow lacks; such a
        // column counts as unchanged instead of asking for its status.
        const int c = dw_1->store().columnNumber(QString::fromLatin1(columna));
        return c > 0 && dw_1->getItemStatus(fila, c) == rt::ItemStatus::DataModified;
    };
    // Whatever order the fields were typed in, the values saved are checked once more.
    if (!numero.isEmpty() &&
        (nuevo || cambiada("serie") || cambiada("numero") || cambiada("nit"))) {
        // For a stored document this point is reached only when series, number or NIT changed, so
        // editing an amount or a description does not bring the question up.
        const QString clave = claveDeRepetido(dw_1, fila, numero, is_tipo_documento);
        const long actual = dw_1->getRow();
        // serieNumeroRepetido reads series and NIT from the current row, so row 1 is made current
        // for the call and the former row is restored afterwards.
        dw_1->setRow(fila);
        const bool repetido =
            clave != is_repetido_aceptado &&
            serieNumeroRepetido(numero, id.isNull() ? QString() : id.toString().trimmed());
        dw_1->setRow(actual > 0 ? actual : fila);
        if (repetido) {
            const int r = f_pregunta_con_opciones(QStringLiteral("El documento ya existe"),
                                                  QStringLiteral("Ingresarlo"),
                                                  QStringLiteral("Cancelar"), 2);
            // Anything but an explicit "Ingresarlo" stops the save, closing the question included.
            if (r != 1)
                return false;
            is_repetido_aceptado = clave;
        }
    }
    // The counterpart's name as registered, when the header holds none.
    const QString nit = textoDe(dw_1->getItem(fila, QStringLiteral("nit"))).trimmed();
    // "CF" stands for no particular person and validarNit gives it an empty name on purpose, so it
    // is not looked up here either.
    if (!nit.isEmpty() && nit != QLatin1String("CF") &&
        textoDe(dw_1->getItem(fila, QStringLiteral("nombre"))).trimmed().isEmpty()) {
        const QString nombre = f_nombre_de_nit(nit);
        if (!nombre.isEmpty())
            dw_1->setItem(fila, QStringLiteral("nombre"), rt::Value(nombre.left(150)));
    }
    return true;
}

// The check used while the number is being typed. It excludes no id, so any stored document with
// the same data counts.
bool w_documentos_contables::wf_verificar_serie_numero(const QString& numero) {
    return serieNumeroRepetido(numero, QString());
}

// Tells whether a stored document of this company has the given number and the series of the
// current row. What else must match depends on is_forma_iva. A document whose id is passed in
// excluir is not counted.
bool w_documentos_contables::serieNumeroRepetido(const QString& numero, const QString& excluir) {
    rt::Transaction* t = transaccion();
    if (!t)
        return false;
    const long fila = dw_1->getRow() > 0 ? dw_1->getRow() : 1;
    const bool hayFila = fila <= dw_1->rowCount();
    // Without a row the series counts as null and so turns into the marker below.
    const rt::Value serieLeida =
        hayFila ? dw_1->getItem(fila, QStringLiteral("serie")) : rt::Value::null();
    const QString marca = QStringLiteral("SERIENULL");
    const QString serie = serieLeida.isNull() ? marca : serieLeida.toString();
    const rt::Value nit = hayFila ? dw_1->getItem(fila, QStringLiteral("nit"))
                                  : rt::Value::null(rt::Value::Type::String);
    // A stored null series reads as the marker. Only the marker needs the null branch; any other
    // series is an equality, so the company-series-number index serves the look-up.
    const bool sinSerie = serie == marca;
    // Both variants hold two placeholders in the same order, number and then series, so one
    // parameter list serves either.
    const QString porSerie = sinSerie
                                 ? QStringLiteral(" and numero = ? and (serie is null or serie = ?)")
                                 : QStringLiteral(" and numero = ? and serie = ?");
    const QList<rt::Value> serieYNumero = {rt::Value(numero), rt::Value(serie)};
    QString sql;
    QList<rt::Value> params;
    // Form "0" compares within the document type, forms "1" to "3" within the form, and the rest
    // within the NIT. Two documents with number 100 and the same series but different NITs
    // therefore clash on form "1" and do not on form "6".
    if (is_forma_iva == QLatin1String("0")) {
        sql = QStringLiteral("select count(*) from documentos_contables "
                             "where idf_empresa = ? and idf_documento = ?") +
              porSerie;
        params = {rt::Value(gs_id_empresa), rt::Value(is_tipo_documento)};
    } else if (esUnoDe(is_forma_iva, {"1", "2", "3"})) {
        sql = QStringLiteral("select count(*) from documentos_contables "
                             "where idf_empresa = ? and forma_que_afecta_iva = ?") +
              porSerie;
        params = {rt::Value(gs_id_empresa), rt::Value(is_forma_iva)};
    } else {
        sql = QStringLiteral("select count(*) from documentos_contables "
                             "where idf_empresa = ? and nit = ?") +
              porSerie;
        // In SQL a comparison with a null parameter is not true for any row. A number typed before
        // the NIT therefore finds nothing here, and it is the check on saving, with the NIT in
        // place, that detects the duplicate.
        params = {rt::Value(gs_id_empresa), nit.isNull() ? rt::Value::null(rt::Value::Type::String)
                                                         : rt::Value(nit.toString())};
    }
    // The parameters are positional: first the two of the chosen scope, then number and series,
    // and the excluded id last. A condition added to the SQL must keep its value in the same
    // place.
    params += serieYNumero;
    if (!excluir.isEmpty()) {
        sql += QStringLiteral(" and id_documento_contable <> ?");
        params << rt::Value(excluir);
    }
    rt::Value cuenta;
    const int rc = t->selectInto(sql, params, {&cuenta});
    if (rc < 0) {
        // Better ask once too often than let a duplicate in unseen.
        f_mensaje(QStringLiteral("Error"),
                  QStringLiteral("No se pudo verificar si el documento ya existe.\r\n") +
                      t->sqlErrText());
        return true;
    }
    return rc == 0 && !cuenta.isNull() && cuenta.toLongLong() != 0;
}

// Accepts a date of the current period at once and asks about any other. Text that cannot be read
// as a date, or a window without a period, also ends in the question, because no month can then be
// compared.
int w_documentos_contables::validarFecha(const QString& escrito) {
    const QDate fecha = fechaDeTexto(escrito);
    // id_fecha_periodo is compared as the first day of its month, so the typed date is brought to
    // that day: 15/03/2024 becomes 1 March 2024 and matches a period that starts then.
    const QDate primero = fecha.isValid() ? QDate(fecha.year(), fecha.month(), 1) : QDate();
    if (primero.isValid() && id_fecha_periodo.isValid() && primero == id_fecha_periodo) {
        // The initial value of a datawindow column is what a new row starts with, so the next
        // document begins with this date. Dates outside the period do not become the initial
        // value.
        dw_1->modify(QStringLiteral("fecha.initial='") +
                     fecha.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("'"));
        return 0;
    }
    const int r = f_pregunta_con_opciones(
        QStringLiteral("La fecha no pertenece al periodo contable. ¿Desea continuar?"),
        QStringLiteral("Si"), QStringLiteral("No"), 2);
    if (r == 2) {
        ib_mostrar_error_de_item = false;
        return 1;
    }
    const QString pais = f_pais_de_empresa(gs_id_empresa);
    if (fecha.isValid() && id_fecha_periodo.isValid()) {
        // Months are counted on one continuous scale, so a change of year needs no special case:
        // February 2024 is 24290 and November 2023 is 24287, a distance of 3. The absolute value
        // treats earlier and later dates alike.
        const int meses = std::abs((fecha.year() * 12 + fecha.month()) -
                                   (id_fecha_periodo.year() * 12 + id_fecha_periodo.month()));
        // A distance of two months is still accepted in silence. The alert is for companies in
        // Guatemala and only informs: the date has already been accepted.
        if (meses > 2 && pais == QLatin1String("GT"))
            f_mensaje(QStringLiteral("Alerta"),
                      QStringLiteral("La fecha no pertenece al periodo contable. Considere que "
                                     "el crédito fiscal por IVA podría no ser aplicable"));
    }
    return 0;
}

// Serves nit_cxx and nit2_cxx. Unlike validarNit it accepts an empty NIT without further
// conditions and touches no other column of the header.
int w_documentos_contables::validarNitCxx(long fila, const QString& columna,
                                          const QString& escrito) {
    // Blanks around a pasted NIT would register and store a NIT nobody can find again.
    const QString nit = escrito.trimmed().toUpper();
    // trimmed() has already dropped line breaks at the ends, so a NIT pasted with one after it
    // passes and what is refused here lies inside the text.
    const QString raros = f_caracteres_raros(nit);
    if (!raros.isEmpty()) {
        f_mensaje(QStringLiteral("Error"), mensajeCaracteresRaros() + QStringLiteral("\r\n") + raros);
        return 1;
    }
    if (nit.isEmpty())
        return 0;
    if (!f_existe_nit(nit)) {
        if (!ofrecerRegistrarNit(nit)) {
            ib_mostrar_error_de_item = false;
            return 1;
        }
    }
    // The clean form differs from what was typed, for example "1234567-k" against "1234567-K". It
    // is stored here and 2 keeps the typed text from overwriting it.
    if (nit != escrito) {
        dw_1->setItem(fila, columna, rt::Value(nit));
        return 2;
    }
    return 0;
}

// Validates the main NIT and lets the rest of the header follow it: nit_cxx, the name, the
// small-taxpayer type and the payee. A NIT that gets through is stored here in upper case, so the
// answer is 2 and not 0.
int w_documentos_contables::validarNit(long fila, const QString& escrito) {
    // Trimmed once: the check, the look-up, the question and the stored NIT all use it.
    QString nit = escrito.trimmed();
    const QString raros = f_caracteres_raros(nit);
    if (!raros.isEmpty()) {
        f_mensaje(QStringLiteral("Error"), mensajeCaracteresRaros() + QStringLiteral("\r\n") + raros);
        return 1;
    }
    // The company's own NIT may be legitimate, so it is a question and not a refusal. Both sides
    // are compared in upper case, and the test is skipped when the company has no NIT.
    if (!nit.isEmpty() && !gs_nit_empresa.isNull() &&
        nit.toUpper() == gs_nit_empresa.toUpper()) {
        const int r = f_pregunta_con_opciones(
            QStringLiteral("Ha ingresado el NIT '") + nit +
                QStringLiteral("' que es igual al de la empresa que está operando. ¿Desea "
                               "continuar?"),
            QStringLiteral("Si"), QStringLiteral("No"), 2);
        if (r == 2) {
            ib_mostrar_error_de_item = false;
            return 1;
        }
    }
    nit = nit.toUpper();
    // A second turn happens after ofrecerRegistrarNit reports the NIT as registered; f_existe_nit
    // then finds it and the loop ends. The other ways out are the returns for an empty NIT and for
    // a "No".
    for (;;) {
        // Shorthands for typing: "*" becomes CF and "/" becomes VARIOS. The result still has to
        // pass the look-up below like any other NIT.
        if (nit == QLatin1String("*") || nit == QLatin1String("/")) {
            nit = nit == QLatin1String("*") ? QStringLiteral("CF") : QStringLiteral("VARIOS");
            // The posted function runs after this validation has returned, when the datawindow may
            // be gone. QPointer turns null in that case, and the row count is tested again for the
            // same reason.
            QPointer<rt::DataWindow> dw(dw_1);
            post([dw, nit] {
                if (!dw || dw->rowCount() < 1)
                    return;
                // The user may have moved on by then; the editor text is replaced only while the
                // cursor is still on the NIT, or it would land in another column.
                if (dw->getColumnName() == QLatin1String("nit"))
                    dw->setText(nit);
                dw->setItem(1, QStringLiteral("nit"), rt::Value(nit));
                dw->setItem(1, QStringLiteral("nit_cxx"), rt::Value(nit));
            });
        }
        if (f_existe_nit(nit))
            break;
        if (nit.isEmpty()) {
            // Tested before offering to register, so the user is not asked to add a NIT without
            // text. Where the NIT is obligatory the blank is refused; otherwise it is stored as
            // null and 2 keeps "" from replacing that null.
            if (is_nit_obligatorio == QLatin1String("S")) {
                ib_mostrar_error_de_item = false;
                f_mensaje(QStringLiteral("Error"), QStringLiteral("El campo NIT es obligatorio"));
                return 1;
            }
            dw_1->setItem(fila, QStringLiteral("nit"), rt::Value::null(rt::Value::Type::String));
            ib_mostrar_error_de_item = false;
            return 2;
        }
        if (!ofrecerRegistrarNit(nit)) {
            ib_mostrar_error_de_item = false;
            return 1;
        }
    }
    const QString nombre =
        nit == QLatin1String("CF") ? QStringLiteral("") : f_nombre_de_nit(nit);
    // The second NIT column follows the main one, whatever it held before.
    dw_1->setItem(fila, QStringLiteral("nit_cxx"), rt::Value(nit));
    QPointer<rt::DataWindow> dw(dw_1);
    // The counterpart's registered name follows the NIT on every form, purchases and receipts
    // too, so the stored document names whom it was with.
    post([dw, fila, nombre] {
        if (dw && fila <= dw->rowCount())
            dw->setItem(fila, QStringLiteral("nombre"), rt::Value(nombre));
    });
    // For forms "6", "7" and "8" a small taxpayer's document gets this type, which validarValor
    // also reads when it decides whether an IVA line is needed.
    if (esUnoDe(is_forma_iva, {"6", "7", "8"}) &&
               f_nit_pequeno_contribuyente(nit) == QLatin1String("S")) {
        dw_1->setItem(fila, QStringLiteral("tipo_fiscal"), rt::Value(QStringLiteral("DTE:FAPE")));
    }
    // Editor and row must both carry the normalised NIT, since 2 leaves the typed text out.
    dw_1->setText(nit);
    dw_1->setItem(fila, QStringLiteral("nit"), rt::Value(nit));
    // Posted, so the payee is assigned once the validation is over. The handler gets the name as
    // its argument and decides by itself whether the column may be filled.
    if (!esUnoDe(is_forma_iva, {"1", "2", "3"}))
        dw_1->postEvent(QStringLiteral("ue_asignar_librado"), {rt::Value(nombre)});
    return 2;
}

// Spreads a typed total over the document. It splits it into base and IVA, works out the ISR
// withheld, and rewrites the automatic lines for the document, exchange difference, IVA, ISR and
// complement. Those lines depend on NIT, fiscal type, date and other taxes as they are in the
// header now, so these should be entered before the total.
int w_documentos_contables::validarValor(long fila, const QString& escrito) {
    const Monto total = textoADecimal(escrito);
    const rt::Value nitLeido = dw_1->getItem(1, QStringLiteral("nit"));
    const QString nit = nitLeido.isNull() ? QStringLiteral("") : nitLeido.toString();
    const QString tipoFiscal = textoDe(dw_1->getItem(1, QStringLiteral("tipo_fiscal")));
    const QString& forma = is_forma_iva;
    const bool sinIva = forma.isNull() || forma == QLatin1String("0");

    // "S" suppresses the automatic IVA line further down; the split into base and IVA is still
    // made. Forms "1" to "4" keep "N" whatever the NIT or the fiscal type say.
    QString pequeno = QStringLiteral("N");
    if (!formaEn(forma, "1234") &&
        (f_nit_pequeno_contribuyente(nit) == QLatin1String("S") ||
         tipoFiscal == QLatin1String("DTE:FAPE") || tipoFiscal == QLatin1String("FAPE")))
        pequeno = QStringLiteral("S");

    // A null in either of these amounts makes the taxable part unknown, and base and IVA then stay
    // empty instead of being computed as if it were zero.
    const Monto otros = numeroDe(dw_1->getItem(fila, QStringLiteral("otros_impuestos")));
    const Monto exportaciones = numeroDe(dw_1->getItem(fila, QStringLiteral("exportaciones")));

    // These zeros remain for a document without IVA and for class 4. The sign of 0 likewise turns
    // whatever is multiplied by it into zero.
    Monto base = entero(0);
    Monto iva = entero(0);
    int signoIva = 0;
    if (!sinIva && ii_clase_documento != 4) {
        const auto leida = f_tasa_iva_del_periodo(is_id_periodo_mensual);
        // Without a rate for the period zero is used: the divisor is 1, the whole taxable part
        // becomes base and the IVA is 0.
        const Monto tasa = leida ? *leida : rt::Decimal();
        const Monto proporcion = entre(tasa, entero(100));
        const Monto divisor = sumar(entero(1), proporcion);
        // A rate of -100 leaves nothing to divide by: the document is split as one without IVA.
        if (divisor && !divisor->isZero()) {
            // The base in cents and the IVA the rest, as the IVA books split the stored total.
            const Monto gravado = restar(restar(total, otros), exportaciones);
            // With a rate of 12 and no other taxes or exports, a total of 100.00 is divided by
            // 1.12 and gives a base of 89.29; the IVA is the remaining 10.71. Taking it as a
            // remainder makes both parts add up to the total, which two separate roundings might
            // not.
            const Monto cociente = entre(gravado, divisor);
            base = cociente ? Monto(cociente->round(2)) : std::nullopt;
            iva = restar(gravado, base);
            // The IVA line is positive for forms "2", "6" and "8" and negative for the other forms
            // that reach this point.
            signoIva = esUnoDe(forma, {"2", "6", "8"}) ? 1 : -1;
        }
    }

    // The brackets in force on the document's date, the period's when it has none yet.
    const rt::Value fechaLeida = dw_1->getItem(1, QStringLiteral("fecha"));
    QDate fecha = fechaLeida.isNull() ? QDate() : fechaLeida.toDate();
    if (!fecha.isValid())
        fecha = id_fecha_periodo;
    Monto retencion = entero(0);
    // Forms "1" to "4" withhold by period, and of them only form "1" with an ISR account does; the
    // rest keep zero. The remaining forms, and class 4, use the rule by NIT.
    if (formaEn(forma, "1234") && ii_clase_documento != 4) {
        if (!is_cuenta_isr.isEmpty() && forma == QLatin1String("1"))
            retencion = f_retencion_isr_del_periodo(is_id_periodo_mensual, nit, base, fecha);
    } else {
        retencion = f_retencion_isr_por_nit(nit, base, fecha);
    }
    // Withheld in cents, as the header stores it: the lines carry what is stored.
    if (retencion)
        retencion = retencion->round(2);

    const QString descripcion = wf_descripcion_de_linea(nit, 2);
    const Monto signoDocto = entero(ii_signo_docto);
    // When the ISR is to be deducted on forms "6", "7" and "8", the document line carries what is
    // left after it. A total of 112.00 with 5.00 withheld and a sign of -1 gives -107.00; without
    // the deduction it is -112.00.
    const Monto documento = ii_descontar_isr == 1 && esUnoDe(forma, {"6", "7", "8"})
                                ? por(restar(total, retencion), signoDocto)
                                : por(total, signoDocto);
    wf_linea_automatica_documento(documento, descripcion);
    wf_linea_automatica_diferencial_cambiario(documento, descripcion);

    if (!sinIva) {
        if (ib_preguntar_columna_total && ii_clase_documento != 4) {
            // On first use the static is still empty, and toInt() would turn that into 0, which is
            // none of the three options.
            if (!esUnoDe(ss_columna_del_total, {"1", "2", "3"}))
                ss_columna_del_total = QStringLiteral("1");
            const int r = f_pregunta_con_opciones(
                QStringLiteral("Reportar el total en la columna"), QStringLiteral("Bienes"),
                QStringLiteral("Servicios"), QStringLiteral("Combustibles"),
                ss_columna_del_total.toInt());
            ss_columna_del_total = QString::number(r);
            const rt::Value v = valorDe(total);
            const rt::Value cero = rt::Value(rt::Decimal());
            // The whole total goes to one column and the other two are set to zero, so that a
            // changed answer does not leave the same amount reported twice.
            if (r == 1) {
                dw_1->setItem(fila, QStringLiteral("bienes"), v);
                dw_1->setItem(fila, QStringLiteral("servicios"), cero);
                dw_1->setItem(fila, QStringLiteral("combustibles"), cero);
            } else if (r == 2) {
                dw_1->setItem(fila, QStringLiteral("servicios"), v);
                dw_1->setItem(fila, QStringLiteral("bienes"), cero);
                dw_1->setItem(fila, QStringLiteral("combustibles"), cero);
            } else if (r == 3) {
                dw_1->setItem(fila, QStringLiteral("servicios"), cero);
                dw_1->setItem(fila, QStringLiteral("bienes"), cero);
                dw_1->setItem(fila, QStringLiteral("combustibles"), v);
            }
        }
        if (pequeno == QLatin1String("N"))
            wf_linea_automatica_iva(base, por(iva, entero(signoIva)), descripcion);
    }
    // The question is skipped for one validation at a time: ayudaEnLinea lowers the flag before
    // opening the split dialog, and it is raised again here once it has been read.
    ib_preguntar_columna_total = true;

    // Without an ISR account the header's withholding is left as it was and no line is requested
    // for it.
    if (!is_cuenta_isr.isEmpty()) {
        dw_1->setItem(fila, QStringLiteral("retencion_isr"), valorDe(retencion));
        wf_linea_automatica_isr(is_cuenta_isr, por(retencion, entero(ii_signo_isr)), descripcion);
    }
    // The same withheld amount goes to the credit account with its own sign, independently of the
    // account tested above.
    wf_linea_automatica_isr(is_cuenta_isr_credito, por(retencion, entero(ii_signo_isr_credito)),
                            descripcion);

    QPointer<rt::DataWindow> detalle(dw_2);
    // Posted because the item is still being validated: the focus moves to the detail after this
    // method has returned its answer.
    const auto enfocarDetalle = [this, detalle] {
        post([detalle] {
            if (detalle)
                detalle->setFocus();
        });
    };
    // Null and empty mean different things for this account. Null may send the user on to the
    // detail, while empty ends here without moving the focus; both skip the complement line.
    if (is_cuenta_complemento.isNull()) {
        const QString protegeIva = dw_1->describe(QStringLiteral("retencion_iva.protect"));
        const QString protegeIsr = dw_1->describe(QStringLiteral("retencion_isr.protect"));
        // The emptiness tests come first because the first character of each answer is read next.
        if (!protegeIva.isEmpty() && !protegeIsr.isEmpty() && protegeIva[0] != QLatin1Char('0') &&
            protegeIsr[0] != QLatin1Char('1'))
            enfocarDetalle();
        return 0;
    }
    if (is_cuenta_complemento.isEmpty())
        return 0;
    // With other taxes on these forms the complement is fixed: it takes the base with the sign of
    // the IVA, and the user goes to the detail. In the remaining cases the line is variable and
    // takes the base without a sign.
    if (otros && !otros->isZero() && formaEn(forma, "123678")) {
        wf_linea_automatica_complemento(por(base, entero(signoIva)), QStringLiteral("FIJO"),
                                        descripcion);
        enfocarDetalle();
        return 0;
    }
    wf_linea_automatica_complemento(base, QStringLiteral("VARIABLE"), descripcion);
    return 0;
}

// --- events and look-ups of the header ------------------------------------------------------------

void w_documentos_contables::definirEventosValidacion() {
    // Proposes the next number for the document type and series. It acts only with the cursor on
    // the number, because it also replaces the text of the active editor.
    dw_1->on(QStringLiteral("ue_autonumeracion"), [this](const rt::Args&) {
        const long fila = dw_1->getRow();
        if (dw_1->getColumnName() != QLatin1String("numero") || fila < 1)
            return rt::Value();
        QString serie = textoDe(dw_1->getItem(fila, QStringLiteral("serie")));
        // An empty series is turned into a null one, so both are looked up as "no series".
        if (serie.isEmpty())
            serie = QString();
        const auto ultimo = f_ultimo_numero_de_documento(is_tipo_documento, serie);
        // A last number of 41 proposes "42". When none can be obtained is_numero_documento is left
        // empty and the header is not touched.
        is_numero_documento = ultimo ? QString::number(*ultimo + 1) : QString();
        if (is_numero_documento.isEmpty())
            return rt::Value();
        dw_1->setItem(fila, QStringLiteral("numero"), rt::Value(is_numero_documento));
        dw_1->setText(is_numero_documento);
        return rt::Value();
    });

    dw_1->on(QStringLiteral("ue_asignar_librado"), [this](const rt::Args& a) {
        const QString nombre = a.empty() ? QStringLiteral("") : textoDe(a[0]);
        const long fila = dw_1->getRow();
        // The payee matters to documents with a bank account; for the rest the event does nothing.
        if (is_cuenta_bancaria.isEmpty() || fila < 1)
            return rt::Value();
        // A payee already present is kept, so changing the NIT later does not replace one that was
        // typed by hand.
        if (!textoDe(dw_1->getItem(fila, QStringLiteral("librado"))).isEmpty())
            return rt::Value();
        const int estado = estadoDeFila(dw_1, fila);
        const bool nuevo =
            estado == int(rt::ItemStatus::New) || estado == int(rt::ItemStatus::NewModified);
        // With "2" the empty payee is filled on new and stored documents, with "1" only on new
        // ones, and with other values not at all.
        if (is_usa_librado == QLatin1String("2") ||
            (is_usa_librado == QLatin1String("1") && nuevo))
            dw_1->setItem(fila, QStringLiteral("librado"),
                          rt::Value(nombre.isNull() ? QStringLiteral("") : nombre));
        return rt::Value();
    });

    dw_1->on(QStringLiteral("buttonclicked"), [this](const rt::Args& a) {
        // The third argument carries the name of the clicked object; with fewer arguments the name
        // is null and matches no button.
        const QString boton = a.size() > 2 ? textoDe(a[2]) : QString();
        if (dw_1->rowCount() < 1 || boton != QLatin1String("b_relacionados"))
            return rt::Value();
        const rt::Value id = dw_1->getItem(1, QStringLiteral("id_documento_contable"));
        // A document that has not been stored yet cannot have others related to it in the
        // database, so the button does nothing until it is saved.
        if (id.isNull() || estadoDeFila(dw_1, 1) == int(rt::ItemStatus::New) ||
            estadoDeFila(dw_1, 1) == int(rt::ItemStatus::NewModified))
            return rt::Value();
        const QString modo = is_modo_cxx_1;
        // The last letter of the mode chooses the direction: "B" lists the documents applied to
        // this one and "A" those to which it applies. Other endings open nothing.
        const QChar ultima = modo.isEmpty() ? QChar() : modo.back();
        QString clase;
        if (ultima == QLatin1Char('B'))
            clase = QStringLiteral("wr_documentos_aplicados");
        else if (ultima == QLatin1Char('A'))
            clase = QStringLiteral("wr_documentos_a_los_que_aplica");
        if (clase.isEmpty())
            return rt::Value();
        abrirRelacionados(iw_relacionados, clase, id.toString().trimmed());
        return rt::Value();
    });

    dw_1->on(QStringLiteral("ue_ayuda_en_linea"), [this](const rt::Args&) {
        ayudaEnLinea();
        return rt::Value();
    });

    // Registered on the window itself, while the events above belong to the header datawindow.
    on(QStringLiteral("ue_fel"), [this](const rt::Args&) {
        documentoDeFel();
        return rt::Value();
    });
}

// Opens the chooser that fits the column under the cursor and brings its answer back into the
// header. Columns without a chooser do nothing.
void w_documentos_contables::ayudaEnLinea() {
    const QString columna = dw_1->getColumnName();
    const long fila = dw_1->getRow();
    // The flag is read and lowered at once, so it serves a single call, even when that call ends
    // early for lack of a row.
    const bool alterna = ib_ayuda_alterna;
    ib_ayuda_alterna = false;
    if (fila < 1)
        return;
    // The answer goes through the validation as if it had been typed.
    const auto aplicar = [this, fila, columna](const QString& respuesta) {
        // With an editor open, accepting its text runs the normal item validation. Without one the
        // validation is called directly and the answer stored only on 0, since on 2 the validation
        // has stored its own form of the value and on 1 it refused it.
        if (dw_1->setText(respuesta) == 1) {
            dw_1->acceptText();
        } else if (wf_validar_encabezado(fila, columna, respuesta) == 0) {
            dw_1->setItem(fila, columna, rt::Value(respuesta));
        }
    };
    if (columna == QLatin1String("idf_cuenta_cuadratica") ||
        columna == QLatin1String("sucursal")) {
        const QString r = elegir(columna == QLatin1String("sucursal")
                                     ? QStringLiteral("w_seleccion_sucursal")
                                     : QStringLiteral("w_seleccion_cuenta_cuadratica"));
        if (!nadaElegido(r))
            aplicar(r);
        return;
    }
    if (esUnoDe(columna, {"nit", "nit_cxx", "nit2_cxx"})) {
        const QString r = elegir(alterna ? QStringLiteral("w_seleccion_nit_alterna")
                                         : QStringLiteral("w_seleccion_nit"));
        if (!nadaElegido(r))
            aplicar(r);
        return;
    }
    if (columna == QLatin1String("valor")) {
        // Splitting the amount makes sense for a document with IVA or of class 4; on others the
        // key does nothing in this column.
        if (!((!is_forma_iva.isEmpty() && is_forma_iva != QLatin1String("0")) ||
              ii_clase_documento == 4))
            return;
        // The split dialog takes the place of the Bienes/Servicios/Combustibles question, so
        // validarValor must not ask it as well. An empty answer raises the flag again below.
        ib_preguntar_columna_total = false;
        structdef_parametros_iva parametros;
        parametros.dw_documento = dw_1;
        parametros.nit_documento = textoDe(dw_1->getItem(fila, QStringLiteral("nit")));
        parametros.forma_iva = short(ii_signo_contable);
        parametros.periodo = is_id_periodo_mensual;
        // The typed amount is still in the editor; it goes into the row first because the dialog
        // receives the datawindow and not the amount.
        dw_1->setItem(1, QStringLiteral("valor"), valorDe(textoADecimal(dw_1->getText())));
        rt::message().stringParm = QString();
        rt::WindowPtr ventana;
        // Before the split dialog is part of the program nothing opens: the empty answer.
        const QString clase = QStringLiteral("w_iva_de_documento");
        const QString r = rt::ClassRegistry::contains(clase) &&
                                  rt::openWithParm(ventana, rt::PowerObject(parametros), clase) == 1
                              ? rt::message().stringParm
                              : QString();
        if (r.isEmpty())
            ib_preguntar_columna_total = true;
        return;
    }
    if (columna == QLatin1String("tipo_fiscal")) {
        structdef_parametros_listado parametros;
        parametros.titulo = QStringLiteral("Selección del tipo fiscal del documento");
        parametros.opciones = f_nombres_de_tipos_fiscales();
        parametros.valores_opciones = f_codigos_de_tipos_fiscales();
        parametros.fila_inicial = 1;
        rt::message().stringParm = QString();
        rt::WindowPtr ventana;
        const QString r = rt::openWithParm(ventana, rt::PowerObject(parametros),
                                           QStringLiteral("w_seleccion_tipo_fiscal")) == 1
                              ? rt::message().stringParm
                              : QString();
        if (nadaElegido(r))
            return;
        // Accepting is posted so that it runs after this event. Without an editor the value goes
        // straight into the row, since wf_validar_encabezado has no check for this column.
        if (dw_1->setText(r) == 1) {
            QPointer<rt::DataWindow> dw(dw_1);
            post([dw] {
                if (dw)
                    dw->acceptText();
            });
        } else {
            dw_1->setItem(1, QStringLiteral("tipo_fiscal"), rt::Value(r));
        }
    }
}

// --- a new document from an electronic-invoice record ------------------------------------------

void w_documentos_contables::documentoDeFel() {
    // 1. Room for a new document.
    if (dw_1->rowCount() >= 1) {
        // An untouched new row is used as it is. Unsaved changes need a confirmation before they
        // are given up, and a stored document without changes makes way without asking.
        const int estado = estadoDeFila(dw_1, 1);
        if (estado == int(rt::ItemStatus::DataModified) ||
            estado == int(rt::ItemStatus::NewModified)) {
            if (f_mensaje(QStringLiteral("Confirmación"),
                          QStringLiteral("No ha salvado la información ¿Está seguro de que desea "
                                         "perder los datos del documento actual?"),
                          kIconoPregunta, 4, 2) == 2)
                return;
            // Set before the event is triggered, so that its handler already finds it.
            is_bandera_edicion = QStringLiteral("M");
            dw_1->triggerEvent(QStringLiteral("ue_agregar_fila"));
        } else if (estado == int(rt::ItemStatus::NotModified)) {
            is_bandera_edicion = QStringLiteral("M");
            dw_1->triggerEvent(QStringLiteral("ue_agregar_fila"));
        }
        // The user kept the document that was there: the record must not overwrite it.
        if (dw_1->rowCount() >= 1 && estadoDeFila(dw_1, 1) != int(rt::ItemStatus::New))
            return;
    }

    // 2. The record.
    str_parametros_seleccion_fel parametros;
    // A plain pointer is lent to the dialog; the window keeps ownership of the datastore.
    parametros.ds_archivos_fel = ids_archivos_fel.get();
    // Three parts joined by bars in a fixed order: IVA form, period and document type.
    parametros.contexto = is_forma_iva + QStringLiteral("|") + is_id_periodo_mensual +
                          QStringLiteral("|") + is_tipo_documento;
    // Cleared first, so that closing the dialog without choosing is not mistaken for an earlier
    // answer.
    rt::message().powerObjectParm = rt::PowerObject();
    rt::WindowPtr ventana;
    if (rt::openWithParm(ventana, rt::PowerObject(parametros),
                         QStringLiteral("w_seleccion_registro_fel")) != 1)
        return;
    const auto* elegido = rt::message().powerObjectParm.as<str_registro_fel>();
    if (!elegido || !elegido->aceptado)
        return;
    // Copied because the pointer leads into the shared message object, which later dialogs may
    // overwrite while the record is still needed.
    const str_registro_fel registro = *elegido;

    // 3. A header to fill.
    if (dw_1->rowCount() < 1)
        triggerEvent(QStringLiteral("ue_nuevo"));

    // 4. The NIT as the register writes it: "12345678" becomes "1234567-8".
    QString nit = registro.nit;
    // At least two characters are needed, one for the body and one for the check character.
    // "1234567k" becomes "1234567-K"; if that form is not valid either, the NIT stays as the
    // record has it.
    if (!f_nit_valido(nit) && nit.size() >= 2) {
        const QString otra = nit.left(nit.size() - 1) + QStringLiteral("-") + nit.right(1).toUpper();
        if (f_nit_valido(otra))
            nit = otra;
    }

    // 5. Another month asks first.
    if (registro.fecha.isValid() && id_fecha_periodo.isValid() &&
        QDate(registro.fecha.year(), registro.fecha.month(), 1) != id_fecha_periodo) {
        // On "No" none of the record's data has reached the header yet, though an empty row may
        // have been added by the steps above.
        if (f_mensaje(QStringLiteral("Periodos diferentes"),
                      QStringLiteral("El periodo del documento '") +
                          registro.fecha.toString(QStringLiteral("yyyy/MM")) +
                          QStringLiteral("' y el que se opera son diferentes ") +
                          id_fecha_periodo.toString(QStringLiteral("yyyy/MM")) +
                          QStringLiteral(". ¿Desea continuar?"),
                      kIconoPregunta, 4, 2) == 2)
            return;
    }

    // 6. The header takes the record as the authority issued it (no item validation).
    if (dw_1->rowCount() >= 1) {
        const long f = 1;
        dw_1->setItem(f, QStringLiteral("fecha"), registro.fecha.isValid()
                                                      ? rt::Value(registro.fecha)
                                                      : rt::Value::null(rt::Value::Type::Date));
        dw_1->setItem(f, QStringLiteral("serie"), valorDe(registro.serie));
        dw_1->setItem(f, QStringLiteral("numero"), rt::Value(QString::number(registro.numero)));
        // The header holds 150 characters of a name.
        dw_1->setItem(f, QStringLiteral("nombre"), valorDe(registro.nombre.left(150)));
        // The prefix gives the form that the validations compare with: "FACT" in the record
        // becomes "DTE:FACT".
        dw_1->setItem(f, QStringLiteral("tipo_fiscal"),
                      rt::Value(QStringLiteral("DTE:") + registro.tipo_dte));
        dw_1->setItem(f, QStringLiteral("idf_moneda"), valorDe(registro.moneda));
        dw_1->setItem(f, QStringLiteral("tasa_de_cambio"), valorDe(registro.tasa_de_cambio));
        dw_1->setItem(f, QStringLiteral("xml_iva"), valorDe(registro.iva));
        // An empty comment or description in the record leaves the header's own text in place;
        // longer ones are cut to fit.
        if (!registro.comentario.isEmpty())
            dw_1->setItem(f, QStringLiteral("comentario"),
                          rt::Value(registro.comentario.left(1023)));
        if (!registro.descripcion.isEmpty())
            dw_1->setItem(f, QStringLiteral("descripcion"),
                          rt::Value(registro.descripcion.left(240)));
        bool esNumero = false;
        // The number is compared and not the text, so "002" and "2" mean the same establishment.
        // Text that is not a number skips the search for a branch.
        const long establecimiento = registro.establecimiento.trimmed().toLong(&esNumero);
        if (!registro.establecimiento.trimmed().isEmpty() && esNumero) {
            QString id, codigo;
            f_sucursal_de_establecimiento(gs_id_empresa, establecimiento, id, codigo);
            // An unknown establishment only raises an alert: the branch is left as it was and the
            // remaining data is still taken.
            if (id.isNull()) {
                f_mensaje(QStringLiteral("Alerta"),
                          QStringLiteral("El registro tiene el establecimiento [") +
                              registro.establecimiento +
                              QStringLiteral("] pero no encontré ese número de establecimiento "
                                             "entre las sucursales"));
            } else {
                dw_1->setItem(f, QStringLiteral("idf_sucursal"), rt::Value(id));
                dw_1->setItem(f, QStringLiteral("sucursal"), rt::Value(codigo));
            }
        }
        dw_1->setItem(f, QStringLiteral("nit"), valorDe(nit));
    }

    // 7, 8. The amount waits for F5 on `valor`; the hint shows once per run.
    const Monto importe =
        registro.tipo_dte == QLatin1String("CIVA") ? registro.iva : registro.monto;
    // A record without an amount gives 0.00. Type CIVA uses the IVA of the record in place of its
    // total.
    const rt::Decimal cantidad = importe ? importe->round(2) : rt::Decimal();
    // Plain text without separators, as it would be typed: 1234.5 is kept as "1234.50", while the
    // hint shows "1,234.50".
    is_valor_f5 = cantidad.format(QStringLiteral("0.00"));
    if (sb_sugerencia_f5) {
        f_mensaje(QStringLiteral("Asignado"),
                  QStringLiteral("Utilice [F5] o [ASTERISCO GRIS] en el campo 'Valor' para "
                                 "asignar ") +
                      cantidad.format(QStringLiteral("###,###,##0.00")) +
                      QStringLiteral(" al documento"));
        sb_sugerencia_f5 = false;
    }

    // 9. The cursor.
    dw_1->setFocus();
    if (dw_1->rowCount() >= 1) {
        // The second NIT is filled only where the document requires it; empty and "0" both mean
        // that it does not.
        if (!is_requiere_nit_cxx.isEmpty() && is_requiere_nit_cxx != QLatin1String("0"))
            dw_1->setItem(1, QStringLiteral("nit_cxx"), valorDe(nit));
        // The total is still missing, and with it the automatic lines, which are produced when the
        // amount passes through validarValor.
        dw_1->setColumn(QStringLiteral("fecha"));
    }
}
