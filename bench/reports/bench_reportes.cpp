// Speed of the big reports where users wait, on the first company of the shared large books
// (about 250k journal lines in a file of about 1M, 2023 and January-June 2024 closed with their
// month-end balances), every figure from Accept to the first page laid out. Goals: trial
// balance of 2024 at the deepest level <= 0.17 s (10x faster than `ledger bal` on the same
// lines, timed beside it when ledger is installed), of 2023 (all closed) <= 0.05 s, closing
// balances <= 42 ms, one month <= 0.1 s, the year on a company of about 1M lines alone
// <= 0.28 s; ledger July-December first page <= 0.3 s and last page <= 1 s; journal of the
// fullest month first page <= 0.3 s; the report form shown <= 100 ms; the first-semester
// income statement of 2024 at level 5 <= 1.0 s, of 2023 (all closed) <= 0.4 s, and its
// completion, roll-up, level cut, zero rows, sort and groups together <= 0.2 s; the income
// statement of 2024 and the balance sheet at December <= 0.3 s each, the twelve months and the
// six month ends <= 0.5 s, the busiest account's movement of 2024 <= 0.5 s (the IVA books are
// in bench_iva.cpp). Each statement's plan
// and the journal lines it read are printed, and Σdebe - Σhaber and Σ closings of the year.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include "bench/gen/libros_grandes.h"
#include "bench/reports/comun.h"
#include "companion/core/demo_database.h"
#include "companion/core/globals.h"
#include "reports/definidos/definicion_de_reporte.h"
#include "reports/definidos/filas_de_cuentas.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "dialogs/wp_basica.h"
#include "libs/companion_core/register_classes.h"
#include "libs/companion_ui/register_classes.h"
#include "libs/torvenpcv2/register_classes.h"
#include "libs/tvqwr02/register_classes.h"
#include "libs/tvqwin01/register_classes.h"
#include "runtime/core/decimal.h"
#include "runtime/db/connection.h"
#include "runtime/db/embedded_root.h"
#include "runtime/db/migrations.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/sys/registry.h"
#include "runtime/test/drivers.h"
#include "runtime/test/scripted_dialogs.h"
#include "runtime/ui/class_registry.h"
#include "runtime/ui/message.h"

namespace {

// Runs the year's trial balance and then checks its rows while the window is still open; medir's
// figure is already taken, so the additions do not weigh on it.
void BM_BalanceAno(benchmark::State& state) {
    for (auto _ : state) {
        wr_reporte_definido* w = medir("trial balance 2024", QStringLiteral("wr_balance_de_saldos"),
                                       balance(2024, 1, 2024, 12));
        // Top-level rows: debits equal credits and the closings add up to nothing.
        rt::Decimal debe, haber, saldo;
        for (long i = 1; i <= w->dw_1->rowCount(); ++i) {
            // Summary accounts already contain the accounts below them. If an account of 100 at
            // level 1 has one child of 100, adding both would give 200, so only level 1 counts.
            if (w->dw_1->store().getItem(i, QStringLiteral("nivel_de_la_cuenta")).toInt() != 1)
                continue;
            debe =
                *debe.add(w->dw_1->store().getItemDecimal(i, QStringLiteral("debe")).toDecimal());
            haber =
                *haber.add(w->dw_1->store().getItemDecimal(i, QStringLiteral("haber")).toDecimal());
            saldo =
                *saldo.add(w->dw_1->store().getItemDecimal(i, QStringLiteral("saldo")).toDecimal());
        }
        // Assigned, not appended: the three iterations leave one line, and whatever g_sumas held
        // before is replaced.
        g_sumas = QStringLiteral("trial balance 2024: Σdebe - Σhaber = %1, Σ closing = %2")
                      .arg(dinero(*debe.sub(haber)), dinero(saldo));
        rt::close(w);
    }
}

// The closed year, taken through period 13, so its figure can be set beside the partly closed
// 2024.
void BM_Balance2023(benchmark::State& state) {
    for (auto _ : state)
        rt::close(medir("trial balance 2023", QStringLiteral("wr_balance_de_saldos"),
                        balance(2023, 1, 2023, 13)));
}

// July 2024 at both ends, the first month after the closed ones.
void BM_BalanceMes(benchmark::State& state) {
    for (auto _ : state)
        rt::close(medir("trial balance month", QStringLiteral("wr_balance_de_saldos"),
                        balance(2024, 7, 2024, 7)));
}

// The balances at the end of the last closed month (June 2024), rolled up by level.
void BM_SaldosDeCierre(benchmark::State& state) {
    rt::DataStore ds;
    // The statement names :p twice but the arguments list it once, so the retrieve passes two
    // values and June serves as both the first and the last period. The store is built once,
    // outside the loop, and is not part of the figure.
    ds.create(QStringLiteral(
        "sql: \"select cuenta, nivel_de_la_cuenta, saldo from sp_saldos_acumulados(:e, :p, :p, "
        "'N', 5)\"\narguments:\n  - {name: e, type: string}\n  - {name: p, type: string}\n"
        "columns:\n  - {name: cuenta, type: char(30)}\n  - {name: nivel_de_la_cuenta, type: "
        "long}\n  - {name: saldo, type: decimal(2)}\n"));
    ds.setTransObject(g_t);
    const QString junio = periodo(2024, 6);
    for (auto _ : state) {
        // The counters are read before the clock starts and again after the figure is taken, so
        // reading them costs the figure nothing. Their difference is what the retrieve alone read:
        // journal lines in first, movement rows in second.
        const auto antes = lecturas();
        const auto t0 = std::chrono::steady_clock::now();
        ds.retrieve({rt::Value(gs_id_empresa), rt::Value(junio)});
        // In milliseconds, because the goal of 42 in main is marked as such.
        g_figuras["closing balances"] = segundos(t0) * 1000;
        const auto despues = lecturas();
        g_lecturas["closing balances"] =
            QStringLiteral("%1 journal lines, %2 movement rows read, %3 rows")
                .arg(despues.first - antes.first)
                .arg(despues.second - antes.second)
                .arg(ds.rowCount());
    }
}

// Measures the ledger in three ways in one pass: the report's first and last page, its PDF and
// XLSX files, and the bare statement with its totals checked against the journal lines. The window
// is closed before the bare statement runs.
void BM_Mayor(benchmark::State& state) {
    for (auto _ : state) {
        wr_reporte_definido* w =
            medir("ledger first page", QStringLiteral("wr_libro_mayor_con_acumulado"),
                  {{QStringLiteral("periodo_inicio"), rt::Value(periodo(2024, 7))},
                   {QStringLiteral("periodo_final"), rt::Value(periodo(2024, 12))},
                   {QStringLiteral("cuenta_inicial"), rt::Value(QString())},
                   {QStringLiteral("cuenta_final"), rt::Value(QString())},
                   {QStringLiteral("folio"), rt::Value(1)},
                   {QStringLiteral("palabra_folio"), rt::Value(QStringLiteral("Folio"))}},
                  "ledger last page");
        // t0 is set again before each step, so the PDF, the XLSX and the statement are timed
        // apart.
        auto t0 = std::chrono::steady_clock::now();
        w->dw_1->saveAs(g_dir->filePath(QStringLiteral("mayor.pdf")), rt::SaveAsType::PDF, false);
        g_figuras["ledger pdf"] = segundos(t0);
        t0 = std::chrono::steady_clock::now();
        w->dw_1->saveAs(g_dir->filePath(QStringLiteral("mayor.xlsx")), rt::SaveAsType::XLSX, true);
        g_figuras["ledger xlsx"] = segundos(t0);
        rt::close(w);
        // Where the first page's time goes: the same rows fetched by a bare statement, the
        // first 100 of them (the procedure streams) and all.
        rt::Statement st(*g_t, QStringLiteral("select * from sp_libro_mayor(?, ?, ?, '', '')"));
        std::vector<rt::Value> fila;
        t0 = std::chrono::steady_clock::now();
        st.open(
            {rt::Value(gs_id_empresa), rt::Value(periodo(2024, 7)), rt::Value(periodo(2024, 12))});
        long filas = 0;
        rt::Decimal debe, haber;
        while (st.fetch(fila) == 0) {
            // Taken in passing, without stopping the fetch. With fewer than 100 rows the figure is
            // never set.
            if (++filas == 100)
                g_figuras["ledger statement, first 100 rows"] = segundos(t0);
            // Columns are read by position from a select *, so fila[7] and fila[8] depend on the
            // order of the procedure's output: a column added before them would shift debe and
            // haber. Null amounts are skipped.
            if (!fila[7].isNull())
                debe = *debe.add(fila[7].toDecimal());
            if (!fila[8].isNull())
                haber = *haber.add(fila[8].toDecimal());
        }
        st.close();
        // Covers every row, the additions in the loop and the close.
        g_figuras["ledger statement alone"] = segundos(t0);
        // Against the range's lines summed on their own.
        rt::Value d, h, n;
        // Reaches the lines through the documents of the range's periods and not through
        // sp_libro_mayor, so a line the ledger lost or repeated shows up as a difference between
        // the two totals.
        g_t->selectInto(
            QStringLiteral("select sum(dd.debe), sum(dd.haber), count(*) from "
                           "sp_periodos_del_rango(?, ?, ?) p join documentos_contables dc on "
                           "dc.idf_periodo_mensual = p.id_periodo_mensual join "
                           "detalles_de_diario dd on dd.idf_documento_contable = "
                           "dc.id_documento_contable"),
            {rt::Value(gs_id_empresa), rt::Value(periodo(2024, 7)), rt::Value(periodo(2024, 12))},
            {&d, &h, &n});
        // QString fills the lowest markers left at each call: filas takes %1, the four amounts
        // together take %2 to %5, and the count takes %6. The order of the calls must follow the
        // numbers.
        g_sumas +=
            QStringLiteral("\nledger Jul-Dec 2024: %1 rows, Σdebe %2 (lines %3), Σhaber "
                           "%4 (lines %5), %6 lines")
                .arg(filas)
                .arg(dinero(debe), dinero(d.toDecimal()), dinero(haber), dinero(h.toDecimal()))
                .arg(n.toLongLong());
        g_t->commit();
    }
}

// The account is the lowest code whose uso_de_la_cuenta is 'D'. It is looked up once, before the
// loop, and given as both ends of the account range.
void BM_MayorDeUnaCuenta(benchmark::State& state) {
    rt::Value cuenta;
    g_t->selectInto(QStringLiteral("select min(cuenta) from cuentas_contables where idf_empresa = "
                                   "? and uso_de_la_cuenta = 'D'"),
                    {rt::Value(gs_id_empresa)}, {&cuenta});
    for (auto _ : state)
        rt::close(medir("ledger one account", QStringLiteral("wr_libro_mayor_con_acumulado"),
                        {{QStringLiteral("periodo_inicio"), rt::Value(periodo(2024, 7))},
                         {QStringLiteral("periodo_final"), rt::Value(periodo(2024, 12))},
                         {QStringLiteral("cuenta_inicial"), cuenta},
                         {QStringLiteral("cuenta_final"), cuenta},
                         {QStringLiteral("folio"), rt::Value(1)},
                         {QStringLiteral("palabra_folio"), rt::Value(QStringLiteral("Folio"))}}));
}

// Picks the month with the most journal lines: the join yields one row per line, so the count per
// period is a count of lines and not of documents. The period's id comes straight from the query
// and serves as both ends.
void BM_Diario(benchmark::State& state) {
    rt::Value mes;
    g_t->selectInto(
        QStringLiteral("select first 1 dc.idf_periodo_mensual from documentos_contables "
                       "dc join detalles_de_diario dd on dd.idf_documento_contable = "
                       "dc.id_documento_contable where dc.idf_empresa = ? group by 1 "
                       "order by count(*) desc"),
        {rt::Value(gs_id_empresa)}, {&mes});
    for (auto _ : state)
        rt::close(medir("journal first page", QStringLiteral("wr_libro_diario"),
                        {{QStringLiteral("periodo_inicio"), mes},
                         {QStringLiteral("periodo_final"), mes},
                         {QStringLiteral("folio"), rt::Value(1)},
                         {QStringLiteral("palabra_folio"), rt::Value(QStringLiteral("Folio"))}}));
}

void BM_FormaMostrada(benchmark::State& state) {
    for (auto _ : state) {
        std::chrono::steady_clock::time_point t;
        double forma = 0;
        // correr also gives, through its last argument, the seconds until the form was shown. Only
        // that time is reported here, turned into milliseconds for the goal of 100.
        wr_reporte_definido* w =
            correr(QStringLiteral("wr_balance_de_saldos"), balance(2024, 7, 2024, 7), &t, &forma);
        g_figuras["report form shown"] = forma * 1000;
        rt::close(w);
    }
}

// The plan of each definition's statement, as the engine prepares it with bound arguments.
QString anoFiscal(int ano) {
    rt::Value v;
    // The year is compared as text, hence QString::number. What comes back is the id of the
    // company's year, not the year itself.
    g_t->selectInto(QStringLiteral("select id_periodo_anual from periodos_anuales where "
                                   "idf_empresa = ? and ano = ?"),
                    {rt::Value(gs_id_empresa), rt::Value(QString::number(ano))}, {&v});
    return v.toString();
}

// Arguments for the statements that take a fiscal year instead of a range of periods: "ano"
// carries the id found by anoFiscal. The twelve-month income statement uses them too.
std::map<QString, rt::Value> semestre(int ano) {
    return {{QStringLiteral("ano"), rt::Value(anoFiscal(ano))},
            {QStringLiteral("nivel"), rt::Value(5)},
            {QStringLiteral("ceros"), rt::Value(QStringLiteral("N"))}};
}

void BM_EstadoSemestral(benchmark::State& state) {
    for (auto _ : state)
        rt::close(medir("income statement, first semester 2024",
                        QStringLiteral("wr_edr_acum_1semes_porcentajes"), semestre(2024)));
}

// The same report over a wholly closed year; in 2024 the same semester is closed as well, yet the
// year is still open after June.
void BM_EstadoSemestral2023(benchmark::State& state) {
    for (auto _ : state)
        rt::close(medir("income statement, first semester 2023",
                        QStringLiteral("wr_edr_acum_1semes_porcentajes"), semestre(2023)));
}

// The steps after the retrieval alone, on the rows as retrieved.
void BM_PasosDelEstadoSemestral(benchmark::State& state) {
    std::chrono::steady_clock::time_point t;
    // One full run of the report provides what the loop needs: a store already set up, the
    // definition with its steps, and the list of months.
    wr_reporte_definido* w =
        correr(QStringLiteral("wr_edr_acum_1semes_porcentajes"), semestre(2024), &t);
    // A reference obtained from the window, so the window stays open until the loop is over.
    const DefinicionDeReporte& d = w->definicion();
    // Bound by position: company, 0, year id, level, then one value for each month and the folio
    // word. A change in the arguments of the definition's statement must be repeated here.
    QList<rt::Value> args = {rt::Value(gs_id_empresa), rt::Value(0), rt::Value(anoFiscal(2024)),
                             rt::Value(5)};
    for (const QString& m : w->meses())
        args << rt::Value(m);
    args << rt::Value(QStringLiteral("Folio"));
    rt::DataStore& ds = w->dw_1->store();
    for (auto _ : state) {
        // The steps below change the rows in the store, so each iteration has to retrieve them
        // afresh; otherwise the second pass would roll up amounts already rolled up. The retrieve
        // is left out of both the library's time and the figure.
        state.PauseTiming();
        ds.retrieve(args);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        QString error;
        // The order matters. Accounts are completed first so that the roll-up finds the summary
        // rows; the roll-up comes before the level cut, since cutting first would lose the amounts
        // of the deeper accounts; zero rows go once the amounts are final; and groups are computed
        // on sorted rows.
        f_completar_con_cuentas(ds, *g_t, d.completar.sql, {rt::Value(gs_id_empresa)},
                                d.completar.columnas, &error);
        f_acumular_niveles(ds, d.acumular.columnas, d.acumular.hasta, d.acumular.nombre);
        // The same level 5 that was passed to the statement; the two must agree.
        f_limitar_nivel(ds, rt::Value(5));
        f_quitar_filas(ds, d.quitar_filas.cuando);
        ds.sort();
        ds.groupCalc();
        g_figuras["income statement steps after the retrieval"] = segundos(t0);
        g_lecturas["income statement steps after the retrieval"] =
            QStringLiteral("%1 rows").arg(ds.rowCount());
    }
    rt::close(w);
}

// The year's statements on the large books: the income statement of 2024, the balance sheet
// at December, the twelve months and the six month ends, and the busiest account's movement.
std::map<QString, rt::Value> hasta(int ano, int mes) {
    // Only the closing month is given, with no first period, as both balance sheets take it.
    return {{QStringLiteral("periodo_final"), rt::Value(periodo(ano, mes))},
            {QStringLiteral("nivel"), rt::Value(5)},
            {QStringLiteral("ceros"), rt::Value(QStringLiteral("N"))}};
}

void BM_EstadoDeResultados(benchmark::State& state) {
    for (auto _ : state)
        rt::close(medir("income statement 2024", QStringLiteral("wr_estado_de_resultados"),
                        balance(2024, 1, 2024, 12)));
}

// Runs the balance sheet and then checks the accounting equation on its rows. A result other than
// zero means the sheet does not balance.
void BM_BalanceGeneral(benchmark::State& state) {
    for (auto _ : state) {
        wr_reporte_definido* w = medir("balance sheet December 2024",
                                       QStringLiteral("wr_balance_general"), hasta(2024, 12));
        // Activo - (Pasivo + Patrimonio with the result and the earlier years' results).
        rt::DataStore& ds = w->dw_1->store();
        rt::Decimal activo, resto, extra;
        for (long i = 1; i <= ds.rowCount(); ++i) {
            // These three amounts are taken once, from the first row, and before the level test,
            // so they count whatever level that row has.
            if (i == 1)
                for (const char* c : {"resultado", "anteriores", "otras"})
                    extra = *extra.add(ds.getItemDecimal(i, QString::fromLatin1(c)).toDecimal());
            if (ds.getItem(i, QStringLiteral("nivel_de_la_cuenta")).toInt() != 1)
                continue;
            const rt::Decimal m = ds.getItemDecimal(i, QStringLiteral("monto")).toDecimal();
            // Classification 1 goes to the assets and each other one to the opposite side.
            if (ds.getItem(i, QStringLiteral("clasificacion")).toInt() == 1)
                activo = *activo.add(m);
            else
                resto = *resto.add(m);
        }
        // With assets of 1000, other accounts of 700 and 300 in the three extra amounts, the
        // figure is 1000 - (700 + 300) = 0.
        g_sumas += QStringLiteral("\nbalance sheet December 2024: Activo - (Pasivo + "
                                  "Patrimonio) = %1")
                       .arg(dinero(*activo.sub(*resto.add(extra))));
        rt::close(w);
    }
}

void BM_EstadoDelAno(benchmark::State& state) {
    for (auto _ : state)
        rt::close(medir("income statement by month 2024",
                        QStringLiteral("wr_estado_de_resultados_acumulado"), semestre(2024)));
}

// Needs only December: the same arguments as the single balance sheet, under a half-second goal.
void BM_BalanceSeisMeses(benchmark::State& state) {
    for (auto _ : state)
        rt::close(medir("balance sheet six month ends",
                        QStringLiteral("wr_balance_general_06meses"), hasta(2024, 12)));
}

void BM_MovimientoDeUnaCuenta(benchmark::State& state) {
    rt::Value cuenta;
    // Ranks the accounts by their number of lines in the year and keeps the first. The year is
    // text in the table, hence '2024' in quotes.
    g_t->selectInto(
        QStringLiteral("select first 1 c.cuenta from detalles_de_diario dd join cuentas_contables "
                       "c on c.id_cuenta_contable = dd.idf_cuenta_contable join "
                       "documentos_contables dc on dc.id_documento_contable = "
                       "dd.idf_documento_contable join periodos_mensuales pm on "
                       "pm.id_periodo_mensual = dc.idf_periodo_mensual join periodos_anuales pa "
                       "on pa.id_periodo_anual = pm.idf_periodo_anual where dc.idf_empresa = ? "
                       "and pa.ano = '2024' group by c.cuenta order by count(*) desc"),
        {rt::Value(gs_id_empresa)}, {&cuenta});
    // Ends the lookup's transaction, so the report does not start inside it.
    g_t->commit();
    for (auto _ : state)
        rt::close(medir("busiest account's movement 2024",
                        QStringLiteral("wr_movimiento_una_sola_cuenta"),
                        {{QStringLiteral("periodo_inicio"), rt::Value(periodo(2024, 1))},
                         {QStringLiteral("periodo_final"), rt::Value(periodo(2024, 12))},
                         {QStringLiteral("cuenta_inicial"), cuenta}}));
}

// Prepares the statements of four reports without opening them and prints the plan of each, or the
// database's error text if it could not be prepared.
void planes() {
    for (const auto& d : f_definiciones_de_reportes()) {
        if (d->clase != QLatin1String("wr_balance_de_saldos") &&
            d->clase != QLatin1String("wr_libro_diario") &&
            d->clase != QLatin1String("wr_libro_mayor_con_acumulado") &&
            d->clase != QLatin1String("wr_edr_acum_1semes_porcentajes"))
            continue;
        QString sql = d->sql;
        // The engine knows only positional markers, so each named argument becomes a question
        // mark, and a name used twice gives two: ":e, :p, :p" turns into "?, ?, ?". The pattern
        // takes lower-case letters and underscores only; with a digit in the name, the digit would
        // be left behind.
        sql.replace(QRegularExpression(QStringLiteral(":[a-z_]+")), QStringLiteral("?"));
        rt::Statement st(*g_t);
        st.prepare(sql);
        std::printf("plan %s: %s\n", qPrintable(d->clase),
                    st.isPrepared() ? qPrintable(st.plan().simplified())
                                    : qPrintable(g_t->sqlErrText()));
    }
    g_t->commit();
}

// `ledger bal` over the company's 2024 lines, written as a ledger journal: its time, or -1
// when ledger is not installed.
double ledgerBal() {
    const QString ledger = QStandardPaths::findExecutable(QStringLiteral("ledger"));
    if (ledger.isEmpty())
        return -1;
    QFile f(g_dir->filePath(QStringLiteral("libro.ledger")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return -1;
    QTextStream out(&f);
    // Ordered by document, because the loop below starts a new entry whenever the document
    // changes; without the order one document would be split into several entries.
    rt::Statement st(
        *g_t, QStringLiteral("select dc.id_documento_contable, dc.fecha, c.cuenta, dd.cantidad "
                             "from periodos_anuales pa join periodos_mensuales pm on "
                             "pm.idf_periodo_anual = pa.id_periodo_anual join "
                             "documentos_contables dc on dc.idf_periodo_mensual = "
                             "pm.id_periodo_mensual join detalles_de_diario dd on "
                             "dd.idf_documento_contable = dc.id_documento_contable join "
                             "cuentas_contables c on c.id_cuenta_contable = "
                             "dd.idf_cuenta_contable where pa.idf_empresa = ? and pa.ano = "
                             "'2024' order by dc.id_documento_contable"));
    st.open({rt::Value(gs_id_empresa)});
    std::vector<rt::Value> fila;
    QString actual;
    while (st.fetch(fila) == 0) {
        const QString doc = fila[0].toString();
        if (doc != actual) {
            actual = doc;
            out << "\n"
                << fila[1].toDate().toString(QStringLiteral("yyyy/MM/dd")) << " " << doc << "\n";
        }
        // In a ledger journal a posting is indented, and at least two spaces must part the account
        // from the amount; with one space the amount would be read as part of the account's name.
        // The signed cantidad lets each entry balance to zero.
        out << "    C:" << fila[2].toString() << "  " << fila[3].toDecimal().toString() << "\n";
    }
    st.close();
    g_t->commit();
    // Closing writes out what is still buffered, so ledger finds the whole journal when it starts.
    f.close();
    QProcess p;
    // The clock covers ledger's start, its reading of the journal and the report, but not the
    // query or the writing of the file.
    const auto t0 = std::chrono::steady_clock::now();
    p.start(ledger, {QStringLiteral("-f"), f.fileName(), QStringLiteral("bal")});
    // Waits up to 300000 ms, which is five minutes.
    p.waitForFinished(300000);
    // A nonzero exit also gives -1, so the time of a failed run is not taken for a measurement.
    return p.exitCode() == 0 ? segundos(t0) : -1;
}

// The year's trial balance of one company of about 1M lines alone in its file.
double balanceUnaEmpresaGrande(QString* error) {
    // The other values keep their defaults. 320000 documents for about 1M lines means some three
    // lines per document.
    LibrosGrandes o;
    o.empresas = 1;
    o.documentosPorEmpresa = 320000;
    const QString cache = rutaDeLibrosEnCache(QStringLiteral("libros_1m_una_empresa"));
    // On failure the reason is left in error for main to print, and -1 tells it that there is no
    // figure.
    if (!librosGrandesEnCache(cache, error, o))
        return -1;
    // Works on a copy in the temporary directory, so the cached books stay as they were for the
    // next run.
    const QString copia = g_dir->filePath(QStringLiteral("una_empresa.fdb"));
    if (!QFile::copy(cache, copia))
        return -1;
    // A copied file takes the permissions of its source, so the owner's right to write is set
    // explicitly before connecting.
    QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
    rt::Transaction t;
    if (!t.connect(parametrosDeLibros(copia))) {
        *error = t.sqlErrText();
        return -1;
    }
    // The measuring helpers and the reports work through the globals g_t and gs_id_empresa, so
    // both are pointed at this database for one report. The connection set in main reads g_t at
    // each call and follows the change.
    rt::Transaction* antes = g_t;
    const QString empresa = gs_id_empresa;
    g_t = &t;
    rt::Value id;
    t.selectInto(QStringLiteral("select first 1 id_empresa from empresas"), {}, {&id});
    // Trimmed so that padding from the column does not become part of the id bound in later
    // statements.
    gs_id_empresa = id.toString().trimmed();
    wr_reporte_definido* w =
        medir("trial balance 2024, 1M-line company", QStringLiteral("wr_balance_de_saldos"),
              balance(2024, 1, 2024, 12));
    rt::close(w);
    // Restored after the window is closed and before t is disconnected. t is local, so a g_t left
    // pointing at it would dangle once this function returns, and ledgerBal and planes use g_t
    // afterwards.
    g_t = antes;
    gs_id_empresa = empresa;
    t.disconnect();
    // medir has stored the figure under the report's name; main also prints it from there.
    return g_figuras["trial balance 2024, 1M-line company"];
}

} // namespace

// The small fixed counts keep each report to a few runs. Separate keys in g_figuras hold the
// results compared with the goals, whatever time the library prints.
BENCHMARK(BM_FormaMostrada)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalanceAno)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Balance2023)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaldosDeCierre)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalanceMes)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Diario)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MayorDeUnaCuenta)->Iterations(1)->Unit(benchmark::kMillisecond);
// One iteration, because each pass appends its totals to g_sumas and a second would repeat the
// line. The balance sheet below is run once for the same reason.
BENCHMARK(BM_Mayor)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EstadoSemestral)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EstadoSemestral2023)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasosDelEstadoSemestral)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EstadoDeResultados)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalanceGeneral)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EstadoDelAno)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalanceSeisMeses)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovimientoDeUnaCuenta)->Iterations(1)->Unit(benchmark::kMillisecond);

// Prepares the environment, the books and the globals that all the benchmarks share, runs them,
// takes the measurements that are not benchmarks, and prints the figures beside their goals. The
// goals are only shown: the exit code stays 0 when one is missed.
int main(int argc, char** argv) {
    // Must be set before QApplication is built, since Qt picks its platform plugin there. With
    // offscreen no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString error;
    // Comes before the first connection, which needs the embedded engine's files in place.
    if (!rt::prepareEmbeddedRoot(&error)) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The reports are opened by class name, such as "wr_balance_de_saldos", so the classes have to
    // be registered before the first benchmark.
    companion_core::register_classes();
    torvenpcv2::register_classes();
    companion_ui::register_classes();
    tvqwr02::register_classes();
    tvqwin01::register_classes();
    QTemporaryDir dir;
    // g_dir points at a local of main. The copies of the books, the PDFs and the ledger journal
    // all go there and are removed with it when main returns.
    g_dir = &dir;
    // Keeps the settings of the run in the temporary directory instead of the user's own.
    rt::Registry::setStorePath(dir.filePath(QStringLiteral("registro.ini")));
    const QString copia = copiaDeLibrosGrandes(dir.path(), QStringLiteral("libros.fdb"), &error);
    if (copia.isEmpty()) {
        fprintf(stderr, "no se prepararon los libros: %s\n", qPrintable(error));
        return 1;
    }
    rt::Transaction t;
    if (!t.connect(parametrosDeLibros(copia))) {
        fprintf(stderr, "%s\n", qPrintable(t.sqlErrText()));
        return 1;
    }
    g_t = &t;
    rt::Value id;
    // Ordered by id, so the same company is measured in each run on the same books.
    t.selectInto(QStringLiteral("select first 1 id_empresa from empresas order by id_empresa"), {},
                 {&id});
    gs_id_empresa = id.toString().trimmed();
    rt::Value lineas, todas;
    t.selectInto(QStringLiteral("select count(*) from detalles_de_diario dd join "
                                "documentos_contables dc on dc.id_documento_contable = "
                                "dd.idf_documento_contable where dc.idf_empresa = ?"),
                 {rt::Value(gs_id_empresa)}, {&lineas});
    t.selectInto(QStringLiteral("select count(*) from detalles_de_diario"), {}, {&todas});
    rt::Value paginas;
    // The page cache is printed with the sizes because it affects how much is read from disk, and
    // times are comparable only with the same cache.
    t.selectInto(QStringLiteral("select mon$page_buffers from mon$database"), {}, {&paginas});
    // Ends the transaction of these counts before the measured statements begin.
    t.commit();
    printf("books: %lld lines of the company in a file of %lld; page cache %lld pages\n",
           lineas.toLongLong(), todas.toLongLong(), paginas.toLongLong());
    // The mask has one group for each of the five levels: 1, 1, 2, 2 and 3 digits. Changing one
    // means changing the other, and the level 5 passed to the reports with them.
    gi_niveles_cuenta = 5;
    gs_mascara_cuenta = QStringLiteral("#.#.##.##.###");
    ConexionPrincipal c;
    // Looks g_t up at each call instead of keeping the pointer, which is what lets
    // balanceUnaEmpresaGrande switch databases for a moment.
    c.transaccion = [] { return g_t; };
    f_asignar_conexion_principal(c);
    rt::test::ScriptedDialogs cajas;
    cajas.allow(QString());
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    // Outside the library, so it runs whatever filter was given on the command line. A failure is
    // told on stderr and the rest goes on.
    const double unaEmpresa = balanceUnaEmpresaGrande(&error);
    if (unaEmpresa < 0)
        fprintf(stderr, "el balance de la empresa de 1M de líneas no se midió: %s\n",
                qPrintable(error));
    // Needs g_t and gs_id_empresa back on the shared books, as the previous call leaves them.
    const double ledger = ledgerBal();
    planes();
    // Each name must match, letter for letter, the key under which a benchmark stored its figure.
    // The last value says whether the figure and the goal are in milliseconds (true) or seconds.
    std::vector<Meta> figuras = {Meta{"trial balance 2024", 0.17, false},
                                 Meta{"trial balance 2023", 0.05, false},
                                 Meta{"closing balances", 42, true},
                                 Meta{"trial balance month", 0.1, false},
                                 Meta{"trial balance 2024, 1M-line company", 0.28, false},
                                 Meta{"ledger first page", 0.3, false},
                                 Meta{"ledger statement, first 100 rows", 0.3, false},
                                 Meta{"ledger statement alone", 1.15, false},
                                 Meta{"ledger last page", 1, false},
                                 Meta{"ledger one account", 0.3, false},
                                 Meta{"journal first page", 0.3, false},
                                 Meta{"ledger pdf", 6, false},
                                 Meta{"ledger xlsx", 2, false},
                                 Meta{"report form shown", 100, true},
                                 Meta{"income statement, first semester 2024", 1, false},
                                 Meta{"income statement, first semester 2023", 0.4, false},
                                 Meta{"income statement steps after the retrieval", 0.2, false},
                                 Meta{"income statement 2024", 0.3, false},
                                 Meta{"balance sheet December 2024", 0.3, false},
                                 Meta{"income statement by month 2024", 0.5, false},
                                 Meta{"balance sheet six month ends", 0.5, false},
                                 Meta{"busiest account's movement 2024", 0.5, false}};
    // Adds the goals that the other files registered before main started.
    figuras.insert(figuras.end(), metasRegistradas().begin(), metasRegistradas().end());
    for (const Meta& f : figuras) {
        const char* u = f.ms ? "ms" : "s";
        printf("%s: %.3f %s (goal <= %g %s)", f.nombre, g_figuras[f.nombre], u, f.meta, u);
        // Tested with count, so the reads are printed only for the figures that recorded them.
        if (g_lecturas.count(f.nombre))
            printf("; %s", qPrintable(g_lecturas[f.nombre]));
        printf("\n");
    }
    // At 1.7 s for ledger and 0.17 s for the trial balance this prints 10.0x. The ratio falls back
    // to 0.0 when the trial balance has no time, as when a filter left it out.
    if (ledger >= 0)
        printf("ledger bal on the company's 2024 lines: %.3f s; trial balance 2024 is %.1fx "
               "faster\n",
               ledger,
               g_figuras["trial balance 2024"] > 0 ? ledger / g_figuras["trial balance 2024"]
                                                   : 0.0);
    else
        printf("ledger bal: not installed\n");
    printf("%s\n", qPrintable(g_sumas));
    // Clears the connection before t, which g_t still points to, is destroyed at the end of main.
    f_asignar_conexion_principal(ConexionPrincipal{});
    return 0;
}
