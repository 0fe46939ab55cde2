/*
 * Builds the small accounting database the period tests run on, and gives them helpers to fill it
 * and to check it. SetUp creates the schema, connects the program to it and sets the global user
 * and company; TearDown undoes this in reverse. Years have to be added before documents, because a
 * document refers to a month's key. The checks on stored balances recompute the sums from the
 * journal lines in SQL, so they do not depend on the code that stored them.
 */
#include "tests/periods/periodos_support.h"

#include "companion/core/globals.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "runtime/db/transaction.h"
#include "runtime/sys/registry.h"
#include "tests/support/bases_preparadas.h"
#include "tests/support/conexion_de_prueba.h"

namespace periodos_test {

void Libros::SetUp() {
    // A local static is initialised once per process, so the classes are registered by the first
    // test and not again by later ones.
    static const bool registered = [] {
        companion_ui::register_classes();
        tvqwin01::register_classes();
        return true;
    }();
    (void)registered;
    // The registry is kept in this test's temporary directory, so settings written by one test do
    // not reach the next.
    ASSERT_TRUE(dir.isValid());
    rt::Registry::setStorePath(dir.filePath("registro.ini"));
    gs_usuario = QStringLiteral("admin");
    // The database comes before the connection, which is made against it, and both come before the
    // first sql() call.
    db = std::make_unique<rt::test::TempDatabase>(test_support::esquema());
    ASSERT_TRUE(db->isValid()) << qPrintable(db->error());
    conexion = test_support::conectarPrograma(db);

    // Thirteen periods starting in January; agregarAno places the thirteenth on the last day of
    // December.
    sql("insert into empresas (id_empresa, nombre, nit, formato_cuenta, numero_de_periodos, "
        "mes_inicial_del_ano_fiscal) values ('E1', 'Empresa de prueba', '1234567-8', '#.#', 13, 1)");
    // Codes are stored as their digits, the format's separator left out: "1.5" is stored "15".
    for (const auto& [cuenta, codigo] :
         {std::pair{"A", "11"}, std::pair{"B", "12"}, std::pair{"C", "13"}, std::pair{"E", "15"}})
        sql("insert into cuentas_contables (id_cuenta_contable, idf_empresa, cuenta, "
            "nombre_de_la_cuenta, nivel_de_la_cuenta, uso_de_la_cuenta) values (?, 'E1', ?, ?, 2, 'D')",
            {cuenta, codigo, cuenta});
    sql("insert into documentos (id_documento, idf_empresa, abreviatura, nombre) "
        "values ('T1', 'E1', 'PD', 'Partida de diario')");
    // Set last, once the company's row exists; `empresa` holds the same key, 'E1', that the
    // inserts above write out.
    gs_id_empresa = empresa;
}

void Libros::TearDown() {
    // The order matters: the user-interface teardown first, while windows can still reach the
    // database, then the program's connection, and the database itself last. The globals are
    // cleared so that no later test inherits this user or company.
    rt::test::UiTest::TearDown();
    test_support::desconectarPrograma();
    conexion.reset();
    db.reset();
    rt::Registry::setStorePath(QString());
    gs_usuario.clear();
    gs_id_empresa.clear();
}

rt::Transaction& Libros::tr() {
    return db->transaction();
}

rt::Value Libros::scalar(const QString& text, const QList<rt::Value>& params) {
    rt::Value v;
    // Any status but 0, whether no row or an error, gives an empty Value, so a mistyped query does
    // not fail the test by itself.
    if (tr().selectInto(text, params, {&v}) != 0)
        v = rt::Value();
    // Ends the read, but also stores anything still pending on this transaction. That is why tests
    // call tr().rollback() after running a window and before reading through here.
    tr().commit();
    return v;
}

void Libros::sql(const QString& text, const QList<rt::Value>& params) {
    // A failed ASSERT leaves this function only; the calling test goes on, already marked as
    // failed.
    ASSERT_GE(tr().execute(text, params), 0) << qPrintable(tr().sqlErrText());
    ASSERT_TRUE(tr().commit()) << qPrintable(tr().sqlErrText());
}

// The padding keeps keys in one form: 2024 and 2 give "M2024-02".
QString Libros::mes(int ano, int correlativo) {
    return QStringLiteral("M%1-%2").arg(ano).arg(correlativo, 2, 10, QLatin1Char('0'));
}

void Libros::agregarAno(int ano, int periodos, int cerrados) {
    const QString id = QStringLiteral("Y%1").arg(ano);
    sql("insert into periodos_anuales (id_periodo_anual, idf_empresa, ano, nombre, nombre_corto) "
        "values (?, 'E1', ?, ?, ?)",
        {id, QString::number(ano), QStringLiteral("Año %1").arg(ano), QString::number(ano)});
    for (int m = 1; m <= periodos; ++m) {
        // There is no month 13, so QDate(ano, 13, 1) would be invalid; period 13 is dated 31
        // December and sorts after period 12 by its correlativo. With `cerrados` = 1, month 1 gets
        // "N" and the others "S".
        const QDate fecha = m == 13 ? QDate(ano, 12, 31) : QDate(ano, m, 1);
        sql("insert into periodos_mensuales (id_periodo_mensual, idf_periodo_anual, correlativo, "
            "secuencia, mes, nombre_corto, nombre, periodo_abierto, sq_doctos_en_periodo) "
            "values (?, ?, ?, 1, ?, ?, ?, ?, 0)",
            {mes(ano, m), id, m, fecha, QString::number(m),
             QStringLiteral("Mes %1 de %2").arg(m).arg(ano),
             m <= cerrados ? QStringLiteral("N") : QStringLiteral("S")});
    }
}

void Libros::agregarDocumento(const QString& periodo,
                              const QList<QPair<QString, QString>>& lineas) {
    // The counter runs over the whole test, not per month, and serves as key, sequence and number:
    // the first document is "D00001" with sequence 1, whatever its month. The month's own counter
    // is not updated by these statements.
    const QString doc = QStringLiteral("D%1").arg(++documentos, 5, 10, QLatin1Char('0'));
    // Books as they stood before their month was closed: a closed month takes no document, so
    // it is opened for the load and closed again.
    const bool cerrado = estado(periodo) == QLatin1String("N");
    if (cerrado)
        sql("update periodos_mensuales set periodo_abierto = 'S' where id_periodo_mensual = ?",
            {periodo});
    sql("insert into documentos_contables (id_documento_contable, idf_documento, "
        "idf_periodo_mensual, secuencia, numero) values (?, 'T1', ?, ?, ?)",
        {doc, periodo, documentos, QString::number(documentos)});
    int n = 0;
    for (const auto& [cuenta, monto] : lineas) {
        // The amount must be a readable number, since the parse result is used unchecked. The sign
        // picks the column: "5.00" goes to debe, and "-5.00" goes to haber as 5.00. Zero counts as
        // a debit.
        const rt::Decimal d = *rt::Decimal::parse(monto);
        const bool debe = d.sign() >= 0;
        sql("insert into detalles_de_diario (id_detalle_de_diario, idf_documento_contable, "
            "idf_cuenta_contable, debe, haber) values (?, ?, ?, ?, ?)",
            {doc + QStringLiteral("-%1").arg(++n), doc, cuenta,
             debe ? rt::Value(d) : rt::Value(rt::Decimal()),
             debe ? rt::Value(rt::Decimal()) : rt::Value(-d)});
    }
    if (cerrado)
        sql("update periodos_mensuales set periodo_abierto = 'N' where id_periodo_mensual = ?",
            {periodo});
}

namespace {
// Months up to and including the outer one, in the list's order (year, then period number).
const char* kHastaElMes =
    "(pa2.ano < pa.ano or (pa2.ano = pa.ano and pm2.correlativo <= pm.correlativo))";
} // namespace

// Returns 0 when the stored balances agree with the lines. `lineas` is correlated with the outer
// aliases pm and pa, so for February 2024 it takes in all of 2023 plus January and February 2024.
// Both queries must therefore keep those alias names.
long long Libros::saldosIncorrectos() {
    const QString lineas = QStringLiteral(
        "from detalles_de_diario dd "
        "join documentos_contables dc on dc.id_documento_contable = dd.idf_documento_contable "
        "join periodos_mensuales pm2 on pm2.id_periodo_mensual = dc.idf_periodo_mensual "
        "join periodos_anuales pa2 on pa2.id_periodo_anual = pm2.idf_periodo_anual "
        "where pa2.idf_empresa = pa.idf_empresa and ") + kHastaElMes;
    // First part: rows whose balance is wrong. The coalesce makes an account without lines compare
    // with 0 instead of null, which would hide a wrong row.
    const long long distintos =
        scalar("select count(*) from saldos_mensuales s "
               "join periodos_mensuales pm on pm.id_periodo_mensual = s.idf_periodo_mensual "
               "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
               "where pa.idf_empresa = ? and s.saldo <> (select coalesce(sum(dd.cantidad), 0) " +
                   lineas + " and dd.idf_cuenta_contable = s.idf_cuenta_contable)",
               {empresa})
            .toLongLong();
    // Second part: rows that should exist. It asks for a line, not for a nonzero sum, so an
    // account that nets to zero still needs its row. With January closed, one document on A and B
    // and nothing stored, this gives 2; C and E have no lines and do not count.
    const long long faltantes =
        scalar("select count(*) from periodos_mensuales pm "
               "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
               "join cuentas_contables c on c.idf_empresa = pa.idf_empresa "
               "where pa.idf_empresa = ? and pm.periodo_abierto = 'N' "
               "and exists (select 1 " +
                   lineas +
                   " and dd.idf_cuenta_contable = c.id_cuenta_contable) "
                   "and not exists (select 1 from saldos_mensuales s "
                   "  where s.idf_periodo_mensual = pm.id_periodo_mensual "
                   "  and s.idf_cuenta_contable = c.id_cuenta_contable)",
               {empresa})
            .toLongLong();
    return distintos + faltantes;
}

long long Libros::saldosEnMesesAbiertos() {
    // "is distinct from" also counts months whose state is null, which a plain <> would drop.
    return scalar("select count(*) from saldos_mensuales s "
                  "join periodos_mensuales pm on pm.id_periodo_mensual = s.idf_periodo_mensual "
                  "where pm.periodo_abierto is distinct from 'N'")
        .toLongLong();
}

long long Libros::filasDeSaldo(const QString& periodo) {
    return scalar("select count(*) from saldos_mensuales where idf_periodo_mensual = ?", {periodo})
        .toLongLong();
}

QString Libros::estado(const QString& periodo) {
    // "N" means closed and "S" open; an unknown key gives what an empty Value converts to.
    return scalar("select periodo_abierto from periodos_mensuales where id_periodo_mensual = ?",
                  {periodo})
        .toString();
}

} // namespace periodos_test
