// The year's statements on the large books, each run three times from Accept to the first page
// (best and worst printed beside the goal): the income statement of 2024 <= 0.3 s, the balance
// sheet at December 2024 <= 0.3 s, the twelve months of 2024 <= 0.5 s, the six month ends to
// December <= 0.5 s and the busiest account's movement of 2024 <= 0.5 s. Each statement's plan
// and the lines it read are printed, and its figures are checked against the journal lines:
// Σdebe - Σhaber, the closings, and Activo - (Pasivo + Patrimonio) of every sheet.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <QRegularExpression>

#include "bench/reports/comun.h"
#include "companion/core/globals.h"
#include "reports/definidos/definicion_de_reporte.h"
#include "reports/definidos/wr_reporte_definido.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/ui/window.h"

namespace {

// Runs each yearly report several times and keeps the best and worst time, then sets its figures
// against sums taken straight from the journal lines. Each benchmark hands tresVeces a report
// class, its arguments and a check that reads the last window's rows. Times go to g_figuras under
// names that must match the goals registered at the end, and the results of the checks are added
// as text to g_sumas. A difference of 0.00 means report and lines agree. The last benchmark prints
// the queries' plans without running them.
const int kVeces = 3;

// A null figure counts as zero, so empty cells do not break the sums below.
rt::Decimal decimal(rt::DataStore& ds, long fila, const QString& columna) {
    const rt::Value v = ds.getItemDecimal(fila, columna);
    return v.isNull() ? rt::Decimal() : v.toDecimal();
}

// Shortens the column names used throughout; they are plain ASCII, so Latin-1 reads them exactly.
QString col(const char* c) {
    return QString::fromLatin1(c);
}

// One figure: the report run kVeces times, the best and the worst kept under "<nombre>, best"
// and "<nombre>, worst"; `revisar` sees the last run's window before it closes.
void tresVeces(const std::string& nombre, const QString& clase,
               const std::map<QString, rt::Value>& valores,
               const std::function<void(wr_reporte_definido*)>& revisar = {}) {
    // Start values that the first run replaces, as any real time is under 1e9 seconds and not
    // under 0.
    double mejor = 1e9, peor = 0;
    for (int i = 0; i < kVeces; ++i) {
        // medir returns the report's window still open and leaves its time under the plain name,
        // where the next run overwrites it. So each time is taken up right after its run.
        wr_reporte_definido* w = medir(nombre, clase, valores);
        mejor = std::min(mejor, g_figuras[nombre]);
        peor = std::max(peor, g_figuras[nombre]);
        // Only the last run is checked. The check sends heavy queries of its own over the same
        // lines, and before another run these could change what the database has in memory and so
        // the time.
        if (i == kVeces - 1 && revisar)
            revisar(w);
        rt::close(w);
    }
    // These suffixes are part of the names in the goals table; a change here has to be made there
    // too.
    g_figuras[nombre + ", best"] = mejor;
    g_figuras[nombre + ", worst"] = peor;
    // The reads kept beside the best time are those noted by the last run.
    g_lecturas[nombre + ", best"] = g_lecturas[nombre];
}

// The key of a year of the current company. The year is bound as text, as the column holds it.
QString anoFiscal(int ano) {
    rt::Value v;
    g_t->selectInto(QStringLiteral("select id_periodo_anual from periodos_anuales where "
                                   "idf_empresa = ? and ano = ?"),
                    {rt::Value(gs_id_empresa), rt::Value(QString::number(ano))}, {&v});
    return v.toString();
}

// Arguments for a statement at a month's end: the closing period alone, with no starting one, at
// level 5 and with "N" for ceros.
std::map<QString, rt::Value> alCierreDe(int ano, int mes) {
    return {{col("periodo_final"), rt::Value(periodo(ano, mes))},
            {col("nivel"), rt::Value(5)},
            {col("ceros"), rt::Value(QStringLiteral("N"))}};
}

// Σ(debe - haber) of the company's journal lines whose account's code starts with `prefijo`,
// in the months numbered (year * 100 + month) from `desde` to `hasta`.
rt::Decimal netoDeLineas(const QString& prefijo, int desde, int hasta) {
    // Goes from the years down to the lines and never touches stored balances, so it can disagree
    // with a report that uses them. The year is text and is cast to build the number: 2024 and
    // month 7 give 202407, so one range can cross years. A null debe or haber counts as zero, and
    // so does a range with no lines. The prefix "4" takes in 4, 41 and 4105 alike.
    rt::Value v;
    g_t->selectInto(
        QStringLiteral("select coalesce(sum(coalesce(dd.debe, 0) - coalesce(dd.haber, 0)), 0) "
                       "from periodos_anuales pa join periodos_mensuales pm on "
                       "pm.idf_periodo_anual = pa.id_periodo_anual join documentos_contables dc "
                       "on dc.idf_periodo_mensual = pm.id_periodo_mensual join "
                       "detalles_de_diario dd on dd.idf_documento_contable = "
                       "dc.id_documento_contable join cuentas_contables c on "
                       "c.id_cuenta_contable = dd.idf_cuenta_contable where pa.idf_empresa = ? "
                       "and cast(pa.ano as integer) * 100 + pm.correlativo between ? and ? and "
                       "c.cuenta starting with ?"),
        {rt::Value(gs_id_empresa), rt::Value(desde), rt::Value(hasta), rt::Value(prefijo)}, {&v});
    return v.isNull() ? rt::Decimal() : v.toDecimal();
}

// Activo - (Pasivo + Patrimonio with the result and the earlier years' results) of one column
// of a balance sheet, from its top-level rows and the figures every row carries.
rt::Decimal diferencia(rt::DataStore& ds, const QString& monto, const QString& sufijo) {
    // A sheet that balances gives zero: assets 500 against liabilities 300, equity 150 and a
    // result of 50 leave 500 - (300 + 150 + 50) = 0.
    rt::Decimal activo, resto;
    // Every row repeats these three figures, so they are read from row 1 only; adding them row by
    // row would multiply them. The suffix picks the column of a sheet with several, as in
    // resultado_03.
    for (const char* c : {"resultado", "anteriores", "otras"})
        resto = *resto.add(decimal(ds, 1, col(c) + sufijo));
    for (long i = 1; i <= ds.rowCount(); ++i) {
        // A top-level row already holds the accounts under it, so adding the deeper rows would
        // count them again.
        if (ds.getItem(i, col("nivel_de_la_cuenta")).toInt() != 1)
            continue;
        const rt::Decimal m = decimal(ds, i, monto);
        // Classification 1 is the assets side; every other top-level row goes to the other side.
        if (ds.getItem(i, col("clasificacion")).toInt() == 1)
            activo = *activo.add(m);
        else
            resto = *resto.add(m);
    }
    return *activo.sub(resto);
}

// Σ(debe - haber) of the top-level rows of an income statement's column: income shows as
// haber - debe, costs and expenses as debe - haber.
rt::Decimal resultadoDeFilas(rt::DataStore& ds, const QString& columna) {
    // Turns the rows back to the sign of the lines so that the two can be subtracted. Income of
    // 100 shown as haber - debe and costs of 60 shown as debe - haber give -100 + 60 = -40, the
    // same as the debe - haber of those lines. Classification 4 is the one taken with its sign
    // changed.
    rt::Decimal x;
    for (long i = 1; i <= ds.rowCount(); ++i) {
        if (ds.getItem(i, col("nivel_de_la_cuenta")).toInt() != 1)
            continue;
        const rt::Decimal m = decimal(ds, i, columna);
        x = ds.getItem(i, col("clasificacion")).toInt() == 4 ? *x.sub(m) : *x.add(m);
    }
    return x;
}

// The same total from the journal lines, for months of 2024 only: 1 and 12 become 202401 and
// 202412. Accounts starting with 4, 5 and 6 are read in three queries and added.
rt::Decimal resultadoDeLineas(int desde, int hasta) {
    rt::Decimal x;
    for (const char* p : {"4", "5", "6"})
        x = *x.add(netoDeLineas(col(p), 202400 + desde, 202400 + hasta));
    return x;
}

// The check covers months 1 to 12, the same range the report is asked for; with different ranges
// the difference would mean nothing.
void BM_BalancesEstadoDeResultados(benchmark::State& state) {
    for (auto _ : state)
        tresVeces("3 runs: income statement 2024", QStringLiteral("wr_estado_de_resultados"),
                  balance(2024, 1, 2024, 12), [](wr_reporte_definido* w) {
                      g_sumas += QStringLiteral("\nincome statement 2024: rows - lines = %1")
                                     .arg(dinero(*resultadoDeFilas(w->dw_1->store(), col("monto"))
                                                      .sub(resultadoDeLineas(1, 12))));
                  });
}

// One closing date, so the sheet has a single set of columns and the suffix is empty.
void BM_BalancesBalanceGeneral(benchmark::State& state) {
    for (auto _ : state)
        tresVeces("3 runs: balance sheet December 2024", QStringLiteral("wr_balance_general"),
                  alCierreDe(2024, 12), [](wr_reporte_definido* w) {
                      g_sumas +=
                          QStringLiteral("\nbalance sheet December 2024 (3 runs): "
                                         "Activo - (Pasivo + Patrimonio) = %1")
                              .arg(dinero(diferencia(w->dw_1->store(), col("monto"), QString())));
                  });
}

// This report takes a fiscal year by its key and not a pair of periods, so the key is looked up
// before the loop, outside the measured runs.
void BM_BalancesDoceMeses(benchmark::State& state) {
    const std::map<QString, rt::Value> valores = {{col("ano"), rt::Value(anoFiscal(2024))},
                                                  {col("nivel"), rt::Value(5)},
                                                  {col("ceros"), rt::Value(QStringLiteral("N"))}};
    for (auto _ : state)
        tresVeces(
            "3 runs: income statement by month 2024",
            QStringLiteral("wr_estado_de_resultados_acumulado"), valores,
            [](wr_reporte_definido* w) {
                // Each month's top-level rows against that month's lines.
                QStringList malas;
                // Twelve separate comparisons, as errors in two months could cancel each other in
                // a yearly total.
                for (int m = 1; m <= 12; ++m) {
                    // The month filled to two digits gives the column name, cantidad_01 to
                    // cantidad_12.
                    const QString c = QStringLiteral("cantidad_%1").arg(m, 2, 10, QLatin1Char('0'));
                    // The comparison is made on the formatted text, so a month counts as equal
                    // when its difference shows as 0.00.
                    if (dinero(
                            *resultadoDeFilas(w->dw_1->store(), c).sub(resultadoDeLineas(m, m))) !=
                        QLatin1String("0.00"))
                        malas << QString::number(m);
                }
                g_sumas += QStringLiteral("\nincome statement by month 2024: months whose "
                                          "rows differ from their lines: %1")
                               .arg(malas.isEmpty() ? QStringLiteral("none")
                                                    : malas.join(QLatin1Char(',')));
            });
}

// One run gives six sheets side by side. For k = 3 the amounts come from saldo_03 and the results
// from resultado_03 and its companions, so each column is balanced against its own figures.
void BM_BalancesSeisMeses(benchmark::State& state) {
    for (auto _ : state)
        tresVeces("3 runs: balance sheet six month ends",
                  QStringLiteral("wr_balance_general_06meses"), alCierreDe(2024, 12),
                  [](wr_reporte_definido* w) {
                      QStringList d;
                      for (int k = 1; k <= 6; ++k) {
                          const QString s = QStringLiteral("_%1").arg(k, 2, 10, QLatin1Char('0'));
                          d << dinero(diferencia(w->dw_1->store(), QStringLiteral("saldo") + s, s));
                      }
                      g_sumas += QStringLiteral("\nbalance sheet six month ends: Activo - "
                                                "(Pasivo + Patrimonio) by column = %1")
                                     .arg(d.join(QStringLiteral(", ")));
                  });
}

void BM_BalancesMovimientoDeUnaCuenta(benchmark::State& state) {
    // The account is looked up from the books instead of being fixed: the one with the most lines
    // in 2024 for this company, which makes the report list the most rows. It is found once,
    // before the timed runs.
    rt::Value cuenta;
    g_t->selectInto(
        QStringLiteral("select first 1 c.cuenta from detalles_de_diario dd join cuentas_contables "
                       "c on c.id_cuenta_contable = dd.idf_cuenta_contable join "
                       "documentos_contables dc on dc.id_documento_contable = "
                       "dd.idf_documento_contable join periodos_mensuales pm on "
                       "pm.id_periodo_mensual = dc.idf_periodo_mensual join periodos_anuales pa "
                       "on pa.id_periodo_anual = pm.idf_periodo_anual where dc.idf_empresa = ? "
                       "and pa.ano = '2024' group by c.cuenta order by count(*) desc"),
        {rt::Value(gs_id_empresa)}, {&cuenta});
    // Ends the read before the timing starts.
    g_t->commit();
    // Trimmed because the code is used as a prefix in the check, where trailing blanks would match
    // no account. The report itself gets the value as it was read.
    const QString codigo = cuenta.toString().trimmed();
    for (auto _ : state)
        tresVeces("3 runs: busiest account's movement 2024",
                  QStringLiteral("wr_movimiento_una_sola_cuenta"),
                  {{col("periodo_inicio"), rt::Value(periodo(2024, 1))},
                   {col("periodo_final"), rt::Value(periodo(2024, 12))},
                   {col("cuenta_inicial"), cuenta}},
                  [&](wr_reporte_definido* w) {
                      // Rows against the account's lines: the year's Σdebe - Σhaber, the
                      // opening (every earlier line) and the last running balance.
                      rt::DataStore& ds = w->dw_1->store();
                      // The year's net from the rows shown, to be set against the same net from
                      // the lines.
                      rt::Decimal neto;
                      for (long i = 1; i <= ds.rowCount(); ++i)
                          neto = *neto.add(
                              *decimal(ds, i, col("debe")).sub(decimal(ds, i, col("haber"))));
                      // The range ends at 202413 to include the thirteenth period of the year. The
                      // one below runs from 0 to 202313, which is every line before 2024 and so
                      // what the opening balance must be.
                      const rt::Decimal lineas = netoDeLineas(codigo, 202401, 202413);
                      const rt::Decimal antes = netoDeLineas(codigo, 0, 202313);
                      const long n = ds.rowCount();
                      // Three differences, each zero when the report agrees. With an opening of
                      // 200 and rows of debe 50 and haber 80, the lines give -30 and the last
                      // balance must be 170, so 170 - (200 - 30) = 0. The opening is read from the
                      // first row and the closing from the last, as the balance runs down the
                      // rows.
                      g_sumas +=
                          QStringLiteral("\nbusiest account %1, 2024: Σdebe - Σhaber of rows - "
                                         "lines = %2, opening - earlier lines = %3, closing - "
                                         "(opening + lines) = %4")
                              .arg(codigo, dinero(*neto.sub(lineas)),
                                   dinero(*decimal(ds, 1, col("saldo_anterior")).sub(antes)),
                                   dinero(*decimal(ds, n, col("saldo")).sub(*antes.add(lineas))));
                  });
}

// The statements' plans, their parameters bound as the report binds them.
void BM_BalancesPlanes(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& d : f_definiciones_de_reportes()) {
            // Only the five reports measured above; the other definitions are passed over.
            if (!QStringList{"wr_estado_de_resultados", "wr_balance_general",
                             "wr_estado_de_resultados_acumulado", "wr_balance_general_06meses",
                             "wr_movimiento_una_sola_cuenta"}
                     .contains(d->clase))
                continue;
            QString sql = d->sql;
            // Definitions name their parameters, as in :nivel, while the statement takes
            // positional marks. Each name becomes a ?, which is enough to prepare it, and no
            // values are needed because it is never run.
            sql.replace(QRegularExpression(QStringLiteral(":[a-z_]+")), QStringLiteral("?"));
            rt::Statement st(*g_t);
            st.prepare(sql);
            // When the statement cannot be prepared, the database's message is printed in place of
            // the plan, so one failure does not hide the other plans.
            std::printf("plan %s: %s\n", qPrintable(d->clase),
                        st.isPrepared() ? qPrintable(st.plan().simplified())
                                        : qPrintable(g_t->sqlErrText()));
        }
        g_t->commit();
    }
}

// The goals are registered while the program's globals are initialised, before main runs; the
// constant exists only for that call, hence the mark that it may go unused. Each name must equal a
// benchmark's name plus ", best" or ", worst", letter for letter, and the number is the goal in
// seconds.
[[maybe_unused]] const int registradas = registrarMetas({
    {"3 runs: income statement 2024, best", 0.3, false},
    {"3 runs: income statement 2024, worst", 0.3, false},
    {"3 runs: balance sheet December 2024, best", 0.3, false},
    {"3 runs: balance sheet December 2024, worst", 0.3, false},
    {"3 runs: income statement by month 2024, best", 0.5, false},
    {"3 runs: income statement by month 2024, worst", 0.5, false},
    {"3 runs: balance sheet six month ends, best", 0.5, false},
    {"3 runs: balance sheet six month ends, worst", 0.5, false},
    {"3 runs: busiest account's movement 2024, best", 0.5, false},
    {"3 runs: busiest account's movement 2024, worst", 0.5, false},
});

} // namespace

// One iteration each, because the repetition happens inside tresVeces. The time the library
// reports here covers all the runs and the check together, so the figures to hold against the
// goals are those in g_figuras.
BENCHMARK(BM_BalancesEstadoDeResultados)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalancesBalanceGeneral)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalancesDoceMeses)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalancesSeisMeses)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalancesMovimientoDeUnaCuenta)->Iterations(1)->Unit(benchmark::kMillisecond);
// Registered last, so preparing the queries here cannot affect the timed reports before it.
BENCHMARK(BM_BalancesPlanes)->Iterations(1)->Unit(benchmark::kMillisecond);
