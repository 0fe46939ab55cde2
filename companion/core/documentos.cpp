/*
 * Supplies journal-entry numbers, header look-ups and ISR withholding amounts for accounting
 * documents. A save draws a number from the period's counter and can then check that no other
 * document holds it; both steps accept a statement the caller keeps prepared. The look-ups on
 * documents, branches, NITs and periods fetch the shared main transaction, run one select and turn
 * a missing row or a failed read into a neutral answer such as "", "N", -1, zero or nullopt.
 * Withholding reads the year's format first and then applies either a fixed rate or the brackets
 * of the NIT's regime. Two writes, the counter and a new NIT, run in autonomous transactions, so
 * the caller's pending work stays untouched.
 */
#include "companion/core/documentos.h"

#include <QDate>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

#include "companion/core/cuentas_por_codigo.h"
#include "companion/core/f_mensaje.h"
#include "companion/core/globals.h"
#include "runtime/core/value.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/ui/class_registry.h"

namespace {

// A null QString is bound as SQL NULL, while an empty one is passed on as a string. The difference
// matters in the queries: "= NULL" matches no row, whereas "is distinct from NULL" matches every
// row whose key is filled.
rt::Value texto(const QString& s) {
    return s.isNull() ? rt::Value::null(rt::Value::Type::String) : rt::Value(s);
}

} // namespace

// The number draw uses this as its retry test. An error number added here makes a draw that keeps
// meeting it go on for up to 30 seconds before giving up.
bool f_es_conflicto_de_bloqueo(long long gds) {
    // update conflict, deadlock, lock conflict, lock time-out
    return gds == 335544336 || gds == 335544345 || gds == 335544451 || gds == 335544510;
}

// Draws through a statement that lives for this one call, so the block is prepared again each
// time. A caller that draws often should keep its own statement and use the other overload.
long f_numero_de_asiento(const QString& id_periodo_mensual, rt::Transaction* t) {
    if (!t)
        return 0;
    // The statement takes the transaction by reference, so the null check has to come before it.
    rt::Statement sorteo(*t);
    return f_numero_de_asiento(id_periodo_mensual, t, sorteo);
}

// Adds one to the period's counter and returns the new value: an empty counter gives 1, a counter
// at 41 gives 42. The statement must belong to t, because success and the kind of error are read
// from t and not from the statement.
long f_numero_de_asiento(const QString& id_periodo_mensual, rt::Transaction* t,
                         rt::Statement& sorteo) {
    if (!t || id_periodo_mensual.isEmpty())
        return 0;
    // The counter moves in an autonomous transaction: its row lock lasts only the increment,
    // and a rolled-back save does not hand the same number to the next one. Two stations
    // drawing at once collide on that row; the one that waited draws again, so a busy period
    // never refuses a save.
    if (!sorteo.isPrepared() &&
        !sorteo.prepare(QStringLiteral(
            "execute block (p varchar(20) = ?) returns (n integer) as "
            "begin "
            "  in autonomous transaction do "
            "    update periodos_mensuales "
            "       set sq_doctos_en_periodo = coalesce(sq_doctos_en_periodo, 0) + 1 "
            "     where id_periodo_mensual = :p "
            "    returning sq_doctos_en_periodo into :n; "
            "  suspend; "
            "end")))
        return 0;
    // Bounded by time, not by tries: on a loaded server one station can lose many draws in a
    // row, and a short pause lets the others finish theirs.
    QElapsedTimer reloj;
    // One clock covers all the tries. It is read only after a draw has failed, so a draw that is
    // itself waiting for a lock is not cut short by it.
    reloj.start();
    for (int intento = 0;; ++intento) {
        rt::Value n = rt::Value::null(rt::Value::Type::Int32);
        // The return value is not used; the SQL code and the returned number decide below. The
        // number starts as null again on each try, so nothing is carried over from a failed one.
        sorteo.selectInto({rt::Value(id_periodo_mensual)}, {&n});
        if (t->sqlCode() == 0 && !n.isNull())
            return long(n.toLongLong());
        // An unknown period updates no row, yet the block still returns one, with a null number
        // and no error; the first test ends the draw there with 0. Errors other than lock
        // conflicts also end it at once, since running the statement again would not cure them.
        if (t->sqlCode() >= 0 || !f_es_conflicto_de_bloqueo(t->status().gdsCode) ||
            reloj.elapsed() > 30000)
            return 0;
        // The first ten failures draw again at once. From the eleventh on there is a pause of 1 to
        // 7 ms, which depends on the transaction's address and the try number so that colliding
        // stations tend to fall out of step. With an address that leaves 3 when divided by 7, try
        // 10 gives (3 + 10) % 7 = 6, so 7 ms.
        if (intento >= 10)
            QThread::msleep(1 + (quintptr(t) + intento) % 7);
    }
}

// Takes two parameters in this order: the text "month/number" and the key of the document to leave
// out. Documents without a number give null on the left side and never match. A null document key
// leaves nobody out, which suits a document that is not stored yet.
QString f_sql_numero_de_asiento_ocupado() {
    // The left side is the unique index's own expression, so the engine reads the index.
    return QStringLiteral("select count(*) from documentos_contables "
                          "where iif(secuencia is null, null, "
                          "          idf_periodo_mensual || '/' || secuencia) = ? "
                          "and id_documento_contable is distinct from ?");
}

// One-off form of the check: it prepares the query for this call only and has the same three
// answers as the overload below.
int f_numero_de_asiento_ocupado(const QString& id_periodo_mensual, long secuencia,
                                const QString& id_documento, rt::Transaction* t) {
    if (!t)
        return -1;
    rt::Statement consulta(*t);
    return f_numero_de_asiento_ocupado(id_periodo_mensual, secuencia, id_documento, consulta);
}

// Builds the key the index holds, so month "M7" and number 42 are looked up as "M7/42". The caller
// has to tell -1 from 0: a failed check does not mean that the number is free.
int f_numero_de_asiento_ocupado(const QString& id_periodo_mensual, long secuencia,
                                const QString& id_documento, rt::Statement& consulta) {
    if (!consulta.isPrepared() && !consulta.prepare(f_sql_numero_de_asiento_ocupado()))
        return -1;
    rt::Value n;
    // A count returns a row even when nothing matches, so a result other than 0 here means failure
    // and not "no such document".
    if (consulta.selectInto(
            {rt::Value(id_periodo_mensual + QLatin1Char('/') + QString::number(secuencia)),
             texto(id_documento)},
            {&n}) != 0)
        return -1;
    return n.toLongLong() > 0 ? 1 : 0;
}

// Both outputs are cleared before anything can fail, so the caller never keeps the values of an
// earlier document. The company is part of the condition: a key that belongs to another company
// gives two empty strings.
void f_periodo_y_tipo_del_documento(const QString& id_empresa, const QString& id_documento,
                                    QString& periodo, QString& tipo) {
    periodo = QStringLiteral("");
    tipo = QStringLiteral("");
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return;
    rt::Value p, d;
    if (t->selectInto(QStringLiteral("select idf_periodo_mensual, idf_documento "
                                     "from documentos_contables "
                                     "where id_documento_contable = ? and idf_empresa = ?"),
                      {texto(id_documento), texto(id_empresa)}, {&p, &d}) == 0) {
        periodo = p.isNull() ? QStringLiteral("") : p.toString().trimmed();
        tipo = d.isNull() ? QStringLiteral("") : d.toString().trimmed();
    }
}

// Collects the entry numbers into one text for the user, with "?" for a document that has no
// number yet, as in "12, ?". The query asks for no particular order. The company is checked on the
// document that applies, not on the one applied to.
QString f_aplicaciones_del_documento(const QString& id_empresa, const QString& id_documento) {
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return QStringLiteral("");
    rt::Value lista;
    t->selectInto(
        QStringLiteral("select list(coalesce(cast(dc.secuencia as varchar(12)), '?'), ', ') "
                       "from aplicaciones a "
                       "join documentos_contables dc "
                       "  on dc.id_documento_contable = a.idf_documento_aplicacion "
                       "where a.idf_documento_aplicado = ? and dc.idf_empresa = ?"),
        {texto(id_documento), texto(id_empresa)}, {&lista});
    // list() over no rows is null, which becomes "" here.
    return lista.isNull() ? QStringLiteral("") : lista.toString();
}

// A company without branches gives 0, so -1 is left to mean that there was no connection or the
// read failed.
int f_numero_de_sucursales(const QString& id_empresa) {
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return -1;
    rt::Value n;
    if (t->selectInto(QStringLiteral("select count(*) from sucursales where idf_empresa = ?"),
                      {texto(id_empresa)}, {&n}) != 0)
        return -1;
    return n.toInt();
}

// The branch is found by its key alone, with no check of the company. This is the reverse of
// f_id_sucursal, which goes from company and code to the key.
QString f_nombre_de_sucursal(const QString& id_sucursal) {
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return QStringLiteral("");
    rt::Value s;
    if (t->selectInto(QStringLiteral("select sucursal from sucursales where id_sucursal = ?"),
                      {texto(id_sucursal)}, {&s}) != 0 ||
        s.isNull())
        return QStringLiteral("");
    return s.toString().trimmed();
}

// Keeps just the letters and digits before searching, so "1.1.01-05" is looked up as "110105". The
// company comes from the global gs_id_empresa, which must already be set to the one the account
// belongs to.
QString f_buscar_cuenta(const QString& cuenta) {
    QString codigo;
    for (const QChar c : cuenta)
        if (c.isLetterOrNumber())
            codigo += c;
    const QString id = f_id_de_cuenta(gs_id_empresa, codigo);
    // An empty result is turned into a null string, so callers can test isNull() and texto() would
    // bind it as NULL.
    return id.isEmpty() ? QString() : id;
}

int f_al_abrir_ventana(rt::Object*, const QString&) {
    return 1;
}

int f_abrir_impresion_de_documento(rt::WindowPtr& variable, const QString& clase,
                                   const QString& id_documento, rt::Window* marco) {
    // The class is looked up by name before opening, so a printout that is not registered gives a
    // message and 0 instead of a failed open.
    if (!rt::ClassRegistry::contains(clase)) {
        f_mensaje(QStringLiteral("Impresión"),
                  QStringLiteral("La impresión del documento todavía no está disponible en "
                                 "esta versión del programa."),
                  0, 0, 1);
        return 0;
    }
    // Whatever the open returns other than 1 becomes -1, which keeps 0 for the class that is not
    // registered.
    return rt::openSheetWithParm(variable, rt::Value(id_documento), clase, marco) == 1 ? 1 : -1;
}

// --- the document header's look-ups ------------------------------------------------------------

namespace {

// Keeps "no value" apart from zero: a null column gives nullopt, a stored 0 gives the number 0.
std::optional<rt::Decimal> decimalDe(const rt::Value& v) {
    if (v.isNull())
        return std::nullopt;
    return v.toDecimal();
}

// importe_fijo + tasa % of the excess over limite_inferior, in the regime's bracket that holds
// the base among those in force on the date (the latest vigente_desde not after it).
std::optional<rt::Decimal> retencionPorTabla(rt::Transaction* t, const QString& regimen,
                                             const QDate& fecha, const rt::Decimal& base) {
    const rt::Decimal cero = rt::Decimal::fromMantissa(0, 2);
    // A missing regime or a base of zero or less withholds nothing. The answer is 0.00 and not
    // nullopt, which the public functions use for a base that was not given.
    if (!t || regimen.trimmed().isEmpty() || base.sign() <= 0)
        return cero;
    rt::Value limite, fijo, tasa;
    // Both limits are inclusive, so a base equal to a shared limit fits two brackets and the
    // descending order picks the upper one. With 0 to 10000 and 10000 upward, a base of 10000.00
    // takes the second. Rounding to cents keeps a base such as 10000.004 from falling between
    // 10000.00 and 10000.01. The inner select fixes one start date, so brackets of an older table
    // are not mixed with newer ones.
    const int rc = t->selectInto(
        QStringLiteral("select first 1 limite_inferior, coalesce(importe_fijo, 0), tasa "
                       "from tablas_retencion_isr "
                       "where regimen_isr = ? and limite_inferior <= ? "
                       "  and (limite_superior is null or limite_superior >= ?) "
                       "  and vigente_desde = (select max(vigente_desde) "
                       "                         from tablas_retencion_isr "
                       "                        where regimen_isr = ? and vigente_desde <= ?) "
                       "order by limite_inferior desc"),
        // The bracket is chosen on the base in cents; the amount uses the exact base.
        {rt::Value(regimen), rt::Value(base.round(2)), rt::Value(base.round(2)),
         rt::Value(regimen), rt::Value(fecha)},
        {&limite, &fijo, &tasa});
    // No bracket for the base, a failed read or a bracket without a rate all give 0.00; in the
    // last case the fixed amount is not applied either.
    if (rc != 0 || tasa.isNull())
        return cero;
    // Example: base 12000, lower limit 10000, fixed amount 500 and rate 7 give an excess of 2000,
    // then 2000 * 7 / 100 = 140, and 640 in all. Each step can come back empty, so the next one
    // runs only on a value, and an empty part ends as 0.00.
    const auto exceso = base.sub(limite.toDecimal());
    const auto cien = rt::Decimal::fromMantissa(100, 0);
    auto parte = exceso ? exceso->mul(tasa.toDecimal()) : std::nullopt;
    if (parte)
        parte = parte->div(cien);
    if (!parte)
        return cero;
    return fijo.toDecimal().add(*parte);
}

// An unregistered NIT, one without a regime and a failed read all give a null string, which
// retencionPorTabla turns into a withholding of zero.
QString regimenDeNit(rt::Transaction* t, const QString& nit) {
    rt::Value r;
    if (!t || t->selectInto(QStringLiteral("select regimen_isr from nits where nit = ?"),
                            {texto(nit)}, {&r}) != 0 ||
        r.isNull())
        return QString();
    return r.toString().trimmed();
}

} // namespace

// Only a stored "S" answers "S". An empty NIT, an unknown one, a null flag and a failed read all
// fall back to "N".
QString f_nit_pequeno_contribuyente(const QString& nit) {
    rt::Transaction* t = f_transaccion_principal();
    rt::Value p;
    if (!t || nit.isEmpty() ||
        t->selectInto(QStringLiteral("select pequeno_contribuyente from nits where nit = ?"),
                      {rt::Value(nit)}, {&p}) != 0 ||
        p.isNull())
        return QStringLiteral("N");
    return p.toString().trimmed() == QLatin1String("S") ? QStringLiteral("S")
                                                        : QStringLiteral("N");
}

// The code is compared as given, within the one company, so the same code in another company is
// not found. The null string for "not found" can be passed to texto() and is then bound as NULL.
QString f_id_sucursal(const QString& id_empresa, const QString& codigo) {
    rt::Transaction* t = f_transaccion_principal();
    rt::Value id;
    if (!t || codigo.isEmpty() ||
        t->selectInto(QStringLiteral("select id_sucursal from sucursales "
                                     "where idf_empresa = ? and sucursal = ?"),
                      {texto(id_empresa), rt::Value(codigo)}, {&id}) != 0 ||
        id.isNull())
        return QString();
    return id.toString().trimmed();
}

// The code is trimmed and put in upper case, so callers can compare it directly however it was
// typed into the company's record.
QString f_pais_de_empresa(const QString& id_empresa) {
    rt::Transaction* t = f_transaccion_principal();
    rt::Value pais;
    if (!t ||
        t->selectInto(QStringLiteral("select pais from empresas where id_empresa = ?"),
                      {texto(id_empresa)}, {&pais}) != 0 ||
        pais.isNull())
        return QString();
    return pais.toString().trimmed().toUpper();
}

QString f_caracteres_raros(const QString& nit) {
    QStringList raros;
    for (qsizetype i = 0; i < nit.size(); ++i) {
        const QChar c = nit[i];
        // A NIT is letters, digits and the few signs people type; anything that does not show
        // (controls, format marks, non-breaking or other special blanks) is suspect.
        const bool visible = c == QLatin1Char(' ') || (c.isPrint() && !c.isSpace() &&
                                                       c.category() != QChar::Other_Format);
        // The code is given in decimal, padded to four digits, and positions count from 1: a tab
        // after seven digits is reported as char(0009) at position 8. The loop goes by UTF-16
        // units, so a character outside the basic plane is reported twice, once for each half.
        if (!visible)
            raros << QStringLiteral("char(%1) en la posición %2")
                         .arg(int(c.unicode()), 4, 10, QLatin1Char('0'))
                         .arg(i + 1);
    }
    return raros.join(QStringLiteral(", "));
}

// False also covers an empty NIT, a missing connection and a failed read, so it does not prove
// that the NIT is absent from the register.
bool f_existe_nit(const QString& nit) {
    rt::Transaction* t = f_transaccion_principal();
    rt::Value n;
    if (!t || nit.isEmpty() ||
        t->selectInto(QStringLiteral("select count(*) from nits where nit = ?"), {rt::Value(nit)},
                      {&n}) != 0)
        return false;
    return n.toLongLong() > 0;
}

QString f_nombre_de_nit(const QString& nit) {
    rt::Transaction* t = f_transaccion_principal();
    rt::Value nombre;
    if (!t || nit.isEmpty() ||
        t->selectInto(QStringLiteral("select nombre from nits where nit = ?"), {rt::Value(nit)},
                      {&nombre}) != 0 ||
        nombre.isNull())
        return QStringLiteral("");
    // Returned as stored, without the trimming that the look-ups of keys and codes apply.
    return nombre.toString();
}

// The rate is kept by year, so the month's key leads to it through the join. A year without a rate
// gives nullopt and a year with rate 0 gives 0; callers must not treat the two alike.
std::optional<rt::Decimal> f_tasa_iva_del_periodo(const QString& id_periodo_mensual) {
    rt::Transaction* t = f_transaccion_principal();
    rt::Value tasa;
    if (!t || t->selectInto(QStringLiteral("select a.tasa_de_iva from periodos_mensuales m "
                                           "join periodos_anuales a "
                                           "  on a.id_periodo_anual = m.idf_periodo_anual "
                                           "where m.id_periodo_mensual = ?"),
                            {texto(id_periodo_mensual)}, {&tasa}) != 0)
        return std::nullopt;
    return decimalDe(tasa);
}

std::optional<rt::Decimal> f_retencion_isr_del_periodo(const QString& id_periodo_mensual,
                                                       const QString& nit,
                                                       const std::optional<rt::Decimal>& base,
                                                       const QDate& fecha) {
    // The base is tested before the connection, so nullopt for a missing base does not depend on
    // the database. From here on, a failed read gives zero.
    if (!base)
        return std::nullopt;
    const rt::Decimal cero = rt::Decimal::fromMantissa(0, 2);
    rt::Transaction* t = f_transaccion_principal();
    rt::Value formato, tasa, mes;
    if (!t || t->selectInto(QStringLiteral("select a.formato_retencion, a.tasa_retencion_isr, m.mes "
                                           "from periodos_mensuales m "
                                           "join periodos_anuales a "
                                           "  on a.id_periodo_anual = m.idf_periodo_anual "
                                           "where m.id_periodo_mensual = ?"),
                            {texto(id_periodo_mensual)}, {&formato, &tasa, &mes}) != 0)
        return cero;
    // A year with no format counts as "FIJO". Trimming and upper case make " fijo " match too;
    // other texts go to the brackets.
    if (formato.isNull() || formato.toString().trimmed().toUpper() == QLatin1String("FIJO")) {
        if (tasa.isNull() || base->sign() <= 0)
            return cero;
        // The rate is a percentage: 1500 at 5 gives 7500 / 100 = 75. If the multiplication or the
        // division yields no value, the result is 0.00.
        auto r = base->mul(tasa.toDecimal());
        if (r)
            r = r->div(rt::Decimal::fromMantissa(100, 0));
        return r ? *r : cero;
    }
    // The NIT's regime is read on this path alone; the fixed rate above ignores the NIT. Without a
    // valid document date, the month's own date chooses the table in force.
    return retencionPorTabla(t, regimenDeNit(t, nit), fecha.isValid() ? fecha : mes.toDate(),
                             *base);
}

// Goes straight to the brackets and does not read the year's format, so its result can differ from
// the period version in a year that uses the fixed rate.
std::optional<rt::Decimal> f_retencion_isr_por_nit(const QString& nit,
                                                   const std::optional<rt::Decimal>& base,
                                                   const QDate& fecha) {
    if (!base)
        return std::nullopt;
    // The transaction may be null here: both helpers test for it, and the result is then 0.00.
    rt::Transaction* t = f_transaccion_principal();
    return retencionPorTabla(t, regimenDeNit(t, nit),
                             fecha.isValid() ? fecha : QDate::currentDate(), *base);
}

// The maximum is taken on numbers and not on text, so 10 beats 9 and "00123" counts as 123. The
// series is bound twice: when it is null the first comparison matches nothing and the second takes
// the documents without series. An empty series that is not null does not reach those documents.
std::optional<long long> f_ultimo_numero_de_documento(const QString& id_documento,
                                                      const QString& serie) {
    rt::Transaction* t = f_transaccion_principal();
    rt::Value n;
    // Only numbers made of digits count; longer ones than a BIGINT holds are left out.
    if (!t || t->selectInto(QStringLiteral("select max(cast(numero as bigint)) "
                                           "from documentos_contables "
                                           "where idf_documento = ? "
                                           "  and (serie = ? or (serie is null "
                                           "       and cast(? as varchar(20)) is null)) "
                                           "  and numero similar to '[0-9]{1,18}'"),
                            {texto(id_documento), texto(serie), texto(serie)}, {&n}) != 0 ||
        n.isNull())
        return std::nullopt;
    return n.toLongLong();
}

void f_sucursal_de_establecimiento(const QString& id_empresa, long establecimiento,
                                   QString& id_sucursal, QString& sucursal) {
    // Both outputs are reset first, so on each early return the key is a null string and the code
    // is "".
    id_sucursal = QString();
    sucursal = QStringLiteral("");
    rt::Transaction* t = f_transaccion_principal();
    rt::Value id, codigo;
    if (!t || t->selectInto(QStringLiteral("select id_sucursal, sucursal from sucursales "
                                           "where idf_empresa = ? and establecimiento = ?"),
                            {texto(id_empresa), rt::Value(qlonglong(establecimiento))},
                            {&id, &codigo}) != 0 ||
        id.isNull())
        return;
    id_sucursal = id.toString().trimmed();
    sucursal = codigo.isNull() ? QStringLiteral("") : codigo.toString().trimmed();
}

// The row is committed when the block ends, so it stays in the register even if the document being
// entered is later rolled back. On failure the reason goes to `error`, which may be null.
bool f_registrar_nit(const QString& nit, const QString& nombre, const QString& pequeno,
                     const QString& regimen_isr, QString* error) {
    rt::Transaction* t = f_transaccion_principal();
    if (!t) {
        if (error)
            *error = QStringLiteral("No hay conexión con la base de datos");
        return false;
    }
    // The values are bound in the order of the block's parameters. The name is sent once and fills
    // both nombre and razon_social; an empty regime is stored as NULL, which regimenDeNit reads
    // back as no regime.
    const int rc = t->execute(
        QStringLiteral("execute block (n varchar(20) = ?, nom varchar(150) = ?, "
                       "                 p char(1) = ?, r varchar(10) = ?) as "
                       "begin "
                       "  in autonomous transaction do "
                       "    insert into nits (nit, nombre, razon_social, pequeno_contribuyente, "
                       "                      regimen_isr) "
                       "    values (:n, :nom, :nom, :p, :r); "
                       "end"),
        {rt::Value(nit), rt::Value(nombre), rt::Value(pequeno),
         regimen_isr.isEmpty() ? rt::Value::null(rt::Value::Type::String)
                               : rt::Value(regimen_isr)});
    if (rc != 0) {
        if (error)
            *error = t->sqlErrText();
        return false;
    }
    return true;
}

// The position is what links a name to its code: index 5 is "Nota de crédito" here and "DTE:NCRE"
// in the other list. A new type must go in at the same place in both. The list is built at the
// first call and the reference stays valid afterwards.
const QStringList& f_nombres_de_tipos_fiscales() {
    static const QStringList n = {QStringLiteral("Factura"),
                                  QStringLiteral("Factura cambiaria"),
                                  QStringLiteral("Factura pequeño contribuyente"),
                                  QStringLiteral("Factura especial"),
                                  QStringLiteral("Factura agropecuaria de pequeño contribuyente"),
                                  QStringLiteral("Nota de crédito"),
                                  QStringLiteral("Nota de débito"),
                                  QStringLiteral("Nota de abono"),
                                  QStringLiteral("Recibo")};
    return n;
}

// These are the stored values, so changing the text of one would leave documents already saved
// with the old code without a matching name.
const QStringList& f_codigos_de_tipos_fiscales() {
    static const QStringList c = {
        QStringLiteral("DTE:FACT"), QStringLiteral("DTE:FCAM"), QStringLiteral("DTE:FPEQ"),
        QStringLiteral("DTE:FESP"), QStringLiteral("DTE:FAPE"), QStringLiteral("DTE:NCRE"),
        QStringLiteral("DTE:NDEB"), QStringLiteral("DTE:NABN"), QStringLiteral("DTE:RECI")};
    return c;
}
