// Speed of the receivable, payable and bank reports on the first company of the large books,
// 2024 (about 16k invoices, 8k receipts, 500 customers, openings from 2023). The generated books
// give documents no currency and receipts no bank: the setup gives every document of the
// company a currency (one invoice in ten in dollars, its receipt with it) and opens a bank
// account on the ledger account the receipts and payments move, in this binary's private copy.
// Goals: the ledger of every customer <= 1.5 s and its double click to the counterpart's
// statement <= 0.3 s; the busiest customer's statements and documents <= 0.3 s each; every
// customer's statement and the ages <= 2 s; the bank statement of 2024 <= 1 s and its opening
// balance <= 50 ms. Each result is checked against a sum over the documents and applications,
// or over the bank account's journal lines.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>

#include <QDate>
#include <QRegularExpression>

#include "bench/reports/comun.h"
#include "companion/core/globals.h"
#include "reports/definidos/definicion_de_reporte.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/core/decimal.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/test/drivers.h"
#include "runtime/ui/message.h"
#include "runtime/ui/window.h"

namespace {

// The last goal carries true and its figure is filed in milliseconds, as seconds times 1000; the
// others carry false and are in seconds. As the names are the keys of the figures, a changed text
// must be changed at its benchmark too.
[[maybe_unused]] const int kMetas =
    registrarMetas({{"cxx: ledger of every customer 2024", 1.5, false},
                    {"cxx: ledger statement alone", 1.5, false},
                    {"cxx: double click to the statement", 0.3, false},
                    {"cxx: statement by periods, busiest customer", 0.3, false},
                    {"cxx: statement in one currency, busiest customer", 0.3, false},
                    {"cxx: two-column statement, busiest customer", 0.3, false},
                    {"cxx: older two-column statement, busiest customer", 0.3, false},
                    {"cxx: statement with ISR, busiest customer", 0.3, false},
                    {"cxx: documents by dates, busiest customer", 0.3, false},
                    {"cxx: documents by periods, busiest customer", 0.3, false},
                    {"cxx: every customer's statement 2024", 2, false},
                    {"cxx: every customer's statement alone", 2, false},
                    {"cxx: balances by age 2024", 2, false},
                    {"cxx: bank statement 2024", 1, false},
                    {"cxx: bank opening balance", 50, true}});

// These three stay empty until preparar has succeeded, so a benchmark that uses them must call it
// first.
QString g_cliente;  // the customer with the most movements in 2024
QString g_banco;    // the bank account seeded on the receipts' ledger account
QString g_contable; // its ledger account

// Doesn't commit, and must not: preparar sets a context variable through it that lives only as
// long as the transaction, and the updates after it need to run in that same transaction.
rt::Value escalar(const QString& sql, const QList<rt::Value>& args) {
    rt::Value v;
    g_t->selectInto(sql, args, {&v});
    return v;
}

// SQL's sum over no rows is null and not zero, so a customer without payments would otherwise
// bring a null into the arithmetic.
rt::Decimal dec(const rt::Value& v) {
    return v.isNull() ? rt::Decimal() : v.toDecimal();
}

// A negative result from execute means failure; the database's message goes to stderr and the
// caller decides whether to go on. Nothing is committed here, so several calls can form one
// transaction.
bool ejecutar(const QString& sql, const QList<rt::Value>& args) {
    rt::Statement st(*g_t, sql);
    if (st.execute(args) < 0) {
        std::fprintf(stderr, "%s\n", qPrintable(g_t->sqlErrText()));
        return false;
    }
    return true;
}

// Once per run: currencies, the bank account, and the busiest customer.
bool preparar() {
    // 0 means not tried yet, 1 seeded, -1 failed. Every benchmark that needs the seed calls this,
    // and only the first call does the work.
    static int hecho = 0;
    if (hecho)
        return hecho > 0;
    // Marked as failed before the work starts, so any early return below leaves -1 behind and
    // later benchmarks are skipped instead of repeating half a seed.
    hecho = -1;
    const auto t0 = std::chrono::steady_clock::now();
    // Used by the updates below, which share one transaction. Only documents without a currency
    // get one: number 120 becomes USD and 121 GTQ. The second update must follow the first,
    // because it copies the currency of the paid document onto the receipt, over the one the
    // receipt got from its own number.
    const rt::Value e(gs_id_empresa);
    // The whole company's books are rewritten, closed months included.
    escalar(QStringLiteral("select rdb$set_context('USER_TRANSACTION', 'TVQ_EMPRESA_ENTERA', ?) "
                           "from rdb$database"),
            {e});
    // An invoice in ten in dollars (by its number), a receipt in the currency of what it pays.
    if (!ejecutar(QStringLiteral("update documentos_contables set idf_moneda = "
                                 "iif(mod(cast(numero as bigint), 10) = 0, 'USD', 'GTQ') "
                                 "where idf_empresa = ? and idf_moneda is null"),
                  {e}) ||
        !ejecutar(QStringLiteral("update documentos_contables m set idf_moneda = (select "
                                 "b.idf_moneda from aplicaciones a join documentos_contables b on "
                                 "b.id_documento_contable = a.idf_documento_aplicado where "
                                 "a.idf_documento_aplicacion = m.id_documento_contable rows 1) "
                                 "where m.idf_empresa = ? and exists (select 1 from aplicaciones "
                                 "a where a.idf_documento_aplicacion = m.id_documento_contable)"),
                  {e}))
        return false;
    // The ledger account the receipts are debited to is the bank's.
    g_contable = escalar(QStringLiteral("select first 1 d.idf_cuenta_contable from "
                                        "documentos_contables dc join documentos t on "
                                        "t.id_documento = dc.idf_documento join detalles_de_diario "
                                        "d on d.idf_documento_contable = dc.id_documento_contable "
                                        "where dc.idf_empresa = ? and t.base_cxx = 'CA' and "
                                        "d.debe > 0"),
                         {e})
                     .toString()
                     .trimmed();
    // A fixed key, with which the statement below updates the row if it exists, so seeding the
    // same database again doesn't add a second account.
    g_banco = QStringLiteral("BENCHCXX01");
    // Needs g_contable from the query above. The opening balance of 1000.00 is repeated in the
    // bank benchmark's independent sum, so both must change together.
    if (!ejecutar(QStringLiteral("update or insert into cuentas_bancarias (id_cuentabancaria, "
                                 "idf_empresa, cuentabancaria, nombre, banco, idf_moneda, "
                                 "idf_cuenta_contable, saldo_inicial, fecha_saldo_inicial) values "
                                 "(?, ?, '012-0045873-6', 'Cuenta monetaria', 'Banco', 'GTQ', ?, "
                                 "1000.00, '2023-01-01') matching (id_cuentabancaria)"),
                  {rt::Value(g_banco), e, rt::Value(g_contable)}))
        return false;
    // Must come before the pass over the documents: the former versions can't be cleared while the
    // transaction that replaced them is still open. It also ends the context variable's life.
    if (!g_t->commit())
        return false;
    // The rewrite left every document's former version behind, for whichever statement next
    // visits it to clear: one pass over the documents now, so no timed report pays for it.
    escalar(QStringLiteral("select count(*) from documentos_contables"), {});
    g_t->commit();
    // Movements are counted, not amounts, and ties go to the lowest NIT, so the same data gives
    // the same customer on each run.
    g_cliente = escalar(QStringLiteral("select first 1 nit from v_movimientos_cxx where "
                                       "idf_empresa = ? and lado = 'C' and cxx = '1' and fecha "
                                       "between '2024-01-01' and '2024-12-31' group by nit order "
                                       "by count(*) desc, nit"),
                        {e})
                    .toString()
                    .trimmed();
    g_t->commit();
    std::printf("cxx: busiest customer %s, bank account on %s, seeded in %.1f s\n",
                qPrintable(g_cliente), qPrintable(g_contable), segundos(t0));
    std::fflush(stdout);
    // Set only now, with the seed committed and all three globals filled, so a true result means
    // the benchmarks can use them.
    hecho = 1;
    return true;
}

// What the customers of ledger 1 owe before a date (all of them, or one NIT, in one currency
// when given), from the base documents and the applications themselves, not through the view
// the reports read.
rt::Decimal debidoAntes(const QDate& antes, const QString& nit = QString(),
                        const QString& moneda = QString()) {
    // An empty argument becomes a typed null, which switches its condition off. Each value is
    // bound twice, once for the null test and once for the comparison; the cast gives the first
    // mark a type, which a bare null test wouldn't supply.
    const rt::Value n = nit.isEmpty() ? rt::Value::null(rt::Value::Type::String) : rt::Value(nit);
    const rt::Value m =
        moneda.isEmpty() ? rt::Value::null(rt::Value::Type::String) : rt::Value(moneda);
    const rt::Value e(gs_id_empresa), f(antes);
    // The date is exclusive, so the debt at the close of 2024 is asked for with 1 January 2025.
    // Only base documents of class 'CB' in state '1' count as charges.
    const rt::Value cargos = escalar(
        QStringLiteral("select sum(dc.valor) from documentos_contables dc join documentos t on "
                       "t.id_documento = dc.idf_documento where dc.idf_empresa = ? and "
                       "t.base_cxx = 'CB' and dc.estado_del_documento = '1' and dc.fecha < ? "
                       "and (cast(? as varchar(30)) is null or dc.nit_cxx = ?) and "
                       "(cast(? as varchar(3)) is null or dc.idf_moneda = ?)"),
        {e, f, n, n, m, m});
    // An application counts from the date of the paying document, while customer and currency come
    // from the document paid. With an invoice of 1000 in December 2024, 400 paid that month and
    // 600 in January 2025, the debt before 1 January 2025 is 1000 - 400 = 600.
    const rt::Value abonos = escalar(
        QStringLiteral("select sum(a.cantidad_aplicacion) from aplicaciones a join "
                       "documentos_contables b on b.id_documento_contable = "
                       "a.idf_documento_aplicado join documentos t on t.id_documento = "
                       "b.idf_documento join documentos_contables m on m.id_documento_contable "
                       "= a.idf_documento_aplicacion where b.idf_empresa = ? and a.cxx = '1' and "
                       "t.base_cxx = 'CB' and m.estado_del_documento = '1' and m.fecha < ? and "
                       "(cast(? as varchar(30)) is null or b.nit_cxx = ?) and (cast(? as "
                       "varchar(3)) is null or b.idf_moneda = ?)"),
        {e, f, n, n, m, m});
    // Either sum may be null, hence dec on both. Without a currency argument, dollars and
    // quetzales are added as plain numbers; that serves for comparing with a report's column
    // summed the same way, not as an amount of money.
    return *dec(cargos).sub(dec(abonos));
}

// Goes through dec, so a null cell adds nothing to the total.
rt::Decimal suma(rt::DataWindow* dw, const char* columna) {
    rt::Decimal s;
    for (long r = 1; r <= dw->rowCount(); ++r)
        s = *s.add(dec(dw->store().getItem(r, QString::fromLatin1(columna))));
    return s;
}

// A report of the kind "C" from its form.
wr_reporte_definido* medirC(const std::string& nombre, const QString& clase,
                            const std::map<QString, rt::Value>& valores) {
    // The kind travels in the global message object and not as an argument, so it has to be set
    // before each opening; that is why these reports go through here and not straight to medir.
    rt::message().stringParm = QStringLiteral("C");
    wr_reporte_definido* w = medir(nombre, clase, valores);
    // Both entries are filled by the call above under the same name, so they can be printed only
    // after it.
    std::printf("cxx %s: %.3f s; %s\n", nombre.c_str(), g_figuras[nombre],
                qPrintable(g_lecturas[nombre]));
    std::fflush(stdout);
    return w;
}

// The comparison is exact, without tolerance, as both sides are decimals. A difference is flagged
// in the output but doesn't stop the run, so the remaining checks still report.
void comprobar(const char* que, const rt::Decimal& obtenido, const rt::Decimal& esperado) {
    std::printf("cxx check %s: %s, independent %s%s\n", que, qPrintable(dinero(obtenido)),
                qPrintable(dinero(esperado)), obtenido == esperado ? "" : "  ** DIFFERS **");
    std::fflush(stdout);
}

// Where a figure's time goes: the same rows fetched by a bare statement.
void soloLaConsulta(const char* nombre, const QString& sql, const QList<rt::Value>& args) {
    rt::Statement st(*g_t, sql);
    std::vector<rt::Value> fila;
    const auto t0 = std::chrono::steady_clock::now();
    st.open(args);
    // The rows are dropped on purpose: the figure is the cost of producing and fetching them,
    // without a DataWindow to store or lay them out.
    while (st.fetch(fila) == 0) {
    }
    st.close();
    g_figuras[nombre] = segundos(t0);
    g_t->commit();
}

// Both periods are included, January to December, for the reports whose form asks for periods and
// not dates.
std::map<QString, rt::Value> periodos2024() {
    return {{QStringLiteral("periodo_inicio"), rt::Value(periodo(2024, 1))},
            {QStringLiteral("periodo_final"), rt::Value(periodo(2024, 12))}};
}

std::map<QString, rt::Value> fechas2024(const QString& nit) {
    std::map<QString, rt::Value> v{{QStringLiteral("fecha_inicio"), rt::Value(QDate(2024, 1, 1))},
                                   {QStringLiteral("fecha_final"), rt::Value(QDate(2024, 12, 31))}};
    // The test is for a null string, not an empty one: QString() leaves the key out of the form
    // altogether, while an empty but non-null string would still be entered.
    if (!nit.isNull())
        v[QStringLiteral("nit")] = rt::Value(nit);
    return v;
}

// Checks the ledger as a whole, then follows one of its rows to the customer's statement and
// compares the two, and finally times the ledger's procedure alone. The ledger window stays open
// throughout the double click, since the drilldown starts from its current row.
void BM_CxxAuxiliar(benchmark::State& state) {
    if (!preparar()) {
        // Leaves before the loop, so without the seed no figure is filed and the library reports
        // the benchmark as an error.
        state.SkipWithError("no seed");
        return;
    }
    for (auto _ : state) {
        auto valores = periodos2024();
        valores[QStringLiteral("ceros")] = rt::Value(QStringLiteral("S"));
        // Ledger 1, the same one debidoAntes counts; another value here would make every check
        // below differ.
        valores[QStringLiteral("cxx")] = rt::Value(1);
        wr_reporte_definido* w = medirC("cxx: ledger of every customer 2024",
                                        QStringLiteral("wr_auxiliar_cxx"), valores);
        // The closing of 2024 is what was owed before 1 January 2025, because debidoAntes leaves
        // its date out.
        comprobar("ledger Σ closing", suma(w->dw_1, "saldo"), debidoAntes(QDate(2025, 1, 1)));
        // With the same exclusive date, the opening of 2024 is what was owed before 1 January
        // 2024.
        comprobar("ledger Σ opening", suma(w->dw_1, "saldo_anterior"),
                  debidoAntes(QDate(2024, 1, 1)));
        // The ledger is searched by customer and currency together, since a customer with invoices
        // in both currencies can't be told by NIT alone. The loop ends at the first match, because
        // fila is then no longer 0.
        long fila = 0;
        for (long r = 1; r <= w->dw_1->rowCount() && !fila; ++r)
            if (w->dw_1->getItem(r, QStringLiteral("nit")).toString().trimmed() == g_cliente &&
                w->dw_1->getItem(r, QStringLiteral("idf_moneda")).toString().trimmed() ==
                    QLatin1String("GTQ"))
                fila = r;
        const rt::Decimal cierre = dec(w->dw_1->getItem(fila, QStringLiteral("saldo")));
        // The double click: the statement opens without its form and shows its first page.
        const auto t0 = std::chrono::steady_clock::now();
        // The drilldown takes no row argument, so the current row must be set first. What it posts
        // is run by processPosted, still inside the time measured.
        w->dw_1->setRow(fila);
        w->wf_drilldown();
        rt::test::processPosted();
        wr_reporte_definido* estado = nullptr;
        // The drilldown doesn't hand back the window it opens, so it is looked for by class name
        // among the open ones.
        for (rt::Window* v : rt::openWindows())
            if (v->className() == QLatin1String("wr_edc_cxx_periodo"))
                estado = dynamic_cast<wr_reporte_definido*>(v);
        // The page count is asked for before the clock is read, so that paging the statement falls
        // within the figure.
        if (estado)
            estado->dw_1->pageCount();
        g_figuras["cxx: double click to the statement"] = segundos(t0);
        if (estado) {
            // Each GTQ row overwrites the one before, so the last one remains: balances of 500,
            // 300 and 700 leave 700, the closing to be compared with the ledger row.
            rt::Decimal gtq;
            for (long r = 1; r <= estado->dw_1->rowCount(); ++r)
                if (estado->dw_1->getItem(r, QStringLiteral("monedas_id")).toString().trimmed() ==
                    QLatin1String("GTQ"))
                    gtq = dec(estado->dw_1->getItem(r, QStringLiteral("saldo")));
            comprobar("drilled statement GTQ closing", gtq, cierre);
            rt::close(estado);
        }
        rt::close(w);
        // The arguments repeat the form's choices, ledger 1, kind 'C', the twelve periods and 'S'
        // for ceros, so that the bare run does the same work as the report.
        soloLaConsulta(
            "cxx: ledger statement alone",
            QStringLiteral("select * from sp_auxiliar_cxx(?, 1, 'C', ?, ?, 'S')"),
            {rt::Value(gs_id_empresa), rt::Value(periodo(2024, 1)), rt::Value(periodo(2024, 12))});
    }
}

// One customer's reports in turn, each window closed before the next opens. w and valores are
// reused, so every report must rebuild its form values in full or it would inherit the previous
// one's.
void BM_CxxUnCliente(benchmark::State& state) {
    if (!preparar()) {
        state.SkipWithError("no seed");
        return;
    }
    // The day after the year's end, as debidoAntes excludes its date.
    const QDate fin(2025, 1, 1);
    for (auto _ : state) {
        auto valores = periodos2024();
        valores[QStringLiteral("nit")] = rt::Value(g_cliente);
        valores[QStringLiteral("cxx")] = rt::Value(1);
        wr_reporte_definido* w = medirC("cxx: statement by periods, busiest customer",
                                        QStringLiteral("wr_edc_cxx_periodo"), valores);
        // Opening plus charges less payments, summed over the rows, must be the closing debt: 200
        // + 1000 - 400 = 800.
        comprobar("statement by periods Σ",
                  *suma(w->dw_1, "saldo_anterior")
                       .add(suma(w->dw_1, "cargos"))
                       ->sub(suma(w->dw_1, "abonos")),
                  debidoAntes(fin, g_cliente));
        rt::close(w);

        // Replaces the whole map, so the periods and the ledger number of the report before are
        // gone.
        valores = fechas2024(g_cliente);
        valores[QStringLiteral("moneda")] = rt::Value(QStringLiteral("USD"));
        w = medirC("cxx: statement in one currency, busiest customer",
                   QStringLiteral("wr_edc_cxx_v2_1moneda"), valores);
        // The balance runs from row to row, so the last row holds the closing; it is compared with
        // the debt in dollars alone.
        comprobar("one currency closing",
                  dec(w->dw_1->getItem(w->dw_1->rowCount(), QStringLiteral("saldo"))),
                  debidoAntes(fin, g_cliente, QStringLiteral("USD")));
        rt::close(w);

        valores = fechas2024(g_cliente);
        valores[QStringLiteral("cxx")] = rt::Value(1);
        w = medirC("cxx: two-column statement, busiest customer",
                   QStringLiteral("wr_edc_cxx_v2_2columnasv2"), valores);
        // There is no opening column to add, yet the comparison is with the whole debt, earlier
        // years included. The two agree only if the opening balance is itself among the rows'
        // charges and payments.
        comprobar("two-column Σ", *suma(w->dw_1, "cargos").sub(suma(w->dw_1, "abonos")),
                  debidoAntes(fin, g_cliente));
        rt::close(w);

        // Timed only; no total of this one is checked.
        w = medirC("cxx: older two-column statement, busiest customer",
                   QStringLiteral("wr_edc_cxx_v2_2columnas"), fechas2024(g_cliente));
        rt::close(w);

        w = medirC("cxx: statement with ISR, busiest customer",
                   QStringLiteral("wr_estado_de_cuenta_de_cliente"), fechas2024(g_cliente));
        comprobar("ISR statement closing",
                  dec(w->dw_1->getItem(w->dw_1->rowCount(), QStringLiteral("saldo"))),
                  debidoAntes(fin, g_cliente));
        rt::close(w);

        w = medirC("cxx: documents by dates, busiest customer",
                   QStringLiteral("wr_documentos_un_proveedor"), fechas2024(g_cliente));
        const rt::Decimal porFechas = suma(w->dw_1, "valor");
        // The NIT is bound three times, once for each column that may hold it. The conditions are
        // joined by or in a single select, so a document that matches in two columns is still
        // added once.
        const rt::Value independiente = escalar(
            QStringLiteral("select sum(valor) from documentos_contables where idf_empresa = ? "
                           "and fecha between '2024-01-01' and '2024-12-31' and (nit = ? or "
                           "nit_cxx = ? or nit2_cxx = ?)"),
            {rt::Value(gs_id_empresa), rt::Value(g_cliente), rt::Value(g_cliente),
             rt::Value(g_cliente)});
        comprobar("documents by dates Σ", porFechas, dec(independiente));
        rt::close(w);

        valores = periodos2024();
        valores[QStringLiteral("nit")] = rt::Value(g_cliente);
        w = medirC("cxx: documents by periods, busiest customer",
                   QStringLiteral("wr_documentos_un_proveedor_periodo"), valores);
        // Periods 1 to 12 stand for the same year as the dates above, so the sum already fetched
        // serves again.
        comprobar("documents by periods Σ", suma(w->dw_1, "valor"), dec(independiente));
        rt::close(w);
    }
}

// The same checks without a customer: the totals are held against the debt of all customers
// together, so errors of opposite sign in two customers would cancel out here; the benchmark of a
// single customer is the finer test.
void BM_CxxTodos(benchmark::State& state) {
    if (!preparar()) {
        state.SkipWithError("no seed");
        return;
    }
    for (auto _ : state) {
        wr_reporte_definido* w = medirC("cxx: every customer's statement 2024",
                                        QStringLiteral("wr_edc_cxx_todos"), fechas2024(QString()));
        comprobar("every statement Σ", *suma(w->dw_1, "cargos").sub(suma(w->dw_1, "abonos")),
                  debidoAntes(QDate(2025, 1, 1)));
        rt::close(w);
        // The statement's order by is kept, so the time of sorting all the rows by name and NIT is
        // in the figure.
        soloLaConsulta("cxx: every customer's statement alone",
                       QStringLiteral("select * from sp_estado_cxx_fechas(?, '', 'C', ?, ?, null, "
                                      "null) order by razon_social, nit_cxx"),
                       {rt::Value(gs_id_empresa), rt::Value(QDate(2024, 1, 1)),
                        rt::Value(QDate(2024, 12, 31))});
        w = medirC("cxx: balances by age 2024", QStringLiteral("wr_auxiliar_cxx_det_fecha_venc"),
                   periodos2024());
        comprobar("ages Σ", suma(w->dw_1, "saldo"), debidoAntes(QDate(2025, 1, 1)));
        // Compares the report with itself: the four age columns must add up to the balance, for
        // instance 100 + 50 + 0 + 25 = 175. A document that fell in no bucket, or in two, would
        // show here even if the balance were right.
        comprobar("ages Σ buckets",
                  *suma(w->dw_1, "a_30")
                       .add(suma(w->dw_1, "a_60"))
                       ->add(suma(w->dw_1, "a_90"))
                       ->add(suma(w->dw_1, "mas_de_90")),
                  suma(w->dw_1, "saldo"));
        rt::close(w);
    }
}

void BM_CxxBanco(benchmark::State& state) {
    if (!preparar()) {
        state.SkipWithError("no seed");
        return;
    }
    // The expected balance at the close of a day, that day included, unlike debidoAntes. It adds
    // the seeded opening balance to the account's lines: lines of 250.00 give 1250.00.
    auto lineasHasta = [](const QDate& hasta) {
        const rt::Value v = escalar(
            QStringLiteral("select sum(d.cantidad) from detalles_de_diario d join "
                           "documentos_contables dc on dc.id_documento_contable = "
                           "d.idf_documento_contable where dc.idf_empresa = ? and "
                           "d.idf_cuenta_contable = ? and dc.estado_del_documento = '1' and "
                           "dc.fecha <= ?"),
            {rt::Value(gs_id_empresa), rt::Value(g_contable), rt::Value(hasta)});
        return *dec(v).add(rt::Decimal::parse(QStringLiteral("1000.00")).value_or(rt::Decimal()));
    };
    for (auto _ : state) {
        auto valores = fechas2024(QString());
        valores[QStringLiteral("cuentabancaria")] = rt::Value(g_banco);
        // Calls medir directly, without the kind "C", since this report is about a bank account
        // and not a customer or supplier.
        wr_reporte_definido* w =
            medir("cxx: bank statement 2024", QStringLiteral("wr_estado_de_cuenta_bancos_portrait"),
                  valores);
        comprobar("bank closing",
                  dec(w->dw_1->getItem(w->dw_1->rowCount(), QStringLiteral("saldo"))),
                  lineasHasta(QDate(2024, 12, 31)));
        rt::close(w);
        rt::Value saldo;
        const auto antes = lecturas();
        const auto t0 = std::chrono::steady_clock::now();
        // Asked for 31 December 2023, as the balance with which 2024 opens is the one at the close
        // of the day before.
        g_t->selectInto(QStringLiteral("select f_saldo_cuenta_bancaria(?, ?) from rdb$database"),
                        {rt::Value(g_banco), rt::Value(QDate(2023, 12, 31))}, {&saldo});
        // Stored in milliseconds to fit its goal of 50: 0.012 s is filed as 12.
        g_figuras["cxx: bank opening balance"] = segundos(t0) * 1000;
        const auto despues = lecturas();
        // The pair's first counter is journal lines and its second movement rows; the differences
        // show whether the balance came from reading few rows or the whole history.
        g_lecturas["cxx: bank opening balance"] =
            QStringLiteral("%1 journal lines, %2 movement rows read")
                .arg(despues.first - antes.first)
                .arg(despues.second - antes.second);
        comprobar("bank opening", dec(saldo), lineasHasta(QDate(2023, 12, 31)));
        g_t->commit();
    }
}

// The plans of the statements the procedures run on the hot paths, prepared alone.
void BM_CxxPlanes(benchmark::State& state) {
    // The texts are written out again here, so a change in the procedures' own statements doesn't
    // reach them and has to be copied by hand.
    const char* consultas[] = {
        "select sum(cargo - abono) from v_movimientos_cxx where idf_empresa = ? and nit = ? "
        "and lado = 'C' and cxx = '1' and fecha < ?",
        "select nit, idf_moneda, sum(cargo) from v_movimientos_cxx m where m.idf_empresa = ? "
        "and m.lado = 'C' and m.cxx = '1' and m.numero_de_periodo <= ? group by nit, idf_moneda",
        "select m.idf_documento_movimiento from v_movimientos_cxx m where m.idf_empresa = ? and "
        "m.nit = ? and m.lado = 'C' and m.fecha between ? and ? order by m.fecha",
        "select sum(d.cantidad) from documentos_contables dc join detalles_de_diario d on "
        "d.idf_documento_contable = dc.id_documento_contable where dc.idf_empresa = ? and "
        "d.idf_cuenta_contable = ? and dc.estado_del_documento = '1' and dc.fecha <= ?",
        // The company's base documents, each with what was applied to it.
        "select b.id_documento_contable, (select sum(a.cantidad_aplicacion) from aplicaciones a "
        "join documentos_contables m on m.id_documento_contable = a.idf_documento_aplicacion "
        "where a.idf_documento_aplicado = b.id_documento_contable and a.cxx = '1' and "
        "m.estado_del_documento = '1' and m.fecha <= ?) from documentos t join "
        "documentos_contables b on b.idf_documento = t.id_documento where t.idf_empresa = ? and "
        "t.base_cxx = 'CB' and b.idf_empresa = ?",
        // One counterpart's documents by its NIT on the document or as list 1's or 2's.
        "select d.id_documento_contable from documentos_contables d where d.idf_empresa = ? and "
        "d.nit = ? union all select d.id_documento_contable from documentos_contables d where "
        "d.idf_empresa = ? and d.nit_cxx = ? and d.nit is distinct from ? union all select "
        "d.id_documento_contable from documentos_contables d where d.idf_empresa = ? and "
        "d.nit2_cxx = ? and d.nit is distinct from ? and d.nit_cxx is distinct from ?",
    };
    // Doesn't call preparar, as no seeded value is bound: the statements are only prepared, never
    // opened.
    for (auto _ : state) {
        for (const char* c : consultas) {
            rt::Statement st(*g_t);
            st.prepare(QString::fromLatin1(c));
            // If a statement doesn't prepare, for example after a column is renamed, the
            // database's message is printed in place of the plan and the loop goes on to the next.
            std::printf("cxx plan: %s\n  %s\n", c,
                        st.isPrepared() ? qPrintable(st.plan().simplified())
                                        : qPrintable(g_t->sqlErrText()));
        }
        g_t->commit();
    }
}

} // namespace

// Whichever seeded benchmark runs first pays for preparar, but before its loop starts, so the
// seeding isn't in its time.
BENCHMARK(BM_CxxAuxiliar)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CxxUnCliente)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CxxTodos)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CxxBanco)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CxxPlanes)->Iterations(1)->Unit(benchmark::kMillisecond);
